/*
 * Shows one town board as a fixed set of row controls over the board's post list, each row drawing
 * one post's author and subject. The constructor copies the listing into Posts, builds the rows
 * once and calls Refill, which points each row at the post under the current scroll position or
 * hides it. A press on a row sends a read request, and the callback given to AwaitReadText deletes
 * the board afterwards. WritePost opens a post window whose send handler posts to the board and
 * deletes both windows. OpenTownBoard deletes any board already open before making the new one.
 */
#include "game/windows/town_board_window.h"

#include <algorithm>
#include <memory>

#include "game/windows/await_reply.h"
#include "game/windows/feature_windows.h"
#include "game/windows/post_window.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/memo.h"
#include "ui/scroll_bar.h"
#include "world/pc.h"
#include "world/world.h"

namespace {

constexpr int32_t kPressRight = 440;
constexpr int32_t kSubjectX = 100, kSubjectWidth = 310;
constexpr uint8_t kAuthorTranslucency = 30;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kBoardSound = 4;

}  // namespace

ZO_TB_PostControl::ZO_TB_PostControl(double x, double y) {
  Sprite->X = x;
  Sprite->Y = y;
}

void ZO_TB_PostControl::SetPost(const ZO_TownBoardPost* post) {
  Post = post;
  // Visible follows whether a post is set, so rows past the end of the list are hidden rather than
  // drawn empty.
  Visible = post != nullptr;
  RequestRedraw();
}

void ZO_TB_PostControl::Draw() {
  // Draw also returns when Post is null, even if Visible was set true elsewhere.
  if (!Visible || !AncestorsVisible() || Post == nullptr) return;
  ZO_Toolkit& toolkit = Toolkit();
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  toolkit.DrawText(x, y, 0, Post->Author, kWhite, kAuthorTranslucency);
  // The subject starts kSubjectX pixels right of the author and is cut by FitText to
  // kSubjectWidth. The author is drawn with translucency kAuthorTranslucency and the subject with
  // 0.
  toolkit.DrawText(x + kSubjectX, y, 0, FitText(Post->Subject, 0, kSubjectWidth), kWhite, 0);
}

ZO_TownBoardWindow::ZO_TownBoardWindow(GameContext& game, const BoardListing& listing)
    : ZO_LetterListWindow(
          listing.Title, [this] { WritePost(); }, [this] { Refill(); }),
      Game(game),
      BoardId(listing.Board) {
  Type = ZO_TOWNBOARD;
  // The listing carries only the first post's id, and each following entry's id is one lower:
  // FirstPost 40 with three entries gives 40, 39, 38.
  uint16_t id = listing.FirstPost;
  for (const BoardListing::Entry& entry : listing.Posts) {
    Posts.push_back({entry.Author, entry.Subject, id});
    --id;
  }
  // Rows sit kRowHeight apart from the window's row origin and are only re-pointed by Refill,
  // never rebuilt.
  for (int32_t i = 0; i < kRows; ++i) {
    auto* row = new ZO_TB_PostControl(X() + kRowX, Y() + kRowY + kRowHeight * i);
    Adopt(row);
    Rows[static_cast<size_t>(i)] = row;
  }
  TakeModal();
  Refill();
}

ZO_TownBoardWindow::~ZO_TownBoardWindow() {
  // The row controls created in the constructor are deleted here.
  for (ZO_TB_PostControl* row : Rows) delete row;
}

void ZO_TownBoardWindow::Refill() {
  // Row i shows post first + i or nothing: with 10 posts and first 5, rows 0..4 show posts 5..9
  // and any later rows are hidden.
  const size_t first = static_cast<size_t>(FirstShown(Posts.size()));
  for (size_t i = 0; i < Rows.size(); ++i) {
    Rows[i]->SetPost(first + i < Posts.size() ? &Posts[first + i] : nullptr);
  }
}

bool ZO_TownBoardWindow::HandleMouse(const MouseEvent& event) {
  ZO_Window::HandleMouse(event);
  // PressedEntry turns the press into a post index bounded by Posts.size() inside the area ending
  // at kPressRight; the method always returns false.
  if (const std::optional<size_t> post = PressedEntry(event, kPressRight, Posts.size(), false)) {
    Read(Posts[*post]);
  }
  return false;
}

void ZO_TownBoardWindow::Read(const ZO_TownBoardPost& post) {
  // The request names the board and the post's own id, not its row.
  Game.Connection.SendMessage(client_kind::kReadBoardPost,
                              PostReferencePayload({BoardId, post.PostId}));
  // The callback holds the board through a shared ZO_KillCheckRef rather than a raw this, and
  // deletes whatever that reference gives once the reply is handled.
  auto board = std::make_shared<ZO_KillCheckRef>(this);
  AwaitReadText(Game, false, [board] { delete board->Get(); });
}

void ZO_TownBoardWindow::WritePost() {
  auto* post = new ZO_PostWindow(Game, false);
  // Owner lets the send handler reach and delete the board.
  post->Owner = ZO_KillCheckRef(this);
  post->Board = BoardId;
  // The recipient is the main character's name when there is one, and it cannot be edited either
  // way.
  if (Game.State.MainChar != nullptr) post->Recipient->Text = Game.State.MainChar->Name;
  post->Recipient->ReadOnly = true;
  post->Subject->SetFocus();
  post->OnSend = [](ZO_PostWindow* window) {
    // If the text fails the check or no payload can be built, nothing is sent and both windows
    // stay open.
    if (!CheckWrittenText(*window, false)) return;
    std::unique_ptr<TBitStream> payload = BoardPostPayload({window->Board, window->Written()});
    if (!payload) return;
    window->Game.Connection.SendMessage(client_kind::kPostToBoard, std::move(payload));
    // The outcome arrives on its own; the board is shown afresh when visited again.
    delete window->Owner.Get();
    // The post window is deleted last, because the lines before it still read its fields.
    delete window;
  };
}

void OpenTownBoard(GameContext& game, const BoardListing& listing) {
  // Without a window manager no board opens.
  if (game.Windows == nullptr) return;
  // The old board is deleted first, so at most one board window exists.
  delete game.Windows->TownBoard();
  auto* window = new ZO_TownBoardWindow(game, listing);
  game.Windows->SetTownBoard(window);
  game.Interface.PlaySound(kBoardSound);
}
