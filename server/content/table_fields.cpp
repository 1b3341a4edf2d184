/*
 * Parses single fields of the tab-separated tables: WholeNumber takes only a full run of decimal
 * digits, NpcNamed and ItemNamed take a table number or an exact table name, and SplitTabs cuts a
 * line into fields.
 */
#include "server/content/table_fields.h"

#include <algorithm>
#include <charconv>

#include "data/item_table.h"
#include "data/npc_table.h"

std::optional<uint64_t> WholeNumber(std::string_view text) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit and fails on a sign or on overflow past 64 bits, so
  // "12x", "+5" and "" are all refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

std::optional<uint8_t> NpcNamed(std::string_view text) {
  if (const std::optional<uint64_t> number = WholeNumber(text)) {
    // The clamp keeps a huge number from wrapping into a valid int32 before IsNPCType judges it.
    if (!IsNPCType(static_cast<int32_t>(std::min<uint64_t>(*number, 1u << 30)))) return {};
    return static_cast<uint8_t>(*number);
  }
  // Names match exactly and case-sensitively; if two entries share a name, the lower number wins.
  for (int32_t i = 0; i < ZO_NPCCount; ++i)
    if (NPCTable[static_cast<size_t>(i)].Name == text) return static_cast<uint8_t>(i);
  return {};
}

std::optional<uint16_t> ItemNamed(std::string_view text) {
  if (const std::optional<uint64_t> number = WholeNumber(text)) {
    if (*number >= static_cast<uint64_t>(ZO_ItemCount)) return {};
    return static_cast<uint16_t>(*number);
  }
  for (int32_t i = 0; i < ZO_ItemCount; ++i)
    if (ItemTable[static_cast<size_t>(i)].Name == text) return static_cast<uint16_t>(i);
  return {};
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    // Adjacent tabs give empty fields, so "a\t\tb" yields three fields and "" yields one.
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}
