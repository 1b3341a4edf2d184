#pragma once

// Using and wearing items: use (client kind 25), equip (21) and take off (20). Readers are
// pure: none when the payload ends early.

#include <cstdint>
#include <memory>
#include <optional>

#include "library/bit_stream.h"
#include "protocol/field_codecs.h"

inline constexpr int32_t kPaperdollSlotBits = 4;

struct WearRequest {
  uint16_t Type = 0;
  uint8_t Slot = 0;  // paperdoll slot
};

std::optional<uint16_t> ReadUseItemRequest(TBitStream& payload);
// Equip and take off carry the same fields.
std::optional<WearRequest> ReadWearRequest(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> UseItemRequestPayload(uint16_t type);
std::unique_ptr<TBitStream> WearRequestPayload(const WearRequest& request);
