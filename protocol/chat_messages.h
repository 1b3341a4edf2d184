#pragma once

// Chat on the wire: the player's chat line (client kind 9) and the texts the server passes on
// (private messages, channel messages, undelivered private messages). Readers are pure: none
// when the payload ends early.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "library/bit_stream.h"

// A chat line holds 1..128 characters on the wire (a 7-bit length minus one).
inline constexpr size_t kMaxChatRequestLength = 128;

// Server kind 17.
struct PrivateMessage {
  std::string Sender;  // a name
  std::string Text;    // at most 255 characters
};
// Server kind 18.
struct ChannelMessage {
  uint8_t Channel = 0;  // 3 bits: 1 global, 2 guild, 3 group, 4 announcement, 5 server, 6 bubble
  std::string Sender;
  std::string Text;
};
// Server kind 33.
struct UndeliveredMessage {
  std::string Partner;  // Str4
  uint8_t Code = 0;     // 0 not found, 1 deactivated, 2 cannot receive, 3 ignores you
};

std::optional<std::string> ReadChatRequest(TBitStream& payload);
std::optional<PrivateMessage> ReadPrivateMessage(TBitStream& payload);
std::optional<ChannelMessage> ReadChannelMessage(TBitStream& payload);
std::optional<UndeliveredMessage> ReadUndeliveredMessage(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field (an empty or too long
// line, a name the name codec cannot carry).
std::unique_ptr<TBitStream> ChatRequestPayload(const std::string& text);
std::unique_ptr<TBitStream> PrivateMessagePayload(const PrivateMessage& message);
std::unique_ptr<TBitStream> ChannelMessagePayload(const ChannelMessage& message);
std::unique_ptr<TBitStream> UndeliveredMessagePayload(const UndeliveredMessage& message);
