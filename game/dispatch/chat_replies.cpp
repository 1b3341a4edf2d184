// Chat from the server: private messages, channel messages and undelivered private messages.

#include <cctype>

#include "game/dispatch/dispatcher.h"
#include "protocol/field_codecs.h"
#include "protocol/messages.h"
#include "ui/chat_log.h"
#include "ui/chat_window.h"
#include "ui/labels.h"
#include "ui/toolkit.h"

namespace {

// Line kinds handed to AddLine; each channel below picks one.
enum : int32_t {
  kGlobalLine = 2,
  kGuildLine = 3,
  kServerLine = 4,
  kBubbleAnnouncementLine = 6,
  kPrivateLine = 13,
  kPrivateFailedLine = 14,
  kGroupLine = 15,
  kAnnouncementLine = 16,
};

// Sound numbers for PlaySound. Channel 1 and the undelivered-message notices play none.
enum : int32_t {
  kSoundPrivate = 9,
  kSoundGroup = 18,
  kSoundGuild = 29,
  kSoundServer = 5,
  kSoundBubbleAnnouncement = 14,
};

// Compares names ignoring ASCII case, and a length mismatch fails at once. Each char is cast to
// unsigned char before tolower, which is undefined for negative values. "Rat" and "rAT" match;
// "Rat" and "Rats" do not.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A null list falls back to the local list, so the line is still shown somewhere.
void Add(ZO_ChatWindow& chat, ZO_ChatList* list, const std::string& name, const std::string& text,
         int32_t kind) {
  chat.AddLine(list != nullptr ? list : chat.Local(), name, text, kind);
}

void LogChat(int32_t channel, const std::string& name, const std::string& text) {
  WriteChatLog(Toolkit().ChatLog(), channel, name, text);
}

}  // namespace

namespace replies {

// Sender and text are both read before Exhausted is checked, so a payload cut short anywhere
// returns false. With no chat window the message is dropped but still counts as handled.
bool PrivateMessage(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const std::string sender = ReadName(p);
  const std::string text = ReadHuff(p);
  if (p.Exhausted()) return false;
  ZO_ChatWindow* chat = d.Game.Chat;
  if (chat == nullptr) return true;
  Add(*chat, chat->OpenPrivateChat(sender), sender, text, kPrivateLine);
  LogChat(kLogWhisper, sender, text);
  Toolkit().PlaySound(kSoundPrivate);
  return true;
}

// The 3-bit channel chooses the lists, the log channel and the sound. Values 0 and 7 read fine but
// add nothing.
bool ChannelMessage(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const uint32_t channel = p.ReadBits(3);
  const std::string sender = ReadName(p);
  const std::string text = ReadHuff(p);
  if (p.Exhausted()) return false;
  ZO_ChatWindow* chat = d.Game.Chat;
  if (chat == nullptr) return true;
  ZO_Toolkit& toolkit = Toolkit();
  // Puts one line into the local, global and system lists, as announcements need.
  auto everywhere = [&](const std::string& name, int32_t kind) {
    Add(*chat, chat->Local(), name, text, kind);
    Add(*chat, chat->Lists[ZO_ChatWindow::kGlobal], name, text, kind);
    Add(*chat, chat->System(), name, text, kind);
  };
  switch (channel) {
    case 1:
      Add(*chat, chat->Lists[ZO_ChatWindow::kGlobal], sender, text, kGlobalLine);
      LogChat(kLogGlobal, sender, text);
      break;
    case 2:
      Add(*chat, chat->Lists[ZO_ChatWindow::kGuild], sender, text, kGuildLine);
      LogChat(kLogGuild, sender, text);
      toolkit.PlaySound(kSoundGuild);
      break;
    case 3:
      Add(*chat, chat->Local(), sender, text, kGroupLine);
      LogChat(kLogGroup, sender, text);
      toolkit.PlaySound(kSoundGroup);
      break;
    case 4:
      everywhere(sender, kAnnouncementLine);
      LogChat(kLogAnnouncement, sender, text);
      toolkit.PlaySound(kSoundServer);
      break;
    case 5:
      Add(*chat, chat->System(), "", text, kServerLine);
      LogChat(kLogSystem, "", text);
      toolkit.PlaySound(kSoundServer);
      break;
    case 6:
      // The bubble over the player comes with the world's objects.
      everywhere(sender, kBubbleAnnouncementLine);
      LogChat(kLogAnnouncement, sender, text);
      toolkit.PlaySound(kSoundBubbleAnnouncement);
      break;
    default:
      break;  // 0 and 7 carry nothing
  }
  return true;
}

// Code 0 goes to the status line and closes the first visible private tab whose caption matches
// the partner, ignoring case. Narrow tabs are searched before wide ones. Codes 1 to 3 add the
// reason to the partner's private chat instead.
bool PrivateMessageFailed(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const std::string partner = ReadStr(p, 4);
  const uint32_t code = p.ReadBits(4);
  if (p.Exhausted()) return false;
  ZO_ChatWindow* chat = d.Game.Chat;
  // Four bits can carry up to 15, but only 0 to 3 have a reason. Higher codes are dropped here,
  // before they could index past kReasons.
  if (chat == nullptr || code > 3) return true;
  static const char* const kReasons[4] = {
      " could not be found.",
      " has deactivated private messages.",
      " cannot receive private messages.",
      " ignores you.",
  };
  // For partner "Rat" and code 3 the line reads "Rat ignores you."
  const std::string text = partner + kReasons[code];
  if (code == 0) {
    chat->AddStatusLine(text, kPrivateFailedLine);
    for (ZO_ChatTab* tab : chat->NarrowTabs) {
      if (tab != nullptr && tab->Visible && tab->Caption != nullptr &&
          SameName(tab->Caption->Text, partner)) {
        chat->ClosePrivateChat(tab->List);
        return true;
      }
    }
    for (ZO_ChatTab* tab : chat->WideTabs) {
      if (tab != nullptr && tab->Visible && tab->Caption != nullptr &&
          SameName(tab->Caption->Text, partner)) {
        chat->ClosePrivateChat(tab->List);
        return true;
      }
    }
    return true;
  }
  Add(*chat, chat->OpenPrivateChat(partner), "", text, kPrivateFailedLine);
  return true;
}

}  // namespace replies
