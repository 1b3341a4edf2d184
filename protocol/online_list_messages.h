#pragma once

// The online list on the wire (server kind 65): every player in the game with two view flags,
// an icon, the name, an optional guild tag and info text, and a standing. The reader is pure:
// none when the payload ends early.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/bit_stream.h"

inline constexpr size_t kMaxOnlineInfoLength = 31;  // Str5

struct OnlineListEntry {
  bool FlagA = false;
  bool FlagB = false;
  uint8_t Icon = 0;  // U3
  std::string Name;
  std::string GuildTag;  // empty: none
  std::string Info;      // Str5; empty: none
  uint8_t Standing = 0;  // U3
};

std::optional<std::vector<OnlineListEntry>> ReadOnlineList(TBitStream& payload);
// Padded, ready to queue; none when an entry does not fit its fields or there are more than
// a U16 counts.
std::unique_ptr<TBitStream> OnlineListPayload(const std::vector<OnlineListEntry>& entries);
