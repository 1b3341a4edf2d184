#pragma once

// The dispatcher: every server message, after the controls have seen it, goes by its kind to
// one branch that reads its fields and applies them. Kinds whose effects belong to features
// not built yet are taken and ignored unread. A message whose fields do not fit is dropped and
// logged with its kind, the kind before it and a hex dump of its bytes.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol/field_codecs.h"

struct ServerMessage;
class StartScreens;
class TServerConnection;
class ZO_ChatWindow;

inline constexpr int32_t kLastServerKind = 121;

// Who acts on a kind.
enum class KindGate : uint8_t {
  kNone,     // not a kind of the protocol: ignored
  kAlways,   // acted on in every screen
  kGame,     // only while the game screen is visible; dropped unread otherwise
  kHandler,  // read by the waiting reply handler only
  kWindow,   // read by its feature window only
};

struct KindInfo {
  KindGate Gate = KindGate::kNone;
  bool Built = false;  // false: its feature is not built yet, so the kind is ignored unread
};

// The gate and state of kinds 0..121.
const std::array<KindInfo, kLastServerKind + 1>& KindTable();
// The kinds of the protocol that are taken and ignored until their feature exists.
std::vector<uint8_t> DeferredKinds();

// What the screen tint and tile overlay messages set; the game view reads them.
struct ScreenEffects {
  bool DebugOverlay = false;
  bool NightShade = false;
  bool ColourShift = false;
  int32_t Red = 0, Green = 0, Blue = 0;
};

struct DispatchServices {
  TServerConnection* Connection = nullptr;
  StartScreens* Screens = nullptr;
  std::function<bool()> GameScreenVisible;
  // The chat panel of the game screen; none while there is none.
  std::function<ZO_ChatWindow*()> Chat;
  // A file of the music folder ("jbox007.mid"); an empty name stops the music.
  std::function<void(const std::string&)> PlayMusic;
  // Keeps a machine identity the server handed out.
  std::function<void(uint32_t)> StoreIdentity;
  // The 32-bit millisecond tick count.
  std::function<uint32_t()> TickCount;
  // One log line; defaults to standard error.
  std::function<void(const std::string&)> Log;
};

// "00 1f a0" for the bytes, at most `limit` of them, then " ..." when there were more.
std::string HexDump(const std::vector<uint8_t>& bytes, size_t limit = 256);

class TDispatcher {
 public:
  explicit TDispatcher(DispatchServices services);

  // One message of the pass's batch, after every control saw it.
  void Dispatch(ServerMessage& message);
  // Logs a message whose fields do not fit: kind, the kind before it, its bytes.
  void ReportMalformed(ServerMessage& message);
  // Ends a connection the server broke. Its lost-connection notice is due in the next pass
  // (this pass's batch is dropped): the router takes it with TakeNoticeForNextPass.
  void BreakConnection();
  bool TakeNoticeForNextPass();

  DispatchServices Services;
  ProtocolWidths Widths;
  ScreenEffects Effects;
  uint32_t PingSentAt = 0;  // when the player's ping left (chat command)
  uint8_t PreviousKind = 0;
  uint32_t MalformedCount = 0;

 private:
  bool NoticeNextPass = false;
  bool GameVisible() const;
  void Log(const std::string& line) const;
  // Each returns false when the message's fields did not fit (it is then logged).
  bool LostConnection();
  bool HelloReply(ServerMessage& message);
  bool LoginRefused(ServerMessage& message);
  bool LoginAccepted(ServerMessage& message);
  bool PingAnswer();
  bool PrivateMessage(ServerMessage& message);
  bool ChannelMessage(ServerMessage& message);
  bool PrivateMessageFailed(ServerMessage& message);
  bool Music(ServerMessage& message);
  bool Sound(ServerMessage& message);
  bool FriendOnline(ServerMessage& message);
  bool NewMail(ServerMessage& message);
  bool MachineIdentity(ServerMessage& message);
  bool ServerText(ServerMessage& message);
  bool Warning(ServerMessage& message);
  bool AreaEntered(ServerMessage& message);
  bool TileOverlay(ServerMessage& message);
  bool NpcIdWidth(ServerMessage& message);
  bool ScreenTint(ServerMessage& message);
};
