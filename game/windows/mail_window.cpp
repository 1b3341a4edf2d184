/*
 * Lists the player's private mails in thirteen ZO_MailControl rows that hold raw pointers into the
 * window's Mails vector. Because of those pointers, Refill must follow any change to the vector.
 * Row buttons call back into the window to answer or delete, a left press on a row reads the mail,
 * and the new-mail button opens a ZO_PostWindow whose Owner is the list. Server answers are
 * handled in callbacks that reach windows only through a shared ZO_KillCheckRef, so an answer
 * arriving after a window was deleted finds null and leaves it alone.
 */
#include "game/windows/mail_window.h"

#include <algorithm>
#include <memory>

#include "game/windows/await_reply.h"
#include "game/windows/feature_windows.h"
#include "game/windows/post_window.h"
#include "library/date_time.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/memo.h"
#include "ui/overlays.h"
#include "ui/scroll_bar.h"
#include "world/pc.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

constexpr uint16_t kSheetGroup = 2, kRowButtons = 68;
constexpr int32_t kEmptyX = 20, kEmptyY = 46, kPressRight = 410;
constexpr int32_t kReplyX = 394, kDeleteX = 408, kButtonSize = 13;
constexpr int32_t kDateX = 12, kSenderX = 112, kSenderWidth = 80, kSubjectX = 202;
constexpr int32_t kSubjectWidth = 188, kIconShift = 5;
constexpr uint8_t kReadFlag = 1, kIconFlagA = 2, kIconFlagB = 4;
constexpr int32_t kIconUnread = 1, kIconA = 6, kIconB = 5;
constexpr uint8_t kReadTranslucency = 50, kEmptyTranslucency = 30;
constexpr uint32_t kWhite = 0xFFFFFF;

std::string OwnName(const GameContext& game) {
  return game.State.MainChar != nullptr ? game.State.MainChar->Name : std::string();
}

}  // namespace

ZO_MailControl::ZO_MailControl(GameContext& game, double x, double y, ZO_MailWindow& window)
    : game_(game) {
  Sprite->X = x;
  Sprite->Y = y;
  ZO_Picture buttons = ArchivePicture(kSheetGroup, kRowButtons);
  // The buttons picture is cut into 13-pixel cells, the top row for reply and the row below for
  // delete; each button is given the cell at x 13 first and the one at x 0 second.
  ReplyButton = new ZO_Button(CropPicture(buttons, kButtonSize, 0, 2 * kButtonSize, kButtonSize),
                              CropPicture(buttons, 0, 0, kButtonSize, kButtonSize), x + kReplyX, y,
                              [this, &window](ZO_Button*) {
                                if (Mail != nullptr) window.Write(Mail);
                              });
  DeleteButton = new ZO_Button(
      CropPicture(buttons, kButtonSize, kButtonSize, 2 * kButtonSize, 2 * kButtonSize),
      CropPicture(buttons, 0, kButtonSize, kButtonSize, 2 * kButtonSize), x + kDeleteX, y,
      [this, &window](ZO_Button*) {
        if (Mail != nullptr) window.AskDelete(*Mail);
      });
  // The buttons are parented to the row and put on the list's layer, yet the row's destructor
  // deletes them itself.
  for (ZO_Button* button : {ReplyButton, DeleteButton}) {
    button->SetParent(this);
    button->SetLayer(ZO_LetterListWindow::kLayer);
  }
}

ZO_MailControl::~ZO_MailControl() {
  delete ReplyButton;
  delete DeleteButton;
}

void ZO_MailControl::SetMail(const ZO_Mail* mail) {
  Mail = mail;
  Visible = mail != nullptr;
  RequestRedraw();
}

void ZO_MailControl::Draw() {
  if (!Visible || !AncestorsVisible() || Mail == nullptr) return;
  ZO_Toolkit& toolkit = Toolkit();
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  const bool read = (Mail->Flags & kReadFlag) != 0;
  const uint8_t translucency = read ? kReadTranslucency : 0;
  toolkit.DrawText(x + kDateX, y, 0, Mail->Date, kWhite, translucency);
  toolkit.DrawText(x + kSenderX, y, 0, FitText(Mail->Sender, 0, kSenderWidth), kWhite,
                   translucency);
  toolkit.DrawText(x + kSubjectX, y, 0, FitText(Mail->Subject, 0, kSubjectWidth), kWhite,
                   translucency);
  // The icon goes by precedence: flag 4 before flag 2, and only a mail with neither that is unread
  // gets the unread icon. Flags 3 (read and flag 2) give icon 6 with text at translucency 50,
  // Flags 0 give icon 1 with opaque text, and Flags 1 give no icon.
  int32_t icon = -1;
  if (Mail->Flags & kIconFlagB) {
    icon = kIconB;
  } else if (Mail->Flags & kIconFlagA) {
    icon = kIconA;
  } else if (!read) {
    icon = kIconUnread;
  }
  if (icon < 0 || game_.Pictures == nullptr) return;
  if (TSpriteBitmap* cell = game_.Pictures->ChatIconCells(icon)) {
    TSprite sprite(toolkit.Screen);
    sprite.SetBitmap(cell, false);
    sprite.Draw(x - kIconShift, y);
  }
}

ZO_MailWindow::ZO_MailWindow(GameContext& game, std::vector<ZO_Mail> mails)
    : ZO_LetterListWindow(
          OwnName(game) + "'s Private Mails", [this] { Write(nullptr); }, [this] { Refill(); }),
      Game(game),
      Mails(std::move(mails)) {
  EmptyLabel = new ZO_TextLabel(X() + kEmptyX, Y() + kEmptyY, 0, "You have no private messages",
                                kWhite, kEmptyTranslucency);
  Adopt(EmptyLabel);
  // The rows exist before TakeModal, as the base class asks, and Refill runs last so the first
  // screen already shows the mails.
  for (int32_t i = 0; i < kRows; ++i) {
    auto* row = new ZO_MailControl(game, X() + kRowX, Y() + kRowY + kRowHeight * i, *this);
    Adopt(row);
    Rows[static_cast<size_t>(i)] = row;
  }
  TakeModal();
  Refill();
}

ZO_MailWindow::~ZO_MailWindow() {
  for (ZO_MailControl* row : Rows) delete row;
  delete EmptyLabel;
}

void ZO_MailWindow::Refill() {
  // FirstShown sets the scroll range for the mail count and returns the first index shown. With 15
  // mails and a first index of 2, the rows get mails 2 to 14; with 5 mails, rows 5 to 12 get null
  // and hide.
  const size_t first = static_cast<size_t>(FirstShown(Mails.size()));
  for (size_t i = 0; i < Rows.size(); ++i) {
    Rows[i]->SetMail(first + i < Mails.size() ? &Mails[first + i] : nullptr);
  }
  EmptyLabel->Visible = Mails.empty();
}

bool ZO_MailWindow::HandleMouse(const MouseEvent& event) {
  ZO_Window::HandleMouse(event);
  // Only left-button presses on a row with a mail read it; the return is false whether or not one
  // was read.
  if (const std::optional<size_t> mail = PressedEntry(event, kPressRight, Mails.size(), true)) {
    Read(*mail);
  }
  return false;
}

void ZO_MailWindow::Read(size_t index) {
  ZO_Mail& mail = Mails[index];
  // The read flag is set locally before any answer, so the row dims and loses the unread icon at
  // once.
  mail.Flags |= kReadFlag;
  RequestRedraw();
  Game.Connection.SendMessage(client_kind::kReadMail, MailIdPayload(mail.MailId));
  auto list = std::make_shared<ZO_KillCheckRef>(this);
  // The callback deletes this list if it still exists; a list already gone gives null, and
  // deleting null does nothing.
  AwaitReadText(Game, true, [list] { delete list->Get(); });
}

void ZO_MailWindow::AskDelete(const ZO_Mail& mail) {
  // The id is copied and the game kept by reference because the dialog outlives this call, and the
  // mail it came from may move or vanish before the answer.
  const uint16_t id = mail.MailId;
  GameContext& game = Game;
  auto list = std::make_shared<ZO_KillCheckRef>(this);
  new ZO_PromptWindow(
      "Are you sure that you want to delete\nthis message of " + mail.Sender + "?",
      "Confirm deletion", [&game, id, list](ZO_Dialog*, bool ok) {
        if (!ok) return;
        game.Connection.SendMessage(client_kind::kDeleteMail, MailIdPayload(id));
        AwaitReply(
            server_kind::kDeleteMailResult,
            [list](ServerMessage& message) {
              const std::optional<DeleteMailResult> result = ReadDeleteMailResult(*message.Payload);
              if (!result) return;
              // Result 0 is success, 1 is a mail that can't be deleted, and any other value is a
              // missing permission; an unreadable payload is ignored.
              if (result->Result == 1) {
                ShowNotice("You can't delete this message.", "Can't delete message");
              } else if (result->Result != 0) {
                ShowNotice("You don't have permission to delete\nthis message.",
                           "Permission denied");
              } else if (auto* window = static_cast<ZO_MailWindow*>(list->Get())) {
                window->Deleted(result->Mail);
              }
            },
            nullptr);
      });
}

void ZO_MailWindow::Deleted(uint16_t id) {
  const auto it =
      std::find_if(Mails.begin(), Mails.end(), [id](const ZO_Mail& m) { return m.MailId == id; });
  if (it == Mails.end()) return;
  Mails.erase(it);
  // Ids above the deleted one move down: ids 5, 4, 3, 2, 1 with 3 deleted become 4, 3, 2, 1.
  for (ZO_Mail& mail : Mails) {
    if (mail.MailId > id) --mail.MailId;
  }
  // Erasing invalidated the rows' pointers into Mails, so Refill must follow; the scroll goes back
  // to the top first.
  Scroll->SetValue(0);
  Refill();
}

ZO_PostWindow* ZO_MailWindow::Write(const ZO_Mail* answering) {
  auto* post = new ZO_PostWindow(Game, false);
  // The post window keeps a kill-check reference to this list so SendMail can delete the list
  // after a mail to oneself.
  post->Owner = ZO_KillCheckRef(this);
  post->OnSend = [](ZO_PostWindow* window) { SendMail(*window); };
  if (answering != nullptr) {
    post->Recipient->Text = answering->Sender;
    post->Subject->Text = ReplySubject(answering->Subject);
    post->Text->SetFocus();
  } else {
    post->Recipient->SetFocus();
  }
  return post;
}

std::vector<ZO_Mail> MailsOfListing(const MailListing& listing) {
  std::vector<ZO_Mail> mails;
  uint16_t id = listing.FirstMail;
  for (const MailListing::Entry& entry : listing.Mails) {
    // Ids count down from FirstMail in listing order: FirstMail 7 with three entries gives 7, 6,
    // 5.
    mails.push_back({entry.Sender, entry.Subject, id, entry.Flags, DateOfAge(entry.AgeSeconds)});
    --id;
  }
  return mails;
}

std::string ReplySubject(const std::string& subject) {
  // "Hi" becomes "Re: Hi" and "Re: Hi" becomes "Re: Re: Hi", but "Re: Re: Hi" stays as it is, so
  // prefixes stop at two; a subject shorter than seven characters simply compares unequal.
  if (subject.compare(0, 7, "Re: Re:") == 0) return subject;
  return "Re: " + subject;
}

void SendMail(ZO_PostWindow& post) {
  if (!CheckWrittenText(post, true)) return;
  const MailToSend mail{post.Recipient->Text, post.Written()};
  std::unique_ptr<TBitStream> payload = MailToSendPayload(mail);
  // A payload that can't be built is reported as an unknown recipient before anything is sent.
  if (!payload) {
    ShowNotice("There is no player with that name.", "Recipient doesn't exist");
    return;
  }
  post.Game.Connection.SendMessage(client_kind::kSendMail, std::move(payload));
  auto window = std::make_shared<ZO_KillCheckRef>(&post);
  // Whether the mail goes to oneself is decided now, since the callback no longer has the
  // recipient.
  const bool to_self = mail.Recipient == OwnName(post.Game);
  AwaitReply(
      server_kind::kSendMailResult,
      [window, to_self](ServerMessage& message) {
        const std::optional<uint8_t> code = ReadMailCode(*message.Payload);
        if (!code) return;
        auto* sent = static_cast<ZO_PostWindow*>(window->Get());
        switch (*code) {
          // On success the post closes; other codes leave it open so the text can be changed and
          // sent again.
          case 0:
            if (sent != nullptr) {
              // A mail to oneself makes the open list stale.
              if (to_self) delete sent->Owner.Get();
              delete sent;
            }
            ShowNotice("Your message was successfully delivered.", "Mail sent");
            break;
          case 1:
            ShowNotice("There is no player with that name.", "Recipient doesn't exist");
            break;
          case 2:
            ShowNotice("This player ignores you.", "Ignored");
            break;
          default:
            ShowNotice("The recipient's mailbox is full.", "Mail not sent");
            break;
        }
      },
      [window] {
        if (auto* sent = static_cast<ZO_PostWindow*>(window->Get())) {
          delete sent->Owner.Get();
          delete sent;
        }
      });
}

void OpenMailWindow(GameContext& game, const MailListing& listing) {
  // Without a window manager, or with a mail window already open, the listing is dropped.
  if (game.Windows == nullptr || game.Windows->Mail() != nullptr) return;
  game.Windows->SetMail(new ZO_MailWindow(game, MailsOfListing(listing)));
}
