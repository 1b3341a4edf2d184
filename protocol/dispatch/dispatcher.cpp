/*
 * Routes each server message by its kind byte to a reader that pulls its fields from the payload
 * bit stream and applies them. The effects go through the supplied services (connection, start
 * screens, chat, music, identity store, tick count, log) or into the Widths and Effects fields.
 * Dispatch checks the kind table first, so a reader runs only for a built kind whose gate is
 * always, or game while the game screen shows; every other kind passes unread. A reader returns
 * false when its payload ran out or could not be used, and Dispatch then logs the message through
 * ReportMalformed. BreakConnection and TakeNoticeForNextPass share one flag that puts the
 * lost-connection notice off by one pass.
 */
#include "protocol/dispatch/dispatcher.h"

#include <algorithm>
#include <cstdio>

#include "library/frame_buffer.h"
#include "library/number_utils.h"
#include "protocol/handshake.h"
#include "protocol/messages.h"
#include "protocol/screens/screens.h"
#include "protocol/server_connection.h"
#include "ui/chat_window.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"

namespace {

// Lifetime, in passes, of the information lines for ping answers, warnings and kind-0 server
// texts.
constexpr int32_t kInformationLifetimePasses = 160;
constexpr int32_t kSoundFriendOnline = 76;
constexpr int32_t kSoundNewMail = 57;
constexpr uint32_t kFriendOnlineColour = 0xFFD2A0;
constexpr uint32_t kFriendOfflineColour = 0xB4D2FF;
constexpr uint32_t kMailColour = 0xFFB4C8;
// Line kind handed to the chat window with each area status line.
constexpr int32_t kAreaLineKind = 18;

}  // namespace

// Two lowercase hex digits per byte, separated by blanks; e.g. bytes 00 1f a0 with limit 2 give
// "00 1f ..." and an empty vector gives an empty string.
std::string HexDump(const std::vector<uint8_t>& bytes, size_t limit) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  const size_t shown = std::min(bytes.size(), limit);
  // Three characters per byte plus the four of " ..." is an upper bound, so the string never grows
  // again inside the loop.
  out.reserve(shown * 3 + 4);
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) out += ' ';
    // High nibble first, then the low one.
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  if (bytes.size() > shown) out += " ...";
  return out;
}

TDispatcher::TDispatcher(DispatchServices services) : Services(std::move(services)) {}

// False when no visibility callback was supplied, so game-gated kinds are then never acted on.
bool TDispatcher::GameVisible() const {
  return Services.GameScreenVisible && Services.GameScreenVisible();
}

void TDispatcher::Log(const std::string& line) const {
  if (Services.Log) {
    Services.Log(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

// Counts the drop and logs the kind, the kind dispatched before it and the payload bytes, at most
// 256 of them by HexDump's default limit.
void TDispatcher::ReportMalformed(ServerMessage& message) {
  ++MalformedCount;
  // Server messages carry no passwords, so their bytes may be shown.
  const std::vector<uint8_t> bytes = message.Payload->ReadAll();
  Log("dropped a malformed message of kind " + std::to_string(message.Type) + " (previous kind " +
      std::to_string(PreviousKind) + "), " + std::to_string(bytes.size()) +
      " bytes: " + HexDump(bytes));
}

// Example: kind 43 lies in the game range 41..43 and is built, so it is read only while the game
// screen shows. Kind 5 is built but gated to a reply handler, and kind 12 is not built, so both
// pass with no reader and no log. Kinds above 121 never index the table.
void TDispatcher::Dispatch(ServerMessage& message) {
  const uint8_t kind = message.Type;
  const auto& table = KindTable();
  // Stays true for every kind not read here, so only a reader's own false leads to a malformed
  // report.
  bool fits = true;
  if (kind <= kLastServerKind && table[kind].Built &&
      (table[kind].Gate == KindGate::kAlways ||
       (table[kind].Gate == KindGate::kGame && GameVisible()))) {
    switch (kind) {
      case 1:
        fits = LostConnection();
        break;
      case 2:
        fits = HelloReply(message);
        break;
      case 3:
        fits = LoginRefused(message);
        break;
      case 4:
        fits = LoginAccepted(message);
        break;
      case 10:
        // The version refusal goes to its own handler and is never reported as malformed.
        HandleVersionRefusal(*Services.Connection, message);
        break;
      case 17:
        fits = PrivateMessage(message);
        break;
      case 18:
        fits = ChannelMessage(message);
        break;
      case 24:
        // Kind 24 is the server's ping; it is answered at once with an empty client ping answer.
        Services.Connection->SendMessage(kClientPingAnswer, nullptr);
        break;
      case 25:
        fits = PingAnswer();
        break;
      case 33:
        fits = PrivateMessageFailed(message);
        break;
      case 43:
        fits = Music(message);
        break;
      case 50:
        fits = Sound(message);
        break;
      case 73:
        fits = FriendOnline(message);
        break;
      case 85:
        fits = NewMail(message);
        break;
      case 95:
        fits = MachineIdentity(message);
        break;
      case 104:
        fits = ServerText(message);
        break;
      case 105:
        fits = Warning(message);
        break;
      case 111:
        fits = AreaEntered(message);
        break;
      case 113:
        fits = TileOverlay(message);
        break;
      case 116:
        fits = NpcIdWidth(message);
        break;
      case 121:
        fits = ScreenTint(message);
        break;
      default:
        break;
    }
  }
  if (!fits) ReportMalformed(message);
  // Recorded for every message, ignored and dropped ones included, so the next malformed report
  // can name it.
  PreviousKind = kind;
}

void TDispatcher::BreakConnection() {
  // The notice of this disconnect would go with the rest of the batch; it comes next pass.
  Services.Connection->Disconnect(false);
  // Set only here and cleared only by TakeNoticeForNextPass.
  NoticeNextPass = true;
}

// Read-and-clear, so a deferred notice is handed out once even when asked for twice.
bool TDispatcher::TakeNoticeForNextPass() {
  const bool pending = NoticeNextPass;
  NoticeNextPass = false;
  return pending;
}

bool TDispatcher::LostConnection() {
  // Copied now, so the button's callback uses the start screens present when the notice opened,
  // and does nothing else when there were none.
  StartScreens* screens = Services.Screens;
  ShowNotice("The connection with the game server\nhas been lost.", "Lost connection",
             [screens](ZO_Button*) {
               if (screens != nullptr) screens->ShowStartScreen();
             });
  return true;
}

bool TDispatcher::HelloReply(ServerMessage& message) {
  TBitStream& p = *message.Payload;
  if (p.Length() - p.Position() < 4) {
    // Without the seed the two ends cannot agree on the keystream: the connection is over.
    Services.Connection->PendingConnectAction = kConnectForNothing;
    BreakConnection();
    return false;
  }
  // Without start screens the reply is handled with default-constructed actions.
  StartScreenActions actions;
  if (Services.Screens != nullptr) actions = Services.Screens->HelloActions();
  HandleHelloReply(*Services.Connection, message, actions);
  return true;
}

bool TDispatcher::LoginRefused(ServerMessage& message) {
  // The 4-bit refusal code is passed on unchanged; a payload too short for it is dropped before
  // the screens see anything.
  const uint32_t code = message.Payload->ReadBits(4);
  if (message.Payload->Exhausted()) return false;
  if (Services.Screens != nullptr) Services.Screens->OnLoginRefused(code);
  return true;
}

bool TDispatcher::LoginAccepted(ServerMessage& message) {
  // Without start screens the character list is not read at all and the message counts as fitting.
  // A list that cannot be read breaks the connection and is also logged.
  if (Services.Screens == nullptr) return true;
  if (Services.Screens->ReadCharacterList(*message.Payload)) {
    Services.Screens->ShowCharacterScreen();
    Toolkit().PlaySound(kSoundLoggedIn);
    return true;
  }
  // The server counts the account as logged in, the client cannot show it: start again.
  BreakConnection();
  return false;
}

bool TDispatcher::PingAnswer() {
  // With no tick source the time reads as 0. Unsigned subtraction keeps the difference right
  // across a wrap of the 32-bit count: sent at 4294967290 and answered at 10 gives 16 ms.
  const uint32_t now = Services.TickCount ? Services.TickCount() : 0;
  ShowInformation(
      "[Information] Your ping to the server is " + std::to_string(now - PingSentAt) + " ms",
      kInformationLifetimePasses);
  return true;
}

bool TDispatcher::Music(ServerMessage& message) {
  TBitStream& p = *message.Payload;
  // Both fields are read before the check, so a short payload changes nothing.
  const uint32_t set = p.ReadBits(8);
  const uint32_t number = p.ReadBits(8);
  if (p.Exhausted()) return false;
  // Without a music player the fields are still checked, but nothing plays.
  if (!Services.PlayMusic) return true;
  // Number 0 stops the music. Sets 0, 1 and 2 pick a name prefix and any other set leaves it
  // empty, so set 1 number 7 asks for a name like jbox007.mid and set 5 number 7 for one like
  // 007.mid.
  if (number == 0) {
    Services.PlayMusic("");
    return true;
  }
  static const char* const kSets[3] = {"mfx", "jbox", "oth"};
  const std::string name = set < 3 ? kSets[set] : "";
  Services.PlayMusic(name + ZeroPad(number, 3) + ".mid");
  return true;
}

bool TDispatcher::Sound(ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const uint32_t set = p.ReadBits(2);
  const uint32_t number = p.ReadBits(8);
  if (p.Exhausted()) return false;
  // Only sounds of set 0 are played; sets 1 to 3 are read, count as fitting and are ignored.
  if (set == 0) Toolkit().PlaySound(static_cast<int32_t>(number));
  return true;
}

bool TDispatcher::FriendOnline(ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const bool online = p.ReadBool();
  const std::string name = ReadName(p);
  if (p.Exhausted()) return false;
  // The flag picks the text and colour; only a friend coming online plays a sound.
  if (online) {
    new ZO_GlobalNotification(name + " logged in", kFriendOnlineColour, 510);
    Toolkit().PlaySound(kSoundFriendOnline);
  } else {
    new ZO_GlobalNotification(name + " logged off", kFriendOfflineColour, 510);
  }
  return true;
}

bool TDispatcher::NewMail(ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const uint32_t count = p.ReadEscaped(4, 8, 16);
  if (p.Exhausted()) return false;
  // A count of exactly 1 takes the singular text; any other count, 0 included, takes the plural.
  new ZO_GlobalNotification(count == 1 ? std::string("You have one new message")
                                       : "You have " + std::to_string(count) + " new messages",
                            kMailColour, 480);
  Toolkit().PlaySound(kSoundNewMail);
  return true;
}

bool TDispatcher::MachineIdentity(ServerMessage& message) {
  const uint32_t identity = message.Payload->ReadBits(32);
  if (message.Payload->Exhausted()) return false;
  if (Services.StoreIdentity) Services.StoreIdentity(identity);
  return true;
}

bool TDispatcher::ServerText(ServerMessage& message) {
  TBitStream& p = *message.Payload;
  // Every field this kind needs is read before the exhaustion check, so a truncated message shows
  // nothing. Kinds 4 to 15 read only the text and are then ignored.
  const uint32_t kind = p.ReadBits(4);
  const std::string text = ReadStr(p, 10);
  std::string title;
  uint32_t colour = 0, x = 0;
  if (kind == 1) title = ReadStr(p, 10);
  if (kind == 2 || kind == 3) {
    const uint32_t red = p.ReadBits(8), green = p.ReadBits(8), blue = p.ReadBits(8);
    // Red lands in the low byte: red 255, green 128 and blue 0 give 0x0080FF.
    colour = red | green << 8 | blue << 16;
    x = p.ReadBits(10);
  }
  if (p.Exhausted()) return false;
  switch (kind) {
    case 0:
      ShowInformation(text, kInformationLifetimePasses);
      break;
    case 1:
      ShowNotice(text, title);
      break;
    case 2:
      new ZO_GlobalNotification(text, colour, static_cast<int32_t>(x));
      break;
    case 3:
      new ZO_PrivateNotification(text, colour, static_cast<int32_t>(x));
      break;
    default:
      break;
  }
  return true;
}

bool TDispatcher::Warning(ServerMessage& message) {
  const uint32_t code = message.Payload->ReadBits(8);
  if (message.Payload->Exhausted()) return false;
  static const char* const kWarnings[6] = {
      "[Warning] You're muted",
      "[Warning] Please wait before you attempt to trade again",
      "[Warning] Please wait before you attempt another party request",
      "[Warning] You are not allowed to talk on the guild channel",
      "[Warning] There is no map for this area",
      "[Warning] You do not have any pets.",
  };
  // Codes 6 to 255 fit but show nothing.
  if (code < 6) ShowInformation(kWarnings[code], kInformationLifetimePasses);
  return true;
}

bool TDispatcher::AreaEntered(ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const bool entered = p.ReadBool();
  const std::string name = ReadStr(p, 7);
  if (p.Exhausted()) return false;
  ZO_ChatWindow* chat = Services.Chat ? Services.Chat() : nullptr;
  // Entering puts "You entered" before the name; otherwise the name stands alone. Without a chat
  // window the line is not shown.
  if (chat != nullptr) chat->AddStatusLine(entered ? "You entered " + name : name, kAreaLineKind);
  return true;
}

bool TDispatcher::TileOverlay(ServerMessage& message) {
  const bool on = message.Payload->ReadBool();
  if (message.Payload->Exhausted()) return false;
  // Sets the flag the game view reads, then asks for a redraw.
  Effects.DebugOverlay = on;
  RequestRedraw();
  return true;
}

bool TDispatcher::NpcIdWidth(ServerMessage& message) {
  // The 5-bit field allows widths 0 to 31; a width of 0 keeps ReadNpcId refusing NPC ids.
  const uint32_t width = message.Payload->ReadBits(5);
  if (message.Payload->Exhausted()) return false;
  Widths.CurrentNPCIDBits = static_cast<int32_t>(width);
  return true;
}

bool TDispatcher::ScreenTint(ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const bool night = p.ReadBool();
  const bool shift = p.ReadBool();
  int32_t offsets[3] = {0, 0, 0};
  if (shift) {
    // Each 9-bit value 0..511 becomes an offset of -255..256, e.g. 255 gives 0 and 0 gives -255.
    for (int32_t& offset : offsets) offset = static_cast<int32_t>(p.ReadBits(9)) - 255;
  }
  if (p.Exhausted()) return false;
  Effects.NightShade = night;
  Effects.ColourShift = shift;
  // Without a shift the earlier Red, Green and Blue stay as they were; only the flag turns them
  // off.
  if (shift) {
    Effects.Red = offsets[0];
    Effects.Green = offsets[1];
    Effects.Blue = offsets[2];
  }
  RequestRedraw();
  return true;
}
