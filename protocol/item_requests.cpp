/*
 * Encodes and decodes the item requests: a use carries only an item type, a wear request an item
 * type then a paperdoll slot. Each reader reads every field first and lets IfComplete decide, and
 * each writer refuses a value wider than its field before writing anything.
 */
#include "protocol/item_requests.h"

#include "protocol/messages.h"

std::optional<uint16_t> ReadUseItemRequest(TBitStream& p) {
  return IfComplete(p, static_cast<uint16_t>(p.ReadBits(kItemTypeBits)));
}

std::optional<WearRequest> ReadWearRequest(TBitStream& p) {
  WearRequest request;
  request.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  request.Slot = static_cast<uint8_t>(p.ReadBits(kPaperdollSlotBits));
  return IfComplete(p, request);
}

std::unique_ptr<TBitStream> UseItemRequestPayload(uint16_t type) {
  if (!FitsBits(type, kItemTypeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(type, kItemTypeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> WearRequestPayload(const WearRequest& request) {
  if (!FitsBits(request.Type, kItemTypeBits) || !FitsBits(request.Slot, kPaperdollSlotBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(request.Type, kItemTypeBits);
  p->WriteBits(request.Slot, kPaperdollSlotBits);
  return Padded(std::move(p));
}
