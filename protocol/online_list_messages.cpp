/*
 * Encodes and decodes the online list: a U16 count, then for each entry two flag bits, a 3-bit
 * icon, the name, a presence bit and guild tag, a presence bit and Str5 info, and a 3-bit
 * standing. The writer checks every entry with Fits before building anything, so it yields either
 * a whole payload or none.
 */
#include "protocol/online_list_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kCountBits = 16;
constexpr int32_t kIconBits = 3;
constexpr int32_t kStandingBits = 3;
constexpr int32_t kInfoWidth = 5;

// Mirrors the writer's fields. Icon and standing take 0..7, so an icon of 8 makes the list
// unsendable. Info takes up to 31 characters.
bool Fits(const OnlineListEntry& e) {
  return FitsBits(e.Icon, kIconBits) && FitsBits(e.Standing, kStandingBits) &&
         IsNameEncodable(e.Name) && (e.GuildTag.empty() || IsTagEncodable(e.GuildTag)) &&
         e.Info.size() <= kMaxOnlineInfoLength;
}

}  // namespace

std::optional<std::vector<OnlineListEntry>> ReadOnlineList(TBitStream& p) {
  const uint32_t count = p.ReadBits(kCountBits);
  std::vector<OnlineListEntry> entries;
  // Read one by one until the payload ends, so a false count allocates nothing.
  for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
    OnlineListEntry e;
    e.FlagA = p.ReadBool();
    e.FlagB = p.ReadBool();
    e.Icon = static_cast<uint8_t>(p.ReadBits(kIconBits));
    e.Name = ReadName(p);
    if (p.ReadBool()) e.GuildTag = ReadTag(p);
    if (p.ReadBool()) e.Info = ReadStr(p, kInfoWidth);
    e.Standing = static_cast<uint8_t>(p.ReadBits(kStandingBits));
    // An entry cut short by the end of the payload is dropped rather than kept half-read, and
    // IfComplete then gives none.
    if (p.Exhausted()) break;
    entries.push_back(std::move(e));
  }
  return IfComplete(p, std::move(entries));
}

std::unique_ptr<TBitStream> OnlineListPayload(const std::vector<OnlineListEntry>& entries) {
  if (!FitsBits(entries.size(), kCountBits)) return nullptr;
  for (const OnlineListEntry& e : entries) {
    if (!Fits(e)) return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(static_cast<uint32_t>(entries.size()), kCountBits);
  for (const OnlineListEntry& e : entries) {
    p->WriteBool(e.FlagA);
    p->WriteBool(e.FlagB);
    p->WriteBits(e.Icon, kIconBits);
    WriteName(*p, e.Name);
    p->WriteBool(!e.GuildTag.empty());
    if (!e.GuildTag.empty()) WriteTag(*p, e.GuildTag);
    p->WriteBool(!e.Info.empty());
    if (!e.Info.empty()) WriteStr(*p, e.Info, kInfoWidth);
    p->WriteBits(e.Standing, kStandingBits);
  }
  return Padded(std::move(p));
}
