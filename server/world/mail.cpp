// Letters between characters. The client names a letter by its place among the player's
// letters, oldest first, as last listed; the list goes out newest first with ids counting
// down. Each request is answered from the store's worker, so answers keep the order of the
// requests, and every letter is looked up by its row and its recipient together: nothing a
// client sends reaches another character's letters.
#include <algorithm>
#include <ctime>

#include "library/log.h"
#include "protocol/kinds.h"
#include "server/world/world.h"
#include "server/world/written_text.h"

namespace {

// Results of a letter sent (kind 82), read (84) or deleted (83).
constexpr uint8_t kMailDone = 0;
// Codes 1 to 3 answer a sent letter.
constexpr uint8_t kNoRecipient = 1;
constexpr uint8_t kRecipientIgnores = 2;
constexpr uint8_t kNotDelivered = 3;
// The code for a read or deletion that cannot be done; it shares the value 1 with kNoRecipient.
constexpr uint8_t kCannot = 1;

// Ids are 16 bits on the wire.
constexpr size_t kMaxIds = size_t{1} << 16;
// TellNewMail caps the unread count it sends at this value.
constexpr uint32_t kMaxNewMailCount = 65535;

}  // namespace

int64_t TWorld::UnixNow() const {
  // When Options.UnixNow is set, it takes the place of the system clock.
  return Options.UnixNow ? Options.UnixNow() : static_cast<int64_t>(std::time(nullptr));
}

// Store answers arrive later, so this checks that the session still exists, still holds the same
// character and is past loading.
Player* TWorld::StillPlaying(SessionId id, int64_t character) {
  auto it = Players.find(id);
  if (it == Players.end() || it->second.Character.Id != character ||
      it->second.Phase == PlayerPhase::kLoading) {
    return nullptr;
  }
  return &it->second;
}

void TWorld::TellNewMail(Player& player, uint32_t unread) {
  if (unread == 0) return;
  // Before the playing phase, the count is kept in NewMailToTell instead of being sent.
  if (player.Phase != PlayerPhase::kPlaying) {
    player.NewMailToTell = unread;
    return;
  }
  player.NewMailToTell = 0;
  SendPayload(player.Session, server_kind::kNewMail,
              NewMailCountPayload(std::min(unread, kMaxNewMailCount)));
}

void TWorld::OnMailList(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "mail list");
  if (!player) return;
  // A list request carries no fields; any bytes in it make it a refused request.
  if (payload.Length() != 0) return Refuse(*player, "mail list request with fields");
  // The store query runs as submitted work; the function it returns builds the answer from the
  // result.
  StoreWork.Submit([this, id, character = player->Character.Id]() -> std::function<void()> {
    std::vector<MailSummary> mails = Store.Mails(character);
    return [this, id, character, mails = std::move(mails)]() mutable {
      Player* player = StillPlaying(id, character);
      if (!player) return;
      // Mails come oldest first, so dropping from the front keeps the newest 65536. For example,
      // 70000 letters lose their oldest 4464.
      if (mails.size() > kMaxIds) mails.erase(mails.begin(), mails.end() - kMaxIds);
      // ListedMails maps each place the client can name to its store row. A new listing replaces
      // it whole.
      player->ListedMails.clear();
      for (const MailSummary& m : mails) player->ListedMails.push_back(m.Id);
      MailListing listing;
      // The list goes out newest first, so the first entry's id is the highest place. With 3
      // letters, ids run 2, 1, 0.
      listing.FirstMail = static_cast<uint16_t>(mails.empty() ? 0 : mails.size() - 1);
      const int64_t now = UnixNow();
      // At most kMaxListedMails letters go out, though ListedMails holds every place kept.
      for (auto it = mails.rbegin(); it != mails.rend() && listing.Mails.size() < kMaxListedMails;
           ++it) {
        listing.Mails.push_back({WireName(it->Sender), WireSubject(it->Subject),
                                 AgeSeconds(now, it->SentAt), static_cast<uint8_t>(it->Flags & 7)});
      }
      SendPayload(id, server_kind::kMailList, MailListingPayload(listing));
    };
  });
}

void TWorld::OnReadMail(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "mail read");
  if (!player) return;
  const std::optional<uint16_t> mail = ReadMailId(payload);
  if (!mail) return Refuse(*player, "mail read malformed");
  ReadResult refused;
  refused.Result = kCannot;
  // The place must come from the last listing; before any listing, every place is refused.
  if (*mail >= player->ListedMails.size()) {
    return RefuseWith(*player, "mail read of a letter never listed", false,
                      server_kind::kReadMailResult, MailReadPayload(refused));
  }
  StoreWork.Submit([this, id, character = player->Character.Id,
                    row = player->ListedMails[*mail]]() -> std::function<void()> {
    // The lookup takes the character as well as the row, so only the requester's own letter can
    // come back.
    std::optional<StoredMail> read = Store.ReadMail(character, row);
    return [this, id, character, read = std::move(read)] {
      // No answer goes out if the player has left or changed character meanwhile.
      if (!StillPlaying(id, character)) return;
      ReadResult answer;
      if (!read) {
        answer.Result = kCannot;
        Log(id, "mail read of a letter that is gone");
      } else {
        answer.Author = WireName(read->Sender);
        answer.AgeSeconds = AgeSeconds(UnixNow(), read->SentAt);
        answer.Text = {WireSubject(read->Subject), SplitLines(read->Body)};
      }
      SendPayload(id, server_kind::kReadMailResult, MailReadPayload(answer));
    };
  });
}

void TWorld::OnDeleteMail(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "mail deletion");
  if (!player) return;
  const std::optional<uint16_t> mail = ReadMailId(payload);
  if (!mail) return Refuse(*player, "mail deletion malformed");
  if (*mail >= player->ListedMails.size()) {
    return RefuseWith(*player, "mail deletion of a letter never listed", false,
                      server_kind::kDeleteMailResult, DeleteMailResultPayload({kCannot, 0}));
  }
  // The place is captured to echo back, and the row to remove from ListedMails.
  StoreWork.Submit([this, id, character = player->Character.Id, place = *mail,
                    row = player->ListedMails[*mail]]() -> std::function<void()> {
    const bool deleted = Store.DeleteMail(character, row);
    return [this, id, character, place, row, deleted] {
      Player* player = StillPlaying(id, character);
      if (!player) return;
      if (!deleted) {
        Log(id, "mail deletion of a letter that is gone");
        return SendPayload(id, server_kind::kDeleteMailResult,
                           DeleteMailResultPayload({kCannot, 0}));
      }
      // The client lowers the ids above the deleted one: the rows it names move down with them.
      std::erase(player->ListedMails, row);
      SendPayload(id, server_kind::kDeleteMailResult, DeleteMailResultPayload({kMailDone, place}));
    };
  });
}

void TWorld::OnSendMail(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "mail");
  if (!player) return;
  const std::optional<MailToSend> mail = ReadMailToSend(payload);
  if (!mail) return Refuse(*player, "mail malformed");
  auto refuse = [&](uint8_t code, const char* why, bool hostile) {
    RefuseWith(*player, why, hostile, server_kind::kSendMailResult, MailCodePayload(code));
  };
  // The client checks the text before it sends.
  if (const char* problem = WrittenTextProblem(mail->Text))
    return refuse(kNoRecipient, problem, true);
  const uint64_t now = Server.NowMs();
  // The wait starts only when a letter passes the checks below, so refused attempts do not extend
  // it.
  if (now < player->NextMailAt) {
    Notice(*player, "[Warning] Please wait a moment before sending another mail.");
    return refuse(kNoRecipient, "mail sent too soon after the last", false);
  }
  if (mail->Recipient.empty()) return refuse(kNoRecipient, "mail without a recipient", false);
  // A recipient in the game is asked by its list as it stands; the store asks the stored one.
  const Player* recipient = PlayerNamed(mail->Recipient);
  // Only a recipient in the game is checked here; the letter's last field records when no player
  // of that name was found.
  if (recipient && Ignores(*recipient, *player)) {
    return refuse(kRecipientIgnores, "mail to a player who ignores the sender", false);
  }
  // The pause starts before the store answers, so a letter the store rejects still counts.
  player->NextMailAt = now + Options.MailMs;
  NewMail letter{mail->Recipient,    player->Character.Name,
                 mail->Text.Subject, JoinLines(mail->Text.Lines),
                 UnixNow(),          recipient == nullptr};
  StoreWork.Submit([this, id, character = player->Character.Id, letter = std::move(letter),
                    max = Options.MaxMails]() -> std::function<void()> {
    // The mailbox limit is read from Options when the work is submitted.
    const MailDelivery delivery = Store.AddMail(letter, max);
    return [this, id, character, delivery] { FinishSendMail(id, character, delivery); };
  });
}

void TWorld::FinishSendMail(SessionId id, int64_t character, const MailDelivery& delivery) {
  // The sender gets a result code only if it is still playing, but the recipient is told in either
  // case.
  if (StillPlaying(id, character)) {
    uint8_t code = kMailDone;
    switch (delivery.Result) {
      case MailResult::kSent:
        break;
      case MailResult::kNoRecipient:
        code = kNoRecipient;
        break;
      case MailResult::kIgnored:
        code = kRecipientIgnores;
        break;
      // A full mailbox and a store failure both reach the client as kNotDelivered.
      case MailResult::kMailboxFull:
      case MailResult::kFailed:
        code = kNotDelivered;
        break;
    }
    if (code != kMailDone) Log(id, "mail not delivered");
    SendPayload(id, server_kind::kSendMailResult, MailCodePayload(code));
  }
  // The sender hears of its letter first, then the recipient (maybe the sender) of the new one.
  if (delivery.Result != MailResult::kSent) return;
  // PlayerOfCharacter skips loading players. TellNewMail keeps the count for a player who is not
  // yet playing.
  if (Player* recipient = PlayerOfCharacter(delivery.Recipient)) {
    TellNewMail(*recipient, delivery.Unread);
  }
}
