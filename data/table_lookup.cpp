/*
 * Bounds-checked lookups into the compiled item, NPC and spell tables and into the shared item
 * effect rows. Each Find function returns a pointer into its table, or null for an out-of-range
 * number. Each OrNone function falls back to a default-built row with static storage, so the
 * reference it returns stays valid. ItemEffectView slices the effect rows by the range stored for
 * the type, and ItemEffects copies that slice into a new list.
 */
#include "data/item_effects.h"
#include "data/item_table.h"
#include "data/npc_table.h"
#include "data/spell_table.h"

namespace {

constexpr ZO_ItemData kNoItem{};
constexpr ZO_NPCData kNoNPC{};
constexpr ZO_SpellData kNoSpell{};

}  // namespace

const ZO_ItemData* FindItem(int32_t type) {
  return IsItemType(type) ? &ItemTable[static_cast<size_t>(type)] : nullptr;
}

const ZO_ItemData& ItemOrNone(int32_t type) {
  const ZO_ItemData* item = FindItem(type);
  return item ? *item : kNoItem;
}

const ZO_NPCData* FindNPC(int32_t type) {
  return IsNPCType(type) ? &NPCTable[static_cast<size_t>(type)] : nullptr;
}

const ZO_NPCData& NPCOrNone(int32_t type) {
  const ZO_NPCData* npc = FindNPC(type);
  return npc ? *npc : kNoNPC;
}

const ZO_SpellData* FindSpell(int32_t number) {
  return IsSpellNumber(number) ? &SpellTable[static_cast<size_t>(number)] : nullptr;
}

const ZO_SpellData& SpellOrNone(int32_t number) {
  const ZO_SpellData* spell = FindSpell(number);
  return spell ? *spell : kNoSpell;
}

std::span<const ZO_BuffEffect> ItemEffectView(int32_t type) {
  if (!IsItemType(type)) return {};
  const ZO_EffectRange range = ItemEffectRanges[static_cast<size_t>(type)];
  // The generator keeps every range inside the rows; the check costs nothing.
  if (range.First + size_t{range.Count} > ItemEffectRows.size()) return {};
  // A range with First 10 and Count 3 gives rows 10, 11 and 12; Count 0 gives an empty span.
  return ItemEffectRows.subspan(range.First, range.Count);
}

std::unique_ptr<LinkedList<ZO_BuffEffect>> ItemEffects(int32_t type) {
  auto list = std::make_unique<LinkedList<ZO_BuffEffect>>(true);
  for (const ZO_BuffEffect& effect : ItemEffectView(type)) list->Append(new ZO_BuffEffect(effect));
  return list;
}
