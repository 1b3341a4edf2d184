#pragma once

// Recorded sessions: what a client received and sent, with the input and the clock that made
// it send, each stamped with its main-loop pass, so that the session can be played back and
// the client's answers checked. A small versioned binary file; reading it is bounded and
// checked throughout, as it may come from anywhere.
//
//   "MVSESSION" 1 (16-bit version), the header, then records until the end of the file.
//   Numbers are little-endian. A record: its event (8 bits), its pass (32 bits), its fields.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/settings.h"

inline constexpr uint16_t kSessionVersion = 1;
inline constexpr size_t kMaxSessionBytes = 16u << 20;
inline constexpr size_t kMaxSessionRecords = 1u << 20;
inline constexpr int32_t kMaxSessionPass = 40 * 60 * 60 * 24;  // a day of passes
inline constexpr size_t kMaxSessionAdapters = 16;
inline constexpr size_t kMaxSessionText = 64;

// What the client takes from its machine, so that its messages come out the same again.
struct SessionHeader {
  uint32_t RandomSeed = 0;
  uint32_t MachineIdentity = 0;
  int32_t UtcSeconds = 0;  // when the recording began, and the clock then
  uint64_t ClockMs = 0;
  Settings Config;
  std::vector<std::array<uint8_t, 6>> Adapters;
};

enum class SessionEvent : uint8_t {
  kClock = 1,     // the clock at the start of the pass, when not 25 ms after the last one
  kConnect = 2,   // a connection attempt; Code 1 when it opened
  kReceived = 3,  // a frame cut from the stream: Code its kind, Bytes its payload
  kClosed = 4,    // the server closed the stream (or broke it)
  kSent = 5,      // a frame handed to the stream: Code its kind, Bytes its payload
  kKeyDown = 6,   // Code the virtual key
  kKeyUp = 7,
  kText = 8,       // Bytes in Windows-1252, Code the key that typed them
  kMouseDown = 9,  // Code the button, X and Y in frame-buffer pixels
  kMouseUp = 10,
  kMouseMove = 11,
  kDraw = 12,  // the pass drew the frame (what is drawn decides what the mouse points at)
};

struct SessionRecord {
  SessionEvent Event = SessionEvent::kClock;
  int32_t Pass = 0;
  uint64_t ClockMs = 0;
  uint8_t Code = 0;
  int16_t X = 0;
  int16_t Y = 0;
  std::vector<uint8_t> Bytes{};

  bool operator==(const SessionRecord&) const = default;
};

struct Session {
  SessionHeader Header;
  std::vector<SessionRecord> Records;  // passes never go backwards
};

// The file's beginning: signature, version and header.
std::string EncodeSessionHeader(const SessionHeader& header);
// One record as it follows the header.
std::string EncodeSessionRecord(const SessionRecord& record);

// Reads a whole file; none, with `error` saying what and where, for anything malformed: a
// wrong signature or version, a field past the end, a limit exceeded, an unknown event,
// passes going backwards.
std::optional<Session> DecodeSession(std::string_view bytes, std::string& error);
