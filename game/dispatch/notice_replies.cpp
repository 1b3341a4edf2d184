// Notices from the server: friends logging in or off, new mail, server texts and warnings,
// areas entered. Boxes and notifications count against the dispatcher's caps.

#include "game/dispatch/dispatcher.h"
#include "protocol/field_codecs.h"
#include "protocol/messages.h"
#include "ui/chat_window.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"
#include "ui/toolkit.h"

namespace {

constexpr int32_t kSoundFriendOnline = 76;
constexpr int32_t kSoundNewMail = 57;
constexpr uint32_t kFriendOnlineColour = 0xFFD2A0;
constexpr uint32_t kFriendOfflineColour = 0xB4D2FF;
constexpr uint32_t kMailColour = 0xFFB4C8;
constexpr int32_t kFriendNoticeX = 510;
constexpr int32_t kMailNoticeX = 480;
constexpr int32_t kAreaLineKind = 18;

}  // namespace

namespace replies {

// The flag and the name are both read before the exhaustion check, so a short payload drops the
// message. When MayOpen refuses, the message is read but shows nothing. Only logging in plays a
// sound.
bool FriendOnline(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const bool online = p.ReadBool();
  const std::string name = ReadName(p);
  if (p.Exhausted()) return false;
  if (!d.MayOpen()) return true;
  if (online) {
    // The new notification's pointer is not stored here.
    new ZO_GlobalNotification(name + " logged in", kFriendOnlineColour, kFriendNoticeX);
    d.Game.Interface.PlaySound(kSoundFriendOnline);
  } else {
    new ZO_GlobalNotification(name + " logged off", kFriendOfflineColour, kFriendNoticeX);
  }
  return true;
}

bool NewMail(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  // The count is read before the exhaustion check. A short payload drops the message before any
  // notice is shown.
  const uint32_t count = p.ReadEscaped(4, 8, 16);
  if (p.Exhausted()) return false;
  if (!d.MayOpen()) return true;
  // For example, a count of 1 gives the singular wording, and a count of 3 gives "You have 3 new
  // messages".
  new ZO_GlobalNotification(count == 1 ? std::string("You have one new message")
                                       : "You have " + std::to_string(count) + " new messages",
                            kMailColour, kMailNoticeX);
  d.Game.Interface.PlaySound(kSoundNewMail);
  return true;
}

// The kind picks the form: 0 goes to the information bar, 1 is a box with a title, 2 is a global
// notification and 3 is a private one. Only kinds 2 and 3 carry colour and position. Everything is
// read before the exhaustion check. Kind 0 ignores MayOpen, and kinds above 3 are read and shown
// nowhere.
bool ServerText(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const uint32_t kind = p.ReadBits(4);
  const std::string text = ReadStr(p, 10);
  std::string title;
  uint32_t colour = 0, x = 0;
  if (kind == 1) title = ReadStr(p, 10);
  if (kind == 2 || kind == 3) {
    const uint32_t red = p.ReadBits(8), green = p.ReadBits(8), blue = p.ReadBits(8);
    // Red is packed lowest. For example, red 0x10, green 0x20 and blue 0x30 give 0x302010.
    colour = red | green << 8 | blue << 16;
    x = p.ReadBits(10);
  }
  if (p.Exhausted()) return false;
  switch (kind) {
    case 0:
      ShowInformation(text);
      break;
    case 1:
      if (d.MayOpen()) ShowNotice(text, title);
      break;
    case 2:
      if (d.MayOpen()) new ZO_GlobalNotification(text, colour, static_cast<int32_t>(x));
      break;
    case 3:
      if (d.MayOpen()) new ZO_PrivateNotification(text, colour, static_cast<int32_t>(x));
      break;
    default:
      break;
  }
  return true;
}

bool Warning(TDispatcher&, ServerMessage& message) {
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
  // Codes 6 and above are read and ignored.
  if (code < 6) ShowInformation(kWarnings[code]);
  return true;
}

bool AreaEntered(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const bool entered = p.ReadBool();
  const std::string name = ReadStr(p, 7);
  if (p.Exhausted()) return false;
  if (d.Game.Chat != nullptr) {
    // Entering adds the "You entered" prefix. Otherwise the name is shown exactly as sent.
    d.Game.Chat->AddStatusLine(entered ? "You entered " + name : name, kAreaLineKind);
  }
  return true;
}

}  // namespace replies
