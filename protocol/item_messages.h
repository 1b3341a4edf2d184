#pragma once

// The inventory on the wire: drop, move and junk requests (client kinds 10, 11, 13) and the
// server's item replies: items dropped, picked up, junked, added and removed (19, 20, 21, 41,
// 42), the refusals of drop and pick-up (22, 23), equipping and taking off and their refusals
// (34 to 37), someone's drop (74) and the character information of the paperdoll (51).
// Readers are pure: none when the payload ends early; values are checked by their users.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "library/bit_stream.h"
#include "protocol/field_codecs.h"

inline constexpr int32_t kItemAmountBits = 24;
inline constexpr int32_t kInventoryPlaceBits = 6;
inline constexpr int32_t kDropPositionBits = 10;
inline constexpr int32_t kCharacterInfoTexts = 7;
inline constexpr int32_t kCharacterInfoSlots = 15;

// Pick-up refusal code 1: the item is someone else's.
inline constexpr uint8_t kPickUpProtected = 1;

// Client kind 10: drop items on a tile.
struct DropRequest {
  uint16_t Map = 0, X = 0, Y = 0;  // 10 bits each
  uint16_t Type = 0;
  uint32_t Amount = 0;  // 24 bits
};
// Client kind 11: the stack's new place, 1..56.
struct MoveItemRequest {
  uint16_t Type = 0;
  uint8_t Place = 0;
};
// Client kind 13, and server kinds 19, 20, 21, 41 and 42: an item type and an amount.
struct ItemAmount {
  uint16_t Type = 0;
  uint32_t Amount = 0;  // 24 bits
};
// Server kind 23.
struct PickUpRefusal {
  uint8_t Code = 0;     // 3 bits
  uint32_t Owner1 = 0;  // code 1: the owner as an OID1, 0 for none
};
// Server kinds 34 and 35.
struct EquipmentChange {
  uint16_t Type = 0;
  uint8_t Slot = 0;              // 4 bits
  bool BackToInventory = false;  // kind 35 only
};
// Server kind 74.
struct DropNotice {
  uint16_t Type = 0;
  uint32_t Amount = 0;
  bool ByNpc = false;
  bool Sound = false;
  bool OwnDrop = false;
};
// Server kind 51: a character's name, gender, seven text lines and the item type of each
// paperdoll slot (the empty item for none).
struct CharacterInfo {
  std::string Name;
  uint8_t Gender = 1;
  std::array<std::string, kCharacterInfoTexts> Texts;
  std::array<int32_t, kCharacterInfoSlots> Slots{};
};

std::optional<DropRequest> ReadDropRequest(TBitStream& payload);
std::optional<MoveItemRequest> ReadMoveItemRequest(TBitStream& payload);
std::optional<ItemAmount> ReadJunkRequest(TBitStream& payload);

std::optional<ItemAmount> ReadItemAmount(TBitStream& payload);
std::optional<uint8_t> ReadDropRefusal(TBitStream& payload);
std::optional<PickUpRefusal> ReadPickUpRefusal(TBitStream& payload, const ProtocolWidths& widths);
std::optional<EquipmentChange> ReadEquipped(TBitStream& payload);
std::optional<EquipmentChange> ReadUnequipped(TBitStream& payload);
// Kinds 36 and 37.
std::optional<uint8_t> ReadEquipmentRefusal(TBitStream& payload);
std::optional<DropNotice> ReadDropNotice(TBitStream& payload);
std::optional<CharacterInfo> ReadCharacterInfo(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> DropRequestPayload(const DropRequest& request);
std::unique_ptr<TBitStream> MoveItemRequestPayload(const MoveItemRequest& request);
std::unique_ptr<TBitStream> JunkRequestPayload(const ItemAmount& request);

std::unique_ptr<TBitStream> ItemAmountPayload(const ItemAmount& items);
std::unique_ptr<TBitStream> DropRefusalPayload(uint8_t code);
std::unique_ptr<TBitStream> PickUpRefusalPayload(const PickUpRefusal& refusal,
                                                 const ProtocolWidths& widths);
std::unique_ptr<TBitStream> EquippedPayload(const EquipmentChange& change);
std::unique_ptr<TBitStream> UnequippedPayload(const EquipmentChange& change);
std::unique_ptr<TBitStream> EquipmentRefusalPayload(uint8_t code);
std::unique_ptr<TBitStream> DropNoticePayload(const DropNotice& notice);
// Slots holding item types their equipment list lacks are written as empty.
std::unique_ptr<TBitStream> CharacterInfoPayload(const CharacterInfo& info);
