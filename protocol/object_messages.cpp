/*
 * Reads and builds the messages about objects on the map: walking, appearing, speaking, health
 * changes, sitting and experience. The widths of object numbers and tile coordinates come from the
 * ProtocolWidths passed in, so both sides need the same widths for a payload to read back. Readers
 * read in wire order and give nothing when the payload ends early. Builders refuse any value a
 * field cannot carry and pad the result. Several fields use a short width with an escape, where an
 * all-ones short value means a wider field follows.
 */
#include "protocol/object_messages.h"

#include "protocol/messages.h"

namespace {

// Item amounts below 31 take 5 bits; 31 is the escape and is followed by the amount in 24 bits.
// For example, 12 is written as 12, and 40 as 31 then 40.
constexpr int32_t kItemAmountBits = 5;
constexpr uint32_t kItemAmountEscape = 31;
// Experience takes 8 bits, with 255 as the escape to a 24-bit amount.
constexpr uint32_t kExperienceEscape = 255;

bool TileFits(uint16_t x, uint16_t y, const ProtocolWidths& w) {
  return FitsBits(x, w.X()) && FitsBits(y, w.Y());
}

void ReadItemAppears(TBitStream& p, const ProtocolWidths& w, ItemAppears& item) {
  item.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  item.Amount = p.ReadBits(kItemAmountBits);
  if (item.Amount == kItemAmountEscape) item.Amount = p.ReadBits(24);
  item.X = static_cast<uint16_t>(p.ReadBits(w.X()));
  item.Y = static_cast<uint16_t>(p.ReadBits(w.Y()));
}

}  // namespace

std::optional<ObjectWalks> ReadObjectWalks(TBitStream& p, const ProtocolWidths& w) {
  ObjectWalks walk;
  walk.Oid = p.ReadBits(w.OID());
  // A relative walk carries no coordinates; only an absolute one has X and Y.
  walk.Relative = p.ReadBool();
  if (!walk.Relative) {
    walk.X = static_cast<uint16_t>(p.ReadBits(w.X()));
    walk.Y = static_cast<uint16_t>(p.ReadBits(w.Y()));
  }
  walk.Code = static_cast<uint8_t>(p.ReadBits(2));
  return IfComplete(p, walk);
}

std::optional<ObjectAppears> ReadObjectAppears(TBitStream& p, const ProtocolWidths& w) {
  // The 2-bit kind is 1 for an NPC, 2 for a player character and 3 for an item; 0 gives nothing.
  const uint32_t kind = p.ReadBits(2);
  if (kind == 1) {
    NpcAppears npc;
    npc.Kind = static_cast<uint8_t>(p.ReadBits(kNpcTableBits));
    // The name sits behind a flag with a 5-bit length, so it holds at most 31 characters; the
    // builder refuses longer names.
    if (p.ReadBool()) npc.Name = ReadStr(p, 5);
    npc.X = static_cast<uint16_t>(p.ReadBits(w.X()));
    npc.Y = static_cast<uint16_t>(p.ReadBits(w.Y()));
    // A failed NPC id read rejects the message at once.
    if (!ReadNpcId(p, w, npc.NpcId)) return std::nullopt;
    npc.Direction = static_cast<uint8_t>(p.ReadBits(2));
    if (p.Exhausted()) return std::nullopt;
    return ObjectAppears{std::move(npc)};
  }
  if (kind == 2) {
    PcAppears pc;
    pc.Name = ReadName(p);
    if (p.ReadBool()) pc.Tag = ReadTag(p);
    pc.Look = ReadLook(p);
    pc.X = static_cast<uint16_t>(p.ReadBits(w.X()));
    pc.Y = static_cast<uint16_t>(p.ReadBits(w.Y()));
    pc.Direction = static_cast<uint8_t>(p.ReadBits(2));
    pc.Pose = static_cast<uint8_t>(p.ReadBits(2));
    // The shape is present only behind a flag; the builder sets the flag from Shape >= 0, so a
    // negative shape means none.
    if (p.ReadBool()) pc.Shape = static_cast<int32_t>(p.ReadBits(kNpcTableBits));
    if (p.Exhausted()) return std::nullopt;
    return ObjectAppears{std::move(pc)};
  }
  if (kind == 3) {
    ItemAppears item;
    ReadItemAppears(p, w, item);
    if (p.Exhausted()) return std::nullopt;
    return ObjectAppears{item};
  }
  return std::nullopt;
}

std::optional<uint32_t> ReadObjectNumber(TBitStream& p, const ProtocolWidths& w) {
  // Every argument is evaluated before IfComplete runs, so its exhaustion check already sees this
  // read.
  return IfComplete(p, p.ReadBits(w.OID()));
}

std::optional<ObjectSpeaks> ReadObjectSpeaks(TBitStream& p, const ProtocolWidths& w) {
  ObjectSpeaks speech;
  speech.Oid = p.ReadBits(w.OID());
  speech.Text = ReadHuff(p);
  return IfComplete(p, std::move(speech));
}

std::optional<HpChange> ReadHpChange(TBitStream& p, const ProtocolWidths& w) {
  HpChange change;
  change.Oid1 = p.ReadBits(w.OID1());
  const bool heal = p.ReadBool();
  const uint32_t value = p.ReadEscaped(7, 24);
  // The flag marks a heal, which is kept as a negative value: a heal of 12 reads back as -12.
  change.Value = heal ? -static_cast<int32_t>(value) : static_cast<int32_t>(value);
  change.Percent = static_cast<int32_t>(p.ReadBits(4));
  // A percent of 1..15 is the 4-bit field alone; 0 is followed by a flag, where true keeps 0 and
  // false turns it into -1.
  if (change.Percent == 0 && !p.ReadBool()) change.Percent = -1;
  return IfComplete(p, change);
}

std::optional<SitOrStand> ReadSitOrStand(TBitStream& p, const ProtocolWidths& w) {
  SitOrStand sit;
  sit.Oid1 = p.ReadBits(w.OID1());
  sit.State = static_cast<uint8_t>(p.ReadBits(2));
  return IfComplete(p, sit);
}

std::optional<uint32_t> ReadExperienceGained(TBitStream& p) {
  uint32_t amount = p.ReadBits(8);
  if (amount == kExperienceEscape) amount = p.ReadBits(24);
  return IfComplete(p, amount);
}

std::unique_ptr<TBitStream> ObjectWalksPayload(const ObjectWalks& walk, const ProtocolWidths& w) {
  if (!FitsBits(walk.Oid, w.OID()) || walk.Code > 3) return nullptr;
  if (!walk.Relative && !TileFits(walk.X, walk.Y, w)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(walk.Oid, w.OID());
  p->WriteBool(walk.Relative);
  if (!walk.Relative) {
    p->WriteBits(walk.X, w.X());
    p->WriteBits(walk.Y, w.Y());
  }
  p->WriteBits(walk.Code, 2);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ObjectAppearsPayload(const ObjectAppears& object,
                                                 const ProtocolWidths& w) {
  auto p = NewPayload();
  if (const auto* npc = std::get_if<NpcAppears>(&object)) {
    // A non-positive CurrentNPCIDBits is refused before it is used as a width.
    if (!TileFits(npc->X, npc->Y, w) || w.CurrentNPCIDBits <= 0 ||
        !FitsBits(npc->NpcId, w.CurrentNPCIDBits) || npc->Direction > 3 || npc->Name.size() > 31) {
      return nullptr;
    }
    p->WriteBits(1, 2);
    p->WriteBits(npc->Kind, kNpcTableBits);
    p->WriteBool(!npc->Name.empty());
    if (!npc->Name.empty()) WriteStr(*p, npc->Name, 5);
    p->WriteBits(npc->X, w.X());
    p->WriteBits(npc->Y, w.Y());
    p->WriteBits(npc->NpcId, w.CurrentNPCIDBits);
    p->WriteBits(npc->Direction, 2);
  } else if (const auto* pc = std::get_if<PcAppears>(&object)) {
    if (!IsNameEncodable(pc->Name) || (!pc->Tag.empty() && !IsTagEncodable(pc->Tag)) ||
        !TileFits(pc->X, pc->Y, w) || pc->Direction > 3 || pc->Pose > 3 || pc->Shape > 255) {
      return nullptr;
    }
    p->WriteBits(2, 2);
    WriteName(*p, pc->Name);
    p->WriteBool(!pc->Tag.empty());
    if (!pc->Tag.empty()) WriteTag(*p, pc->Tag);
    WriteLook(*p, pc->Look);
    p->WriteBits(pc->X, w.X());
    p->WriteBits(pc->Y, w.Y());
    p->WriteBits(pc->Direction, 2);
    p->WriteBits(pc->Pose, 2);
    p->WriteBool(pc->Shape >= 0);
    if (pc->Shape >= 0) p->WriteBits(static_cast<uint32_t>(pc->Shape), kNpcTableBits);
  } else {
    // Whatever is neither an NPC nor a player character is the item alternative.
    const auto& item = std::get<ItemAppears>(object);
    if (!FitsBits(item.Type, kItemTypeBits) || !FitsBits(item.Amount, 24) ||
        !TileFits(item.X, item.Y, w)) {
      return nullptr;
    }
    p->WriteBits(3, 2);
    p->WriteBits(item.Type, kItemTypeBits);
    if (item.Amount < kItemAmountEscape) {
      p->WriteBits(item.Amount, kItemAmountBits);
    } else {
      p->WriteBits(kItemAmountEscape, kItemAmountBits);
      p->WriteBits(item.Amount, 24);
    }
    p->WriteBits(item.X, w.X());
    p->WriteBits(item.Y, w.Y());
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ObjectNumberPayload(uint32_t oid, const ProtocolWidths& w) {
  if (!FitsBits(oid, w.OID())) return nullptr;
  auto p = NewPayload();
  p->WriteBits(oid, w.OID());
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ObjectSpeaksPayload(const ObjectSpeaks& speech,
                                                const ProtocolWidths& w) {
  if (!FitsBits(speech.Oid, w.OID()) || speech.Text.size() > static_cast<size_t>(kMaxHuffLength)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(speech.Oid, w.OID());
  WriteHuff(*p, speech.Text);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> HpChangePayload(const HpChange& change, const ProtocolWidths& w) {
  // The magnitude is taken in 64 bits, so the most negative int32 negates without overflow.
  const uint64_t value = change.Value < 0 ? -int64_t{change.Value} : change.Value;
  // Esc(7, 24) carries values below 127 + 0xFFFFFF, so the largest magnitude allowed is 127 +
  // 0xFFFFFE.
  if (!FitsBits(change.Oid1, w.OID1()) || value > 127 + 0xFFFFFEu || change.Percent < -1 ||
      change.Percent > 15) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(change.Oid1, w.OID1());
  p->WriteBool(change.Value < 0);
  p->WriteEscaped(static_cast<uint32_t>(value), 7, 24);
  p->WriteBits(change.Percent < 0 ? 0 : static_cast<uint32_t>(change.Percent), 4);
  // Only percents -1 and 0 need the extra flag: -1 writes 0 then false, 0 writes 0 then true, and
  // 1..15 write the 4 bits alone.
  if (change.Percent <= 0) p->WriteBool(change.Percent == 0);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> SitOrStandPayload(const SitOrStand& sit, const ProtocolWidths& w) {
  if (!FitsBits(sit.Oid1, w.OID1()) || sit.State > 3) return nullptr;
  auto p = NewPayload();
  p->WriteBits(sit.Oid1, w.OID1());
  p->WriteBits(sit.State, 2);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ExperienceGainedPayload(uint32_t amount) {
  if (!FitsBits(amount, 24)) return nullptr;
  auto p = NewPayload();
  // For example, 254 fits the 8-bit field, while 300 goes out as 255 followed by 300 in 24 bits.
  if (amount < kExperienceEscape) {
    p->WriteBits(amount, 8);
  } else {
    p->WriteBits(kExperienceEscape, 8);
    p->WriteBits(amount, 24);
  }
  return Padded(std::move(p));
}
