#pragma once

// Pets: the list a player's pets arrive in (server kind 117), the rename question and its
// verdicts (server kind 108), and the requests to summon or dismiss a pet (client kind 77) and
// to rename one (client kind 70). Readers are pure: none when the payload ends early.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/bit_stream.h"
#include "protocol/character_services.h"

inline constexpr int32_t kPetNameWidth = 5;  // Str5
inline constexpr int32_t kPetCodeBits = 4;
inline constexpr uint32_t kPetPercentMax = 127;  // 7 bits

struct PetInfo {
  uint8_t NpcType = 0;
  std::string Name;
  uint8_t Level = 0;
  uint8_t Percent = 0;
  bool Active = false;  // not on the wire: the list's flag marks its first pet

  bool operator==(const PetInfo&) const = default;
};

// Kind 117. Only the first pet may be active; its flag is what the wire carries.
std::optional<std::vector<PetInfo>> ReadPetList(TBitStream& payload);
std::unique_ptr<TBitStream> PetListPayload(const std::vector<PetInfo>& pets);

struct SummonPetRequest {
  bool Dismiss = false;
  std::string Name;

  bool operator==(const SummonPetRequest&) const = default;
};
std::optional<SummonPetRequest> ReadSummonPet(TBitStream& payload);
std::unique_ptr<TBitStream> SummonPetPayload(const SummonPetRequest& request);

// Kind 70: code 0, the new name.
std::optional<std::string> ReadRenamePet(TBitStream& payload);
std::unique_ptr<TBitStream> RenamePetPayload(std::string_view name);
