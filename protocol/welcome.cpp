/*
 * Reads and writes the welcome message field by field in one wire order, which ReadWelcome and
 * WriteWelcome must keep identical. Optional parts (the guild fields, the spouse, each spell, each
 * hotkey and the shape) are announced by a flag bit, and lists carry an 8-bit count. The paperdoll
 * is filled from two sources: the look's worn items at the kLookSlots positions, then ten further
 * items, each read against its own equipment list.
 */
#include "protocol/welcome.h"

#include "library/number_utils.h"
#include "protocol/equipment_lists.h"
#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kNpcShapeBits = 8;  // BitsFor(217)

}  // namespace

std::optional<WelcomeMessage> ReadWelcome(TBitStream& p) {
  WelcomeMessage w;
  w.Name = ReadName(p);
  w.InfoText = ReadStr(p, 5);
  w.Level = p.ReadBits(7);
  w.Hp = p.ReadBits(16);
  w.HpMax = p.ReadBits(16);
  w.Tp = p.ReadBits(16);
  w.TpMax = p.ReadBits(16);
  w.Experience = p.ReadBits(28);
  w.Look = ReadLook(p);
  // The look codec carries some paperdoll items; each is copied into the paperdoll slot its look
  // position stands for.
  for (size_t i = 0; i < kLookSlots.size(); ++i) {
    w.Paperdoll[static_cast<size_t>(kLookSlots[i])] = w.Look.WornItems[i];
  }
  for (size_t i = 0; i < kFurtherEquipmentSlots.size(); ++i) {
    w.Paperdoll[static_cast<size_t>(kFurtherEquipmentSlots[i])] =
        ReadEquipmentItem(p, kFurtherEquipmentLists[i]);
  }
  w.StatPoints = p.ReadBits(16);
  for (uint8_t& stat : w.BaseStats) stat = static_cast<uint8_t>(p.ReadBits(8));
  w.InGuild = p.ReadBool();
  if (w.InGuild) {
    w.GuildName = ReadStr(p, 5);
    w.RankName = ReadStr(p, 5);
    w.GuildTag = ReadTag(p);
    w.GuildRank = p.ReadBits(4);
  }
  for (int32_t& spell : w.Spells) {
    spell = p.ReadBool() ? static_cast<int32_t>(p.ReadBits(kSpellIdBits)) : -1;
  }
  w.Map = static_cast<uint16_t>(p.ReadBits(12));
  w.X = static_cast<uint16_t>(p.ReadBits(12));
  w.Y = static_cast<uint16_t>(p.ReadBits(12));
  w.Direction = static_cast<uint8_t>(p.ReadBits(2));
  w.Pose = static_cast<uint8_t>(p.ReadBits(2));
  // A set flag is followed by an 8-bit NPC table number; a clear flag gives -1.
  w.Shape = p.ReadBool() ? static_cast<int32_t>(p.ReadBits(kNpcShapeBits)) : -1;
  const uint32_t item_count = p.ReadBits(8);
  // Stopping once the stream is exhausted keeps a cut payload from filling the list with items
  // read past its end; the result is still refused at the end.
  for (uint32_t i = 0; i < item_count && !p.Exhausted(); ++i) {
    WelcomeItem item;
    item.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
    item.Amount = p.ReadBits(24);
    item.Place = static_cast<uint8_t>(p.ReadBits(6));
    w.Items.push_back(item);
  }
  w.Weight = p.ReadBits(16);
  w.MaxWeight = p.ReadBits(16);
  w.NpcIdBits = static_cast<uint8_t>(p.ReadBits(5));
  w.Married = p.ReadBool();
  if (w.Married) w.Spouse = ReadName(p);
  for (int32_t& hotkey : w.Hotkeys) {
    hotkey = p.ReadBool() ? static_cast<int32_t>(p.ReadBits(kItemTypeBits)) : kNoItem;
  }
  const uint32_t news_count = p.ReadBits(8);
  for (uint32_t i = 0; i < news_count && !p.Exhausted(); ++i) {
    WelcomeNewsLine line;
    line.Bullet = p.ReadBool();
    line.Text = ReadStr(p, 7);
    w.News.push_back(std::move(line));
  }
  // One check at the end covers every field, since no field above is checked on its own.
  if (p.Exhausted()) return std::nullopt;
  return w;
}

bool WriteWelcome(TBitStream& p, const WelcomeMessage& w) {
  if (!WriteName(p, w.Name)) return false;
  // The size bounds follow the length prefixes: a Str5 text holds at most 31 characters, a Str7
  // text at most 127.
  if (w.InfoText.size() > 31 || !FitsBits(w.Level, 7) || !FitsBits(w.Hp, 16) ||
      !FitsBits(w.HpMax, 16) || !FitsBits(w.Tp, 16) || !FitsBits(w.TpMax, 16) ||
      !FitsBits(w.Experience, 28)) {
    return false;
  }
  WriteStr(p, w.InfoText, 5);
  p.WriteBits(w.Level, 7);
  p.WriteBits(w.Hp, 16);
  p.WriteBits(w.HpMax, 16);
  p.WriteBits(w.Tp, 16);
  p.WriteBits(w.TpMax, 16);
  p.WriteBits(w.Experience, 28);
  // The look's own worn items are replaced from the paperdoll, so only the paperdoll decides which
  // worn items are written; gender, skin and hair still come from Look.
  CharacterLook look = w.Look;
  for (size_t i = 0; i < kLookSlots.size(); ++i) {
    look.WornItems[i] = w.Paperdoll[static_cast<size_t>(kLookSlots[i])];
  }
  WriteLook(p, look);
  for (size_t i = 0; i < kFurtherEquipmentSlots.size(); ++i) {
    WriteEquipmentItem(p, kFurtherEquipmentLists[i],
                       w.Paperdoll[static_cast<size_t>(kFurtherEquipmentSlots[i])]);
  }
  // Checks are interleaved with writes, so a false return can leave part of the message in the
  // stream.
  if (!FitsBits(w.StatPoints, 16)) return false;
  p.WriteBits(w.StatPoints, 16);
  for (uint8_t stat : w.BaseStats) p.WriteBits(stat, 8);
  p.WriteBool(w.InGuild);
  if (w.InGuild) {
    if (w.GuildName.size() > 31 || w.RankName.size() > 31 || !FitsBits(w.GuildRank, 4))
      return false;
    WriteStr(p, w.GuildName, 5);
    WriteStr(p, w.RankName, 5);
    if (!WriteTag(p, w.GuildTag)) return false;
    p.WriteBits(w.GuildRank, 4);
  }
  for (int32_t spell : w.Spells) {
    // A negative spell number is written as an empty slot and reads back as -1.
    p.WriteBool(spell >= 0);
    if (spell >= 0) {
      if (!FitsBits(static_cast<uint32_t>(spell), kSpellIdBits)) return false;
      p.WriteBits(static_cast<uint32_t>(spell), kSpellIdBits);
    }
  }
  if (!FitsBits(w.Map, 12) || !FitsBits(w.X, 12) || !FitsBits(w.Y, 12) || w.Direction > 3 ||
      w.Pose > 3) {
    return false;
  }
  p.WriteBits(w.Map, 12);
  p.WriteBits(w.X, 12);
  p.WriteBits(w.Y, 12);
  p.WriteBits(w.Direction, 2);
  p.WriteBits(w.Pose, 2);
  p.WriteBool(w.Shape >= 0);
  if (w.Shape >= 0) {
    if (!FitsBits(static_cast<uint32_t>(w.Shape), kNpcShapeBits)) return false;
    p.WriteBits(static_cast<uint32_t>(w.Shape), kNpcShapeBits);
  }
  if (w.Items.size() > 255) return false;
  p.WriteBits(static_cast<uint32_t>(w.Items.size()), 8);
  for (const WelcomeItem& item : w.Items) {
    if (!FitsBits(item.Type, kItemTypeBits) || !FitsBits(item.Amount, 24) ||
        !FitsBits(item.Place, 6)) {
      return false;
    }
    p.WriteBits(item.Type, kItemTypeBits);
    p.WriteBits(item.Amount, 24);
    p.WriteBits(item.Place, 6);
  }
  if (!FitsBits(w.Weight, 16) || !FitsBits(w.MaxWeight, 16) || !FitsBits(w.NpcIdBits, 5))
    return false;
  p.WriteBits(w.Weight, 16);
  p.WriteBits(w.MaxWeight, 16);
  p.WriteBits(w.NpcIdBits, 5);
  p.WriteBool(w.Married);
  if (w.Married && !WriteName(p, w.Spouse)) return false;
  for (int32_t hotkey : w.Hotkeys) {
    // A negative hotkey is written as absent, like kNoItem, so reading it back yields kNoItem; for
    // example -1 becomes kNoItem.
    const bool has = hotkey != kNoItem && hotkey >= 0;
    p.WriteBool(has);
    if (has) {
      if (!FitsBits(static_cast<uint32_t>(hotkey), kItemTypeBits)) return false;
      p.WriteBits(static_cast<uint32_t>(hotkey), kItemTypeBits);
    }
  }
  if (w.News.size() > 255) return false;
  p.WriteBits(static_cast<uint32_t>(w.News.size()), 8);
  for (const WelcomeNewsLine& line : w.News) {
    if (line.Text.size() > 127) return false;
    p.WriteBool(line.Bullet);
    WriteStr(p, line.Text, 7);
  }
  // Pads to a byte boundary after the last news line.
  p.PadToByte();
  return true;
}
