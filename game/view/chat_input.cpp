/*
 * Turns a line typed into the chat field into one chat request and echoes it for the player.
 * SendChat hands the field's text to Process, which answers #ping itself, refuses lines longer
 * than kMaxChatLineLength, and shows bubbles and list echoes for local, group and global lines.
 * Process then fills the selected tile into tile commands, rewrites whispers through
 * PrepareWhisper and sends the request, and its Outcome decides whether SendChat empties the
 * field. Every edit reruns UpdatePrefixIcon, which picks one of eight cropped icon strips by the
 * first character. Each public method but Build does nothing while ChatEdit is null.
 */
#include "game/view/chat_input.h"

#include <algorithm>
#include <stdexcept>

#include "library/frame_buffer.h"
#include "library/log.h"
#include "protocol/chat_messages.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "ui/chat_log.h"
#include "ui/chat_window.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/toolkit.h"
#include "world/world.h"

namespace {

constexpr double kEditX = 120, kEditY = 308;
constexpr int32_t kEditWidth = 380, kEditHeight = 20;
constexpr double kIconX = 16, kIconY = 309;
constexpr int32_t kIconWidth = 83, kIconHeight = 21;
constexpr uint16_t kIconGroup = 2, kIconGraphic = 32;

// Chat list line kinds of the player's own lines.
constexpr int32_t kOwnLine = 1;
constexpr int32_t kOwnWhisperLine = 12;
// Speech bubble kinds.
constexpr int32_t kBubbleNormal = 0;
constexpr int32_t kBubbleGroup = 1;

// Partner names of 4 to 15 characters are accepted, counted in bytes.
constexpr size_t kMinPartnerLength = 4;
constexpr size_t kMaxPartnerLength = 15;

// The field keeps the keyboard while the game screen shows: whenever nothing else holds the
// focus (a window that had it closed), it takes it back.
class ChatEditField : public ZO_Edit {
 public:
  ChatEditField() : ZO_Edit(kEditX, kEditY, kEditWidth, kEditHeight) {}

  void Update() override {
    ZO_Toolkit& toolkit = Toolkit();
    if (toolkit.FocusedControl == nullptr && toolkit.ModalControl == nullptr && IsActive()) {
      SetFocus();
    }
    ZO_Edit::Update();
  }
};

// Texts that start with one of these are not spoken aloud.
bool IsChannelPrefix(char c) {
  switch (c) {
    case '!':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '@':
    case '~':
      return true;
    default:
      return false;
  }
}

// Commands the server answers privately; they make no bubble.
bool IsSilentCommand(const std::string& text) {
  // Only whole-text matches count, so "#loc 1" is not silent.
  return text == "#usage" || text == "#loc" || text == "#arenarec";
}

}  // namespace

int32_t ChatPrefixIcon(const std::string& text) {
  // Index 6 is never returned, so PrefixPictures[6] is cropped but never shown.
  if (text.empty()) return 0;
  switch (text[0]) {
    case '!':
      return 2;
    case '~':
    case '%':
      return 3;
    case '\'':
      return 4;
    case '$':
    case '@':
      return 5;
    case '&':
      return 7;
    default:
      return 1;
  }
}

void ChatInput::Build(ZO_Control* root) {
  for (size_t i = 0; i < PrefixPictures.size(); ++i) {
    // The icons are stacked in one graphic 21 pixels apart, so icon 3 is cropped from row 63 to
    // row 84.
    const int32_t top = kIconHeight * static_cast<int32_t>(i);
    PrefixPictures[i] =
        CropArchive(kIconGroup, kIconGraphic, 0, top, kIconWidth, top + kIconHeight);
  }
  // Without its picture (an archive lacking it) the icon stays empty; the chat still works.
  if (PrefixPictures[0] == nullptr) LogWarning("graphics", "the chat prefix icons are missing");
  PrefixIcon = new ZO_Label(PrefixPictures[0], kIconX, kIconY);
  PrefixIcon->SetParent(root);

  ChatEdit = new ChatEditField();
  ChatEdit->MaxLength = kChatEditMaxLength;
  ChatEdit->Allowed = kAllowAll;
  ChatEdit->NoBackground = true;
  ChatEdit->TextColour = 0;
  ChatEdit->OnEnter = [this](ZO_Edit*) { SendChat(); };
  ChatEdit->OnChange = [this](ZO_Edit*) { UpdatePrefixIcon(); };
  ChatEdit->SetParent(root);
}

void ChatInput::SendChat() {
  if (ChatEdit == nullptr) return;
  // A line refused for its length stays, so the player can shorten it instead of typing it
  // again.
  if (Process(ChatEdit->Text) == Outcome::kTooLong) return;
  // A refused whisper is emptied too, like a sent line; only kTooLong keeps the text.
  ChatEdit->Text.clear();
  UpdatePrefixIcon();
  RequestRedraw();
}

void ChatInput::SendChatText(const std::string& text) {
  if (ChatEdit == nullptr) return;
  // The text is not cut to MaxLength here, so Process's own length check is what limits it.
  ChatEdit->Text = text;
  SendChat();
}

void ChatInput::PutText(const std::string& text) {
  if (ChatEdit == nullptr) return;
  // Only what the field admits from the keyboard: a name from the server may hold anything.
  std::string admitted;
  for (char c : text) {
    // Bytes below 32 are dropped, while bytes from 128 up pass, because the test is on the
    // unsigned value.
    if (static_cast<uint8_t>(c) >= 32) admitted.push_back(c);
  }
  admitted.resize(std::min(admitted.size(), static_cast<size_t>(ChatEdit->MaxLength)));
  ChatEdit->Text = std::move(admitted);
  UpdatePrefixIcon();
  Focus();
  RequestRedraw();
}

void ChatInput::TabPressed() {
  if (ChatEdit == nullptr || !ChatEdit->Text.empty()) return;
  PutText("~");
}

void ChatInput::Reset() {
  if (ChatEdit == nullptr) return;
  ChatEdit->Text.clear();
  ChatEdit->KillFocus();
  UpdatePrefixIcon();
}

void ChatInput::Focus() {
  if (ChatEdit != nullptr && !ChatEdit->HasFocus()) ChatEdit->SetFocus();
}

void ChatInput::UpdatePrefixIcon() {
  if (PrefixIcon == nullptr || ChatEdit == nullptr) return;
  PrefixIcon->SetLook(PrefixPictures[static_cast<size_t>(ChatPrefixIcon(ChatEdit->Text))]);
  RequestRedraw();
}

ChatInput::Outcome ChatInput::Process(std::string text) {
  World& world = Game.State;
  // This is checked before anything else, so #ping sends no chat request, is neither echoed nor
  // length-checked, and only stores the send time.
  if (text == "#ping") {
    Game.Connection.SendMessage(client_kind::kPing, nullptr);
    world.PingSentAt = Game.TickCount();
    return Outcome::kDone;
  }
  if (text.empty()) return Outcome::kDone;
  // This check comes before the echoes, so a refused line shows no bubble and no list line.
  if (text.size() > kMaxChatLineLength) {
    ShowInformation(kChatTooLongError);
    return Outcome::kTooLong;
  }
  const std::string name = world.MainChar != nullptr ? world.MainChar->Name : std::string();
  const uint32_t frame = static_cast<uint32_t>(Game.Interface.Frame());
  TBitStream* log = Game.Interface.ChatLog();

  if (!IsChannelPrefix(text[0]) && !IsSilentCommand(text)) {
    if (world.MainChar != nullptr) world.MainChar->Say(text, kBubbleNormal, frame, Game.Fonts());
    if (Game.Chat != nullptr) Game.Chat->AddLine(Game.Chat->Local(), name, text, kOwnLine);
    WriteChatLog(log, kLogLocal, name, text);
  }
  // A group line shows only a bubble, without its leading quote: "'hi" shows "hi".
  if (text[0] == '\'' && world.MainChar != nullptr) {
    world.MainChar->Say(text.substr(1), kBubbleGroup, frame, Game.Fonts());
  }
  // Expansion can grow the line, so the length is checked a second time: "$w x" on map 5 at (10,
  // 12) becomes "$w 5 10 12".
  ExpandTileCommand(text);
  if (text.size() > kMaxChatLineLength) {
    ShowInformation(kChatTooLongError);
    return Outcome::kTooLong;
  }
  if (text[0] == '~' || text[0] == '%') {
    // The global echo drops the '~' or '%', but the request keeps it.
    const std::string line = text.substr(1);
    if (Game.Chat != nullptr) {
      Game.Chat->AddLine(Game.Chat->Lists[ZO_ChatWindow::kGlobal], name, line, kOwnLine);
    }
    WriteChatLog(log, kLogGlobal, name, line);
  }
  // PrepareWhisper may rewrite the text in place; any outcome but kDone stops here, and nothing is
  // sent.
  if (text[0] == '!') {
    const Outcome whisper = PrepareWhisper(text);
    if (whisper != Outcome::kDone) return whisper;
  }

  auto payload = ChatRequestPayload(text);
  if (payload == nullptr) {
    LogWarning("chat", "a chat line of " + std::to_string(text.size()) + " characters not sent");
    return Outcome::kRefused;
  }
  Game.Connection.SendMessage(client_kind::kChat, std::move(payload));
  return Outcome::kDone;
}

ChatInput::Outcome ChatInput::PrepareWhisper(std::string& text) {
  ZO_ChatWindow* chat = Game.Chat;
  std::string partner, message;
  ZO_ChatList* shown = chat != nullptr ? chat->ShownList() : nullptr;
  // Lists 0..2 are the private conversations; their tab's caption names the partner.
  const bool in_private_tab = shown != nullptr && shown->Tab != nullptr &&
                              shown->Tab->IsPrivate() && shown->Tab->Caption != nullptr;
  // In a private tab the partner comes from the caption, and everything after the first character
  // is the message: "!hello" in Alice's tab becomes "!Alice hello".
  if (in_private_tab) {
    partner = shown->Tab->Caption->Text;
    message = text.substr(1);
  } else {
    const size_t blank = text.find(' ');
    // Without a blank, or with the blank as the last character, there is no message to send.
    if (blank == std::string::npos || blank + 1 == text.size()) {
      ShowInformation(kWhisperFormatError);
      return Outcome::kRefused;
    }
    // "!Alice hi there" gives partner "Alice" and message "hi there"; "!Bob hi" is refused below
    // because "Bob" has only three characters.
    partner = text.substr(1, blank - 1);
    message = text.substr(blank + 1);
  }
  if (partner.size() < kMinPartnerLength || partner.size() > kMaxPartnerLength || message.empty()) {
    ShowInformation(kWhisperFormatError);
    return Outcome::kRefused;
  }
  text = "!" + partner + " " + message;
  // A line typed in a private tab grows by the partner's name.
  if (text.size() > kMaxChatLineLength) {
    ShowInformation(kChatTooLongError);
    return Outcome::kTooLong;
  }
  const std::string name =
      Game.State.MainChar != nullptr ? Game.State.MainChar->Name : std::string();
  WriteChatLog(Game.Interface.ChatLog(), kLogWhisperOut, name, "->" + partner + " " + message);
  if (chat != nullptr) {
    if (ZO_ChatList* list = chat->OpenPrivateChat(partner)) {
      chat->AddLine(list, name, message, kOwnWhisperLine);
    } else {
      chat->AddLine(chat->Local(), name, partner + " " + message, kOwnWhisperLine);
    }
  }
  return Outcome::kDone;
}

void ChatInput::ExpandTileCommand(std::string& text) const {
  const World& world = Game.State;
  // With MapSelX at -1 the text is left as typed.
  if (world.MapSelX == -1) return;
  const std::string tile = std::to_string(world.CurrentMapID) + " " +
                           std::to_string(world.MapSelX) + " " + std::to_string(world.MapSelY);
  if (text == "$w x") {
    text = "$w " + tile;
  } else if (text == "$s x") {
    text = "$s " + tile;
  } else if (text.starts_with("$wpx")) {
    // The text after "$wpx" is kept: "$wpx 3" on map 5 at (10, 12) becomes "$wp 5 10 12 3".
    text = "$wp " + tile + text.substr(4);
  }
}
