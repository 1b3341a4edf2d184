// Town boards: a resident with the role "board" shows the posts of its board, newest first
// with ids counting down, and the player reads and writes there while it stays in reach.
// Ids are places among the posts as last shown to the player, oldest first, so a post
// dropped or added meanwhile never makes an id name another post. Store work runs on the
// store's worker and is answered in the order asked.
#include "library/log.h"
#include "protocol/kinds.h"
#include "server/world/world.h"
#include "server/world/written_text.h"

namespace {

// Results of a post written (kind 79) and read (80).
constexpr uint8_t kPosted = 0;
constexpr uint8_t kNotPosted = 1;
constexpr uint8_t kPostRead = 0;
constexpr uint8_t kCannotRead = 1;
constexpr uint8_t kNotAllowed = 2;

constexpr size_t kMaxIds = size_t{1} << 16;

}  // namespace

const WorldNpc* TWorld::OpenBoardNpc(const Player& player, uint16_t board) const {
  if (player.BoardNpc == 0) return nullptr;
  const WorldNpc* npc = ServiceNpc(player, player.BoardNpc, "board");
  return npc && npc->Board == board ? npc : nullptr;
}

void TWorld::OpenBoard(Player& player, const WorldNpc& board) {
  StoreWork.Submit([this, id = player.Session, character = player.Character.Id, npc = board.Id,
                    number = board.Board]() -> std::function<void()> {
    std::vector<MailSummary> posts = Store.Posts(number);
    return [this, id, character, npc, number, posts = std::move(posts)]() mutable {
      Player* player = StillPlaying(id, character);
      if (!player) return;
      // Walked off or changed maps while the store looked.
      const WorldNpc* board = ServiceNpc(*player, npc, "board");
      if (!board || board->Board != number) return Log(id, "board left before it showed");
      if (posts.size() > kMaxIds) posts.erase(posts.begin(), posts.end() - kMaxIds);
      player->BoardNpc = npc;
      player->ListedPosts.clear();
      for (const MailSummary& p : posts) player->ListedPosts.push_back(p.Id);
      BoardListing listing;
      listing.Title = board->Title.substr(0, kMaxBoardTitle);
      listing.Board = number;
      listing.FirstPost = static_cast<uint16_t>(posts.empty() ? 0 : posts.size() - 1);
      for (auto it = posts.rbegin(); it != posts.rend() && listing.Posts.size() < kMaxListedMails;
           ++it) {
        listing.Posts.push_back({WireName(it->Sender), WireSubject(it->Subject)});
      }
      SendPayload(id, server_kind::kTownBoard, BoardListingPayload(listing));
    };
  });
}

void TWorld::OnReadPost(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "post read");
  if (!player) return;
  const std::optional<PostReference> reference = ReadPostReference(payload);
  if (!reference) return Refuse(*player, "post read malformed");
  ReadResult refused;
  if (!OpenBoardNpc(*player, reference->Board)) {
    refused.Result = kNotAllowed;
    // The client keeps the board's window open when the player walks off.
    return RefuseWith(*player, "post read at no board open in reach", false,
                      server_kind::kReadBoardPostResult, PostReadPayload(refused));
  }
  if (reference->Post >= player->ListedPosts.size()) {
    refused.Result = kCannotRead;
    return RefuseWith(*player, "post read of a post never shown", false,
                      server_kind::kReadBoardPostResult, PostReadPayload(refused));
  }
  StoreWork.Submit([this, id, character = player->Character.Id, board = reference->Board,
                    row = player->ListedPosts[reference->Post]]() -> std::function<void()> {
    std::optional<StoredMail> read = Store.ReadPost(board, row);
    return [this, id, character, read = std::move(read)] {
      if (!StillPlaying(id, character)) return;
      ReadResult answer;
      if (!read) {
        answer.Result = kCannotRead;
        Log(id, "post read of a post that is gone");
      } else {
        answer.Result = kPostRead;
        answer.Author = WireName(read->Sender);
        answer.Text = {WireSubject(read->Subject), SplitLines(read->Body)};
      }
      SendPayload(id, server_kind::kReadBoardPostResult, PostReadPayload(answer));
    };
  });
}

void TWorld::OnPostToBoard(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "post");
  if (!player) return;
  const std::optional<BoardPost> post = ReadBoardPost(payload);
  if (!post) return Refuse(*player, "post malformed");
  auto refuse = [&](const char* why, bool hostile) {
    RefuseWith(*player, why, hostile, server_kind::kBoardPostResult, MailCodePayload(kNotPosted));
  };
  if (!OpenBoardNpc(*player, post->Board)) return refuse("post at no board open in reach", false);
  // The client checks the text before it sends.
  if (const char* problem = WrittenTextProblem(post->Text)) return refuse(problem, true);
  const uint64_t now = Server.NowMs();
  if (now < player->NextPostAt) return refuse("post too soon after the last", false);
  player->NextPostAt = now + Options.PostMs;
  NewPost kept{post->Board, player->Character.Name, post->Text.Subject, JoinLines(post->Text.Lines),
               UnixNow()};
  StoreWork.Submit([this, id, character = player->Character.Id, kept = std::move(kept),
                    max = Options.MaxBoardPosts]() -> std::function<void()> {
    const bool stored = Store.AddPost(kept, max);
    return [this, id, character, stored] {
      if (!StillPlaying(id, character)) return;
      if (!stored) Log(id, "post not stored");
      SendPayload(id, server_kind::kBoardPostResult,
                  MailCodePayload(stored ? kPosted : kNotPosted));
    };
  });
}
