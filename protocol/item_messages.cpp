/*
 * Reads and writes the bit payloads of the inventory and equipment messages. Readers take fields
 * in wire order and pass the result through IfComplete. Writers check each value against its width
 * before writing and return a padded stream, and CodePayload serves the messages that are one
 * code. The character information is the largest: a name, a gender bit, seven strings with their
 * own length widths, and fifteen equipment items whose order and lists come from kInfoSlots, the
 * gender choosing the first one's list. Reader and writer share these tables, so any change to
 * them affects both sides alike.
 */
#include "protocol/item_messages.h"

#include "protocol/equipment_lists.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kCodeBits = 4;
constexpr int32_t kDropRefusalBits = 8;
constexpr int32_t kPickUpRefusalBits = 3;
constexpr int32_t kSlotBits = 4;
constexpr int32_t kNoticeAmountBits = 31;
// Length widths of the seven text lines in wire order; the writer refuses a line of 2^width bytes
// or more, such as 16 bytes for the third line's width of 4.
constexpr int32_t kInfoTextWidths[kCharacterInfoTexts] = {5, 5, 4, 5, 5, 5, 5};

// The wire order of the character information's equipment: the list of each position and the
// paperdoll slot it fills. The first list depends on the gender.
struct InfoSlot {
  // An equipment list index, or kGenderArmourList to let ListOf choose by gender.
  int32_t List;
  // An index into CharacterInfo::Slots; the table's 15 entries use each slot 0 to 14 exactly once.
  int32_t Slot;
};
constexpr int32_t kGenderArmourList = -1;
// The wire follows this array's order, not slot order: slot 13 comes first and slot 10 last.
constexpr InfoSlot kInfoSlots[kCharacterInfoSlots] = {{kGenderArmourList, 13},
                                                      {9, 6},
                                                      {4, 7},
                                                      {0, 8},
                                                      {1, 9},
                                                      {10, 0},
                                                      {10, 1},
                                                      {11, 2},
                                                      {11, 3},
                                                      {12, 4},
                                                      {12, 5},
                                                      {7, 12},
                                                      {5, 11},
                                                      {6, 14},
                                                      {8, 10}};

int32_t ListOf(const InfoSlot& slot, uint8_t gender) {
  if (slot.List != kGenderArmourList) return slot.List;
  // Gender 1 uses list 2; every other value uses list 3.
  return gender == 1 ? 2 : 3;
}

std::unique_ptr<TBitStream> CodePayload(uint32_t code, int32_t bits) {
  // Refused before a payload exists, so a code too large for its width never goes out truncated.
  if (!FitsBits(code, bits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, bits);
  return Padded(std::move(p));
}

}  // namespace

std::optional<DropRequest> ReadDropRequest(TBitStream& p) {
  DropRequest request;
  request.Map = static_cast<uint16_t>(p.ReadBits(kDropPositionBits));
  request.X = static_cast<uint16_t>(p.ReadBits(kDropPositionBits));
  request.Y = static_cast<uint16_t>(p.ReadBits(kDropPositionBits));
  request.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  request.Amount = p.ReadBits(kItemAmountBits);
  return IfComplete(p, request);
}

std::optional<MoveItemRequest> ReadMoveItemRequest(TBitStream& p) {
  MoveItemRequest request;
  request.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  request.Place = static_cast<uint8_t>(p.ReadBits(kInventoryPlaceBits));
  return IfComplete(p, request);
}

std::optional<ItemAmount> ReadJunkRequest(TBitStream& p) {
  // A junk request has the same layout as ItemAmount.
  return ReadItemAmount(p);
}

std::optional<ItemAmount> ReadItemAmount(TBitStream& p) {
  ItemAmount items;
  items.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  items.Amount = p.ReadBits(kItemAmountBits);
  return IfComplete(p, items);
}

std::optional<uint8_t> ReadDropRefusal(TBitStream& p) {
  return IfComplete(p, static_cast<uint8_t>(p.ReadBits(kDropRefusalBits)));
}

std::optional<PickUpRefusal> ReadPickUpRefusal(TBitStream& p, const ProtocolWidths& widths) {
  PickUpRefusal refusal;
  refusal.Code = static_cast<uint8_t>(p.ReadBits(kPickUpRefusalBits));
  // Only the protected code carries an owner, at the OID1 width of the given widths; for other
  // codes Owner1 stays 0.
  if (refusal.Code == kPickUpProtected) refusal.Owner1 = p.ReadBits(widths.OID1());
  return IfComplete(p, refusal);
}

std::optional<EquipmentChange> ReadEquipped(TBitStream& p) {
  EquipmentChange change;
  change.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  change.Slot = static_cast<uint8_t>(p.ReadBits(kSlotBits));
  return IfComplete(p, change);
}

std::optional<EquipmentChange> ReadUnequipped(TBitStream& p) {
  EquipmentChange change;
  change.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  change.Slot = static_cast<uint8_t>(p.ReadBits(kSlotBits));
  // This extra bit is all that sets kind 35 apart from kind 34.
  change.BackToInventory = p.ReadBits(1) != 0;
  return IfComplete(p, change);
}

std::optional<uint8_t> ReadEquipmentRefusal(TBitStream& p) {
  return IfComplete(p, static_cast<uint8_t>(p.ReadBits(kCodeBits)));
}

std::optional<DropNotice> ReadDropNotice(TBitStream& p) {
  DropNotice notice;
  notice.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  // The escape parameters 3 and 12 and the 31-bit limit must stay identical to those in
  // DropNoticePayload.
  notice.Amount = p.ReadEscaped(3, 12, kNoticeAmountBits);
  notice.ByNpc = p.ReadBits(1) != 0;
  notice.Sound = p.ReadBits(1) != 0;
  notice.OwnDrop = p.ReadBits(1) != 0;
  return IfComplete(p, notice);
}

std::optional<CharacterInfo> ReadCharacterInfo(TBitStream& p) {
  CharacterInfo info;
  info.Name = ReadName(p);
  info.Gender = static_cast<uint8_t>(p.ReadBits(1));
  for (int32_t i = 0; i < kCharacterInfoTexts; ++i) {
    info.Texts[static_cast<size_t>(i)] = ReadStr(p, kInfoTextWidths[i]);
  }
  // The loop below then assigns each of the 15 slots once, since the table covers them all.
  info.Slots.fill(kNoItemType);
  for (const InfoSlot& slot : kInfoSlots) {
    // The gender is read before the items because it selects the first item's list.
    info.Slots[static_cast<size_t>(slot.Slot)] = ReadEquipmentItem(p, ListOf(slot, info.Gender));
  }
  return IfComplete(p, info);
}

std::unique_ptr<TBitStream> DropRequestPayload(const DropRequest& request) {
  if (!FitsBits(request.Map, kDropPositionBits) || !FitsBits(request.X, kDropPositionBits) ||
      !FitsBits(request.Y, kDropPositionBits) || !FitsBits(request.Type, kItemTypeBits) ||
      !FitsBits(request.Amount, kItemAmountBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(request.Map, kDropPositionBits);
  p->WriteBits(request.X, kDropPositionBits);
  p->WriteBits(request.Y, kDropPositionBits);
  p->WriteBits(request.Type, kItemTypeBits);
  p->WriteBits(request.Amount, kItemAmountBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MoveItemRequestPayload(const MoveItemRequest& request) {
  if (!FitsBits(request.Type, kItemTypeBits) || !FitsBits(request.Place, kInventoryPlaceBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(request.Type, kItemTypeBits);
  p->WriteBits(request.Place, kInventoryPlaceBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> JunkRequestPayload(const ItemAmount& request) {
  return ItemAmountPayload(request);
}

std::unique_ptr<TBitStream> ItemAmountPayload(const ItemAmount& items) {
  if (!FitsBits(items.Type, kItemTypeBits) || !FitsBits(items.Amount, kItemAmountBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(items.Type, kItemTypeBits);
  p->WriteBits(items.Amount, kItemAmountBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> DropRefusalPayload(uint8_t code) {
  return CodePayload(code, kDropRefusalBits);
}

std::unique_ptr<TBitStream> PickUpRefusalPayload(const PickUpRefusal& refusal,
                                                 const ProtocolWidths& widths) {
  if (!FitsBits(refusal.Code, kPickUpRefusalBits)) return nullptr;
  // The owner is checked only when it will actually be written.
  if (refusal.Code == kPickUpProtected && !FitsBits(refusal.Owner1, widths.OID1())) return nullptr;
  auto p = NewPayload();
  p->WriteBits(refusal.Code, kPickUpRefusalBits);
  if (refusal.Code == kPickUpProtected) p->WriteBits(refusal.Owner1, widths.OID1());
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> EquippedPayload(const EquipmentChange& change) {
  if (!FitsBits(change.Type, kItemTypeBits) || !FitsBits(change.Slot, kSlotBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(change.Type, kItemTypeBits);
  p->WriteBits(change.Slot, kSlotBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> UnequippedPayload(const EquipmentChange& change) {
  if (!FitsBits(change.Type, kItemTypeBits) || !FitsBits(change.Slot, kSlotBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(change.Type, kItemTypeBits);
  p->WriteBits(change.Slot, kSlotBits);
  p->WriteBits(change.BackToInventory ? 1 : 0, 1);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> EquipmentRefusalPayload(uint8_t code) {
  return CodePayload(code, kCodeBits);
}

std::unique_ptr<TBitStream> DropNoticePayload(const DropNotice& notice) {
  if (!FitsBits(notice.Type, kItemTypeBits) || !FitsBits(notice.Amount, kNoticeAmountBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(notice.Type, kItemTypeBits);
  // Uses the same 3, 12 and 31 as ReadDropNotice; the amount's limit was checked above.
  p->WriteEscaped(notice.Amount, 3, 12, kNoticeAmountBits);
  p->WriteBits(notice.ByNpc ? 1 : 0, 1);
  p->WriteBits(notice.Sound ? 1 : 0, 1);
  p->WriteBits(notice.OwnDrop ? 1 : 0, 1);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> CharacterInfoPayload(const CharacterInfo& info) {
  // The name and the 1-bit gender are checked before anything is written, so a refused name yields
  // no payload and the writes below need no further tests.
  if (!IsNameEncodable(info.Name) || info.Gender > 1) return nullptr;
  for (int32_t i = 0; i < kCharacterInfoTexts; ++i) {
    // Widths are length fields: with width 5 a line may hold up to 31 bytes.
    if (!FitsBits(info.Texts[static_cast<size_t>(i)].size(), kInfoTextWidths[i])) return nullptr;
  }
  auto p = NewPayload();
  WriteName(*p, info.Name);
  p->WriteBits(info.Gender, 1);
  for (int32_t i = 0; i < kCharacterInfoTexts; ++i) {
    WriteStr(*p, info.Texts[static_cast<size_t>(i)], kInfoTextWidths[i]);
  }
  for (const InfoSlot& slot : kInfoSlots) {
    // Writes in table order, with the same gender-chosen lists the reader uses.
    WriteEquipmentItem(*p, ListOf(slot, info.Gender), info.Slots[static_cast<size_t>(slot.Slot)]);
  }
  return Padded(std::move(p));
}
