#pragma once

// The thirteen equipment lists, one per equipment class: item 52 (none) at position 0, then
// every item type of the class in ascending order. The wire carries positions in these
// lists, each with the width its list needs.

#include <cstdint>
#include <span>

#include "library/bit_stream.h"

inline constexpr int32_t kEquipmentListCount = 13;
inline constexpr int32_t kNoItemType = 52;
inline constexpr uint8_t kNotWearable = 255;

// An empty span for a class outside 0..12.
std::span<const int32_t> EquipmentList(int32_t list);
// BitsFor(length - 1).
int32_t EquipmentPositionBits(int32_t list);
// The item type at a position; a position past the list's end reads as item 52.
int32_t EquipmentItemAt(int32_t list, uint32_t position);
// The class (the list holding the item type), or kNotWearable.
uint8_t EquipmentClassOf(int32_t item_type);
// The item type's position in its list, or 0 when no list holds it.
uint32_t EquipmentPositionOf(int32_t item_type);

// A position field of `list`, turned into an item type.
int32_t ReadEquipmentItem(TBitStream& stream, int32_t list);
// Writes the item type's position in `list`; an item type that list does not hold is
// written as position 0 (none).
void WriteEquipmentItem(TBitStream& stream, int32_t list, int32_t item_type);
