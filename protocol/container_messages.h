#pragma once

// The locker and the chests on the wire: the locker's contents and changes (server kinds 70,
// 72), a chest's contents, closing and refusals (71, 76, 77, 78), and the requests that store
// and take stacks (client kinds 46, 48, 49). Readers are pure: none when the payload ends
// early; values are checked by their users.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "library/bit_stream.h"
#include "protocol/shop_messages.h"

inline constexpr int32_t kContainerIdBits = 16;
inline constexpr int32_t kChestCountBits = 4;
inline constexpr int32_t kChestRows = 5;
inline constexpr int32_t kLockerCountBits = 8;
inline constexpr int32_t kLockerCapacityBits = 8;

// Server kind 70.
struct LockerContents {
  uint8_t Capacity = 0;
  std::vector<StoredStack> Stacks;  // amounts Esc(7, 16, 31)
};
// Server kinds 71 and 76.
struct ChestContents {
  uint16_t Container = 0;
  std::vector<StoredStack> Stacks;  // fewer than 16; amounts Esc(6, 16, 31)
};
// The detail of server kind 72 with code 0: a stack added, or the entry at a position removed.
struct LockerChange {
  bool Add = false;
  StoredStack Stack;     // Add
  uint8_t Position = 0;  // !Add; 0 is the first entry
};
// Client kind 46: store a stack, or retrieve the entry at a position.
struct LockerTransfer {
  bool Store = false;
  StoredStack Stack;      // Store; amount Esc(7, 16, 31)
  uint32_t Position = 0;  // !Store; Esc(7, 8)
};
// Client kind 49: store a stack in the chest, or take the stack of a row.
struct ChestTransfer {
  bool Store = false;
  uint16_t Container = 0;
  uint8_t Row = 0;    // !Store; 4 bits
  StoredStack Stack;  // Store; amount Esc(7, 16, 31)
};

std::optional<LockerContents> ReadLockerContents(TBitStream& payload);
std::optional<ChestContents> ReadChestContents(TBitStream& payload);
// Kinds 72, 78 and 103 style codes: 4 bits.
std::optional<uint8_t> ReadContainerCode(TBitStream& payload);
// Read after a code 0 of kind 72, and only while the locker window is open.
std::optional<LockerChange> ReadLockerChange(TBitStream& payload);
// Server kind 77 and client kind 48: the container number.
std::optional<uint16_t> ReadContainerId(TBitStream& payload);
std::optional<LockerTransfer> ReadLockerTransfer(TBitStream& payload);
std::optional<ChestTransfer> ReadChestTransfer(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> LockerContentsPayload(const LockerContents& contents);
std::unique_ptr<TBitStream> ChestContentsPayload(const ChestContents& contents);
std::unique_ptr<TBitStream> ContainerCodePayload(uint8_t code);
// Kind 72 with code 0 and its detail.
std::unique_ptr<TBitStream> LockerChangePayload(const LockerChange& change);
std::unique_ptr<TBitStream> ContainerIdPayload(uint16_t container);
std::unique_ptr<TBitStream> LockerTransferPayload(const LockerTransfer& transfer);
std::unique_ptr<TBitStream> ChestTransferPayload(const ChestTransfer& transfer);
