/*
 * Reads and writes the client requests a player sends about another player, plus list fetches and
 * hotkey changes. Most of these messages end with a name, so their writers share WithName, which
 * appends the name, pads, and gives none when WriteName refuses. The reputation rating is the
 * exception: its name comes first, so it writes the name itself before the rating bits. Readers
 * take every field in wire order and let IfComplete turn an early end into none.
 */
#include "protocol/player_requests.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kTradeModeBits = 2;
constexpr int32_t kListBits = 4;
constexpr int32_t kListNumberBits = 16;
constexpr int32_t kRatingBits = 2;

// Takes ownership of the started payload. On a refused name the payload is freed and none is
// returned.
std::unique_ptr<TBitStream> WithName(std::unique_ptr<TBitStream> p, const std::string& name) {
  if (!WriteName(*p, name)) return nullptr;
  return Padded(std::move(p));
}

}  // namespace

std::optional<std::string> ReadCharacterInfoRequest(TBitStream& p) {
  std::string name = ReadName(p);
  return IfComplete(p, std::move(name));
}

std::optional<PartyRequest> ReadPartyRequest(TBitStream& p) {
  PartyRequest request;
  request.Mode = static_cast<uint8_t>(p.ReadBits(1));
  request.Name = ReadName(p);
  return IfComplete(p, std::move(request));
}

std::optional<std::string> ReadTradeRequestName(TBitStream& p) {
  const uint32_t mode = p.ReadBits(kTradeModeBits);
  // Only mode 0 carries a name; any other mode gives none without reading further.
  if (mode != 0) return std::nullopt;
  std::string name = ReadName(p);
  return IfComplete(p, std::move(name));
}

std::optional<ListChange> ReadListChange(TBitStream& p) {
  ListChange change;
  change.List = static_cast<uint8_t>(p.ReadBits(kListBits));
  change.Stamp = p.ReadBits(32);
  change.Add = p.ReadBool();
  // Add decides the tail: a name for an add, or a 16-bit position for a removal. ListChangePayload
  // branches the same way.
  if (change.Add) {
    change.Name = ReadName(p);
  } else {
    change.Number = static_cast<uint16_t>(p.ReadBits(kListNumberBits));
  }
  return IfComplete(p, std::move(change));
}

std::optional<ReputationRating> ReadReputationRating(TBitStream& p) {
  ReputationRating rating;
  rating.Name = ReadName(p);
  rating.Rating = static_cast<uint8_t>(p.ReadBits(kRatingBits));
  return IfComplete(p, std::move(rating));
}

std::optional<std::pair<uint8_t, uint32_t>> ReadListFetch(TBitStream& p) {
  const auto list = static_cast<uint8_t>(p.ReadBits(kListBits));
  const uint32_t stamp = p.ReadBits(32);
  return IfComplete(p, std::pair{list, stamp});
}

std::optional<HotkeyChange> ReadHotkeyChange(TBitStream& p) {
  HotkeyChange change;
  change.Slot = static_cast<uint8_t>(p.ReadBits(kHotkeySlotBits));
  // A clear bit leaves Item empty, which clears the slot. A set bit is followed by a 10-bit item
  // number.
  if (p.ReadBool()) change.Item = static_cast<uint16_t>(p.ReadBits(kHotkeyItemBits));
  return IfComplete(p, change);
}

std::unique_ptr<TBitStream> CharacterInfoRequestPayload(const std::string& name) {
  return WithName(NewPayload(), name);
}

std::unique_ptr<TBitStream> PartyRequestPayload(const PartyRequest& request) {
  // Mode has a single bit, so only 0 and 1 can be sent.
  if (request.Mode > 1) return nullptr;
  auto p = NewPayload();
  p->WriteBits(request.Mode, 1);
  return WithName(std::move(p), request.Name);
}

std::unique_ptr<TBitStream> TradeRequestPayload(const std::string& name) {
  auto p = NewPayload();
  p->WriteBits(0, kTradeModeBits);
  return WithName(std::move(p), name);
}

std::unique_ptr<TBitStream> ListChangePayload(const ListChange& change) {
  if (!FitsBits(change.List, kListBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(change.List, kListBits);
  p->WriteBits(change.Stamp, 32);
  p->WriteBool(change.Add);
  if (change.Add) return WithName(std::move(p), change.Name);
  // Number is a uint16_t, so it always fits its 16-bit field and needs no check; Stamp likewise
  // fills all 32 bits.
  p->WriteBits(change.Number, kListNumberBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ListFetchPayload(uint8_t list, uint32_t stamp) {
  if (!FitsBits(list, kListBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(list, kListBits);
  p->WriteBits(stamp, 32);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ReputationRatingPayload(const ReputationRating& rating) {
  // Two bits could hold 3, but only the ratings 0, 1 and 2 are accepted.
  if (rating.Rating > 2) return nullptr;
  auto p = NewPayload();
  if (!WriteName(*p, rating.Name)) return nullptr;
  p->WriteBits(rating.Rating, kRatingBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> HotkeyChangePayload(const HotkeyChange& change) {
  if (!FitsBits(change.Slot, kHotkeySlotBits) ||
      (change.Item && !FitsBits(*change.Item, kHotkeyItemBits))) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(change.Slot, kHotkeySlotBits);
  p->WriteBool(change.Item.has_value());
  if (change.Item) p->WriteBits(*change.Item, kHotkeyItemBits);
  return Padded(std::move(p));
}
