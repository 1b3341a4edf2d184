// Turns the content tables (content/*.tsv) into the C++ tables of morvane_data, checking
// every rule the client relies on first: a content edit that breaks one fails the build with
// the file and line, instead of reaching players.
//
// Usage: make_content_tables CONTENT_DIR OUTPUT_DIR

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/item_classes.h"
#include "data/item_effects.h"
#include "data/item_table.h"
#include "data/npc_table.h"
#include "data/spell_table.h"

namespace {

struct Row {
  int line = 0;
  std::vector<std::string> fields;
};

struct Table {
  std::string path;
  std::vector<Row> rows;
};

[[noreturn]] void Fail(const std::string& path, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, message.c_str());
  std::exit(1);
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Lines starting with '#' and blank lines are skipped; the first other line names the
// columns and must match `columns`.
Table ReadTable(const std::string& path, const std::vector<std::string>& columns) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, 0, "cannot open");
  Table table{path, {}};
  std::string line;
  int number = 0;
  bool header = true;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = SplitTabs(line);
    if (header) {
      if (fields != columns) Fail(path, number, "unexpected column names");
      header = false;
      continue;
    }
    if (fields.size() != columns.size()) {
      Fail(path, number, "expected " + std::to_string(columns.size()) + " tab-separated fields");
    }
    table.rows.push_back({number, std::move(fields)});
  }
  if (header) Fail(path, number, "no column line");
  return table;
}

int64_t Int(const Table& table, const Row& row, size_t column, int64_t low, int64_t high) {
  const std::string& text = row.fields[column];
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    Fail(table.path, row.line, "field " + std::to_string(column + 1) + " is not a whole number");
  }
  if (value < low || value > high) {
    Fail(table.path, row.line,
         "field " + std::to_string(column + 1) + " is outside " + std::to_string(low) + ".." +
             std::to_string(high));
  }
  return value;
}

// Kept as written, so that the compiled double is exactly the one the text names.
std::string Decimal(const Table& table, const Row& row, size_t column) {
  const std::string& text = row.fields[column];
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      text.find_first_not_of("-0123456789.") != std::string::npos) {
    Fail(table.path, row.line, "field " + std::to_string(column + 1) + " is not a decimal number");
  }
  return text.find('.') == std::string::npos ? text + ".0" : text;
}

// Names are drawn with the game's fonts: printable ASCII, no quotes to escape but '"'.
std::string Text(const Table& table, const Row& row, size_t column, bool allow_empty) {
  const std::string& text = row.fields[column];
  if (text.empty() && !allow_empty) Fail(table.path, row.line, "empty text");
  if (text.size() > 40) Fail(table.path, row.line, "text longer than 40 characters");
  std::string literal = "\"";
  for (char c : text) {
    if (c < 32 || c > 126) Fail(table.path, row.line, "text holds a non-printable character");
    if (c == '"' || c == '\\') literal += '\\';
    literal += c;
  }
  return literal + "\"";
}

void CheckRowCount(const Table& table, size_t count) {
  if (table.rows.size() != count) {
    Fail(table.path, table.rows.empty() ? 0 : table.rows.back().line,
         "expected " + std::to_string(count) + " rows, found " + std::to_string(table.rows.size()));
  }
}

void CheckIndex(const Table& table, const Row& row, size_t expected) {
  if (Int(table, row, 0, 0, INT32_MAX) != static_cast<int64_t>(expected)) {
    Fail(table.path, row.line, "rows must be numbered 0, 1, 2, ... in order");
  }
}

// The worn graphic must exist in the picture table that draws the class on the body;
// classes not drawn on the body have none. Ranged weapons need the graphics with shooting
// frames.
void CheckEquipGraphic(const Table& table, const Row& row, int64_t item_class, int64_t equip) {
  auto in = [&](int64_t high) { return equip >= 0 && equip <= high; };
  bool ok = false;
  switch (item_class) {
    case kClassArmourFirst:
      ok = in(54);
      break;
    case kClassArmourSecond:
      ok = in(58);
      break;
    case kClassBoots:
      ok = in(54);
      break;
    case kClassHelmet:
      ok = in(51);
      break;
    case kClassMeleeWeapon:
      ok = in(75) && equip != 44 && equip != 48 && equip != 49;
      break;
    case kClassRangedWeapon:
      ok = equip == 41 || equip == 42 || equip == 57 || equip == 74;
      break;
    case kClassShield:
      ok = in(22);
      break;
    default:
      ok = equip == -1;
      break;
  }
  if (!ok) Fail(table.path, row.line, "worn graphic does not fit the item class");
}

std::string ItemRows(const Table& table) {
  CheckRowCount(table, ZO_ItemCount);
  std::set<int64_t> grounds;
  std::ostringstream out;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const Row& row = table.rows[i];
    CheckIndex(table, row, i);
    const std::string name = Text(table, row, 1, false);
    // Pictures are numbered from 2 in an archive group; the icon takes the next number.
    const int64_t ground = Int(table, row, 2, 2, 65534);
    const int64_t width = Int(table, row, 3, 0, 2);
    const int64_t height = Int(table, row, 4, 0, 4);
    const int64_t weight = Int(table, row, 5, 0, 100000);
    const int64_t item_class = Int(table, row, 6, 0, kItemClassCount - 1);
    const int64_t equip = Int(table, row, 7, -1, 254);
    if (!grounds.insert(ground).second || !grounds.insert(ground + 1).second) {
      Fail(table.path, row.line, "ground or icon picture already used by another item");
    }
    const bool pile = width == 0 && height == 0;
    if (pile ? item_class != kClassGold : (width == 0 || height == 0)) {
      Fail(table.path, row.line, "footprint must be 1 x 1 to 2 x 4 (0 x 0 only for gold)");
    }
    CheckEquipGraphic(table, row, item_class, equip);
    out << "    {" << name << ", " << ground << ", " << ground + 1 << ", " << width << ", "
        << height << ", " << weight << ", " << equip << ", " << i << ", " << item_class << "},\n";
  }
  if (table.rows[kNoneItem].fields[1] != "NONE") {
    Fail(table.path, table.rows[kNoneItem].line, "item 52 is the empty \"NONE\"");
  }
  return "const std::array<ZO_ItemData, ZO_ItemCount> ItemTable = {{\n" + out.str() + "}};\n";
}

std::string NPCRows(const Table& table) {
  CheckRowCount(table, ZO_NPCCount);
  std::ostringstream out;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const Row& row = table.rows[i];
    CheckIndex(table, row, i);
    const std::string name = Text(table, row, 1, false);
    const int64_t graphic = Int(table, row, 2, 1, 178);
    if (graphic == 96) Fail(table.path, row.line, "NPC graphic 96 has no pictures");
    out << "    {" << name << ", " << graphic << "},\n";
  }
  return "const std::array<ZO_NPCData, ZO_NPCCount> NPCTable = {{\n" + out.str() + "}};\n";
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

std::string SpellRows(const Table& table) {
  CheckRowCount(table, ZO_SpellCount);
  std::set<std::string> names;
  std::ostringstream out;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const Row& row = table.rows[i];
    CheckIndex(table, row, i);
    const std::string name = Text(table, row, 1, false);
    // Typed spell names are matched without letter case.
    if (!names.insert(Lower(row.fields[1])).second) {
      Fail(table.path, row.line, "spell name already used (letter case aside)");
    }
    const std::string alt = Text(table, row, 2, true);
    const int64_t icon = Int(table, row, 3, 0, 13);
    const int64_t number2 = Int(table, row, 4, 0, INT32_MAX);
    const int64_t delay = Int(table, row, 5, 750, 10000);
    const int64_t tp = Int(table, row, 6, 0, 65535);
    const int64_t target = Int(table, row, 7, 0, 1);
    out << "    {" << name << ", " << alt << ", " << icon << ", " << number2 << ", " << delay
        << ", " << tp << ", " << target << ", " << i << "},\n";
  }
  return "const std::array<ZO_SpellData, ZO_SpellCount> SpellTable = {{\n" + out.str() + "}};\n";
}

std::string EffectRows(const Table& table) {
  std::map<int64_t, std::vector<std::string>> lists;
  int64_t previous = -1;
  for (const Row& row : table.rows) {
    const int64_t type = Int(table, row, 0, 0, ZO_ItemCount - 1);
    if (type != previous && lists.count(type)) {
      Fail(table.path, row.line, "the effects of one item type must be on consecutive rows");
    }
    previous = type;
    const int64_t kind = Int(table, row, 1, 1, 15);
    const int64_t param = Int(table, row, 2, INT16_MIN, INT16_MAX);
    const int64_t amount = Int(table, row, 3, INT16_MIN, INT16_MAX);
    const std::string factor = Decimal(table, row, 4);
    if (kind == 1 && (param < 0 || param > 5)) Fail(table.path, row.line, "stat index is 0..5");
    if (kind == 15 && (param < 0 || param > 6)) Fail(table.path, row.line, "element is 0..6");
    auto& list = lists[type];
    if (list.size() == kMaxItemEffects) Fail(table.path, row.line, "more than eight effects");
    list.push_back("{" + std::to_string(kind) + ", " + std::to_string(param) + ", " +
                   std::to_string(amount) + ", " + factor + "}");
  }
  if (lists.size() != kEffectListCount) {
    Fail(table.path, 0,
         "expected effects for " + std::to_string(kEffectListCount) + " item types, found " +
             std::to_string(lists.size()));
  }
  std::ostringstream rows;
  std::ostringstream ranges;
  size_t first = 0;
  for (int64_t type = 0; type < ZO_ItemCount; ++type) {
    auto it = lists.find(type);
    const size_t count = it == lists.end() ? 0 : it->second.size();
    ranges << "    {" << (count ? first : 0) << ", " << count << "},\n";
    if (count == 0) continue;
    for (const std::string& effect : it->second) rows << "    " << effect << ",\n";
    first += count;
  }
  if (first > UINT16_MAX) Fail(table.path, 0, "too many effect rows");
  return "namespace {\nconstexpr ZO_BuffEffect kRows[] = {\n" + rows.str() +
         "};\n}  // namespace\n\n"
         "const std::span<const ZO_BuffEffect> ItemEffectRows = kRows;\n\n"
         "const std::array<ZO_EffectRange, ZO_ItemCount> ItemEffectRanges = {{\n" +
         ranges.str() + "}};\n";
}

void WriteSource(const std::string& path, const std::string& header, const std::string& body) {
  const std::string text =
      "// Generated by make_content_tables from the content tables; do not edit.\n\n"
      "#include \"" +
      header + "\"\n\n" + body;
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) Fail(temporary, 0, "cannot write");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) Fail(path, 0, "cannot replace");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_content_tables CONTENT_DIR OUTPUT_DIR\n");
    return 2;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  const Table items = ReadTable(
      in + "/items.tsv", {"type", "name", "ground", "width", "height", "weight", "class", "equip"});
  const Table npcs = ReadTable(in + "/npcs.tsv", {"npc", "name", "graphic"});
  const Table spells = ReadTable(
      in + "/spells.tsv", {"spell", "name", "alt", "icon", "number2", "delay", "tp", "target"});
  const Table effects =
      ReadTable(in + "/item_effects.tsv", {"type", "kind", "param", "amount", "factor"});

  WriteSource(out + "/item_table_data.cpp", "data/item_table.h", ItemRows(items));
  WriteSource(out + "/npc_table_data.cpp", "data/npc_table.h", NPCRows(npcs));
  WriteSource(out + "/spell_table_data.cpp", "data/spell_table.h", SpellRows(spells));
  WriteSource(out + "/item_effects_data.cpp", "data/item_effects.h", EffectRows(effects));
  return 0;
}
