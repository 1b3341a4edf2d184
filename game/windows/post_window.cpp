/*
 * Builds the letter and board-post window from a band of the sheet picture: recipient and subject
 * fields, a memo with its own scroll bar, and send and close buttons. It is modal while open,
 * registers itself with Windows and closes on a lost connection. SetLines fills the memo from its
 * first line for reading, and FollowText keeps the newest lines in view while typing.
 * AwaitReadText waits for a read reply and opens a read-only window with it; CheckWrittenText runs
 * the send checks in order and stops at the first that fails.
 */
#include "game/windows/post_window.h"

#include <algorithm>

#include "game/windows/await_reply.h"
#include "game/windows/feature_windows.h"
#include "library/date_time.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/memo.h"
#include "ui/scroll_bar.h"

namespace {

constexpr uint16_t kSheetGroup = 2, kSheetPicture = 60;
// The window's look is the band of the sheet between rows 290 and 580, 484 wide.
constexpr int32_t kSheetWidth = 484, kSheetTop = 290, kSheetBottom = 580;
constexpr int32_t kSendX = 285, kCloseX = 380, kButtonsY = 251;
constexpr int32_t kRecipientX = 143, kRecipientY = 13, kRecipientWidth = 200;
constexpr int32_t kSubjectX = 143, kSubjectY = 43, kSubjectWidth = 300, kFieldHeight = 19;
constexpr int32_t kTextX = 15, kTextY = 74, kTextWidth = 410, kTextHeight = 165;
constexpr int32_t kScrollX = 449, kScrollY = 72, kScrollLength = 156;
constexpr uint32_t kWhite = 0xFFFFFF;
// Typed limits; the check before sending lets the subject be 3 to 124 characters.
constexpr int32_t kMaxRecipient = 15, kMaxSubject = 120;
constexpr size_t kMinSubject = 3, kMaxSubjectSent = 124;
// A message must have 10 to 10000 characters and fewer than 1000 lines; a mail recipient must have
// 4 to 15 characters.
constexpr int32_t kMinText = 10, kMaxText = 10000;
constexpr size_t kMaxLines = 1000;
constexpr size_t kMinRecipient = 4;

}  // namespace

ZO_PostWindow::ZO_PostWindow(GameContext& game, bool read_only)
    : ZO_Window(CropPicture(ArchivePicture(kSheetGroup, kSheetPicture), 0, kSheetTop, kSheetWidth,
                            kSheetBottom),
                0, 0),
      Game(game),
      ReadOnly(read_only) {
  ++Toolkit().InteractionWindowCount;
  SetLayer(kLayer);
  Sprite->Opaque = true;
  Bounded = true;
  Center();
  // Each control becomes a child on the window's layer.
  auto child = [this](ZO_Control* control) {
    control->SetParent(this);
    control->SetLayer(kLayer);
  };
  // Both fields share the white text and missing background, and are read-only exactly when the
  // window is.
  auto field = [&](int32_t x, int32_t y, int32_t width, uint8_t allowed, int32_t length) {
    auto* edit = new ZO_Edit(X() + x, Y() + y, width, kFieldHeight);
    edit->TextColour = kWhite;
    edit->NoBackground = true;
    edit->Allowed = allowed;
    edit->MaxLength = length;
    edit->ReadOnly = read_only;
    child(edit);
    return edit;
  };
  // The recipient takes lower-case letters with capitalisation, up to 15.
  Recipient = field(kRecipientX, kRecipientY, kRecipientWidth, kAllowLower | kAllowCapitalise,
                    kMaxRecipient);
  Subject = field(kSubjectX, kSubjectY, kSubjectWidth, kAllowAll, kMaxSubject);
  Text = new ZO_Memo(X() + kTextX, Y() + kTextY, kTextWidth, kTextHeight);
  Text->TextColour = kWhite;
  Text->NoBackground = true;
  Text->ReadOnly = read_only;
  // Each change to the memo scrolls it to its last lines.
  Text->OnChange = [this](ZO_Memo*) { FollowText(); };
  child(Text);
  // The bar starts with a maximum of 0; SetLines and FollowText set its range, and moving it sets
  // the memo's top line.
  Scroll = new ZO_ScrollBar(X() + kScrollX, Y() + kScrollY, kScrollLength, true, 0, 0, false,
                            [this](ZO_ScrollBar* bar) { Text->TopLine = bar->Value; });
  child(Scroll);
  // Send only runs OnSend, which the opener sets; a read-only window hides the button.
  SendButton = MakeStripButton(kStripOkRow, X() + kSendX, Y() + kButtonsY, [this](ZO_Button*) {
    if (OnSend) OnSend(this);
  });
  SendButton->Visible = !read_only;
  child(SendButton);
  CloseButton = MakeStripButton(kStripCancelRow, X() + kCloseX, Y() + kButtonsY,
                                [this](ZO_Button*) { delete this; });
  child(CloseButton);
  // The window takes the modal control and the memo takes the focus.
  Toolkit().ModalControl = this;
  Text->SetFocus();
  if (game.Windows != nullptr) game.Windows->SetPost(this);
  RequestRedraw();
}

// Focus goes back to the control saved in modal_, if it still exists, before the children are
// deleted.
ZO_PostWindow::~ZO_PostWindow() {
  if (ZO_Control* focus = modal_.SavedFocus.Get()) focus->SetFocus();
  modal_.SavedFocus.Release();
  delete Recipient;
  delete Subject;
  delete Text;
  delete Scroll;
  delete SendButton;
  delete CloseButton;
  --Toolkit().InteractionWindowCount;
  modal_.Restore();
  RequestRedraw();
}

void ZO_PostWindow::HandleMessage(ServerMessage&, uint8_t kind) {
  if (kind == kLostConnectionKind) delete this;
}

// Hidden lines give the bar's maximum: 30 lines in a memo showing 10 give 20. The bar and the memo
// then return to the first line.
void ZO_PostWindow::SetLines(const std::vector<std::string>& lines) {
  Text->Lines = lines;
  const int32_t hidden = std::max(0, static_cast<int32_t>(Text->Lines.size()) - Text->VisibleLines);
  Scroll->Maximum = hidden;
  Scroll->SetValue(0);
  Text->TopLine = 0;
  RequestRedraw();
}

WrittenText ZO_PostWindow::Written() const {
  return {Subject->Text, Text->Lines};
}

void ZO_PostWindow::FollowText() {
  const int32_t hidden = std::max(0, static_cast<int32_t>(Text->Lines.size()) - Text->VisibleLines);
  Text->TopLine = hidden;
  Scroll->Maximum = hidden;
  Scroll->SetValue(hidden);
}

// Steps back age seconds from the local time now and cuts off the text's last three characters.
std::string DateOfAge(uint32_t age) {
  DateTime moment = NowLocal();
  moment.AddSeconds(-static_cast<int64_t>(age));
  const std::string text = moment.DateTimeText();
  return text.substr(0, text.size() - 3);
}

void AwaitReadText(GameContext& game, bool mail, std::function<void()> on_lost) {
  const uint8_t kind = mail ? server_kind::kReadMailResult : server_kind::kReadBoardPostResult;
  // Mail and board posts have their own result kinds and readers; a payload that cannot be read is
  // ignored.
  AwaitReply(
      kind,
      [&game, mail](ServerMessage& message) {
        const std::optional<ReadResult> read =
            mail ? ReadMailRead(*message.Payload) : ReadPostRead(*message.Payload);
        if (!read) return;
        // Result 1 shows a can't-view notice and any other non-zero result a permission notice;
        // only 0 opens the text.
        if (read->Result == 1) {
          ShowNotice("You can't view this message.", "Can't view message");
          return;
        }
        if (read->Result != 0) {
          ShowNotice("You don't have permission to view\nthis message.", "Permission denied");
          return;
        }
        // The read-only window registers itself in its constructor; the recipient field shows the
        // author.
        auto* shown = new ZO_PostWindow(game, true);
        shown->Recipient->Text = read->Author;
        shown->Subject->Text = read->Text.Subject;
        std::vector<std::string> lines;
        // Mail gets a date line and a blank line ahead of its text; a board post shows its lines
        // alone.
        if (mail) lines = {"Post date: " + DateOfAge(read->AgeSeconds), ""};
        lines.insert(lines.end(), read->Text.Lines.begin(), read->Text.Lines.end());
        shown->SetLines(lines);
      },
      std::move(on_lost));
}

// Checks run in the order subject, length, line count, recipient; the first failure shows its
// notice and returns false. The recipient is checked for mail only, and subject and recipient are
// measured in bytes.
bool CheckWrittenText(const ZO_PostWindow& window, bool mail) {
  const std::string& subject = window.Subject->Text;
  if (subject.size() < kMinSubject || subject.size() > kMaxSubjectSent) {
    ShowNotice("You need to enter a subject.", "Subject missing");
    return false;
  }
  const int32_t length = window.Text->TextLength();
  if (length < kMinText || length > kMaxText) {
    ShowNotice("The message must consist of 10-10000\ncharacters.", "Invalid length");
    return false;
  }
  if (window.Text->Lines.size() >= kMaxLines) {
    ShowNotice("The message must have less than\n1000 lines.", "Too many lines");
    return false;
  }
  const size_t recipient = window.Recipient->Text.size();
  if (mail && (recipient < kMinRecipient || recipient > static_cast<size_t>(kMaxRecipient))) {
    ShowNotice("You need to enter the name of the recipient.", "Recipient missing");
    return false;
  }
  return true;
}
