/*
 * Turns a map saved by a tile-map editor as isometric JSON into a MapFile, or throws a
 * ContentFailure that names the file, the field path inside it (such as "layers[2].data[17]") and
 * what is wrong. ReadMapFile parses the text and hands the tree to a MapReader, whose Read runs
 * the steps in a fixed order: header and map size, map properties, tilesets, a walk through nested
 * layer groups, every tile layer, every object layer, then the per-tile payload, then the check
 * that every placed thing stands on a walkable tile. Tile layers fill shared per-tile arrays
 * (ground, flag bits, placed objects) that BuildTiles later merges with the signs gathered from
 * objects. Properties makes each object's custom properties be taken one by one, so that a
 * leftover name is reported. UnpackedMapSize counts the bytes a finished payload unpacks to.
 */
#include "server/content/map_file.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "data/door_table.h"
#include "data/npc_table.h"
#include "server/content/game_text.h"

using nlohmann::json;

namespace {

// The header rejects any other tile size; object positions are divided by kTileHeight, so an
// object at x = 100 lies on editor column floor(100 / 32) = 3.
constexpr int64_t kTileWidth = 64, kTileHeight = 32;
// The editor keeps flips and rotations in a gid's top bits; the game draws neither.
constexpr uint64_t kFlipBits = 0xF0000000u;
// The largest firstgid a tileset may have: every bit below kFlipBits.
constexpr uint64_t kMaxGid = 0x0FFFFFFFu;
// The top-level layer list is depth 0, so groups may nest eight deep and a ninth level fails.
constexpr int kMaxGroupDepth = 8;

constexpr uint16_t kMaxSceneryGraphic = kFirstWallCode - 2;  // its code, graphic + 1, stays below
// A wall graphic's code is graphic + kFirstWallCode, so this bound keeps the code at or below
// kMaxObjectCode.
constexpr uint16_t kMaxWallGraphic = kMaxObjectCode - kFirstWallCode;
// Marker pictures of the flags tileset; what a marker means is the name of its layer.
constexpr uint32_t kFlagTiles = 3;

constexpr size_t kMaxAreaLength = 127;  // a 7-bit length on the wire
constexpr size_t kMaxSaysLength = 127;
constexpr size_t kMaxResidentName = 15;  // the wire's name codec
// Respawn is given in seconds and stored in milliseconds; 86400 s becomes 86,400,000 ms, which
// fits the uint32_t it is stored in.
constexpr int64_t kMaxSpawnCount = 100, kMaxSpawnRadius = 64, kMaxRespawnSeconds = 86400;

// Used both for a tileset and for a tile layer; a layer only takes tiles from the tileset of its
// own kind.
enum class SetKind { kGround, kScenery, kWalls, kFlags };

// Only builds error messages.
const char* KindName(SetKind kind) {
  switch (kind) {
    case SetKind::kGround:
      return "ground";
    case SetKind::kScenery:
      return "scenery";
    case SetKind::kWalls:
      return "wall";
    case SetKind::kFlags:
      return "flag";
  }
  return "";
}

// One entry per tileset; ReadTilesets sorts them by FirstGid so that Resolve can find the set that
// owns a gid.
struct TileSetRef {
  uint32_t FirstGid = 0;
  SetKind Kind = SetKind::kGround;
};

// OR-ed per tile into flags_; a tile may not hold both kBlocked and kOpened.
enum FlagBits : uint8_t { kBlocked = 1, kOpened = 2, kOverlay = 4 };

// A tile layer and what its name makes of its cells.
struct TileLayer {
  const json* Layer = nullptr;
  std::string Path;
  SetKind Kind = SetKind::kGround;
  uint8_t Flag = 0;  // for flag layers
};

// Layer and Cell are kept only so that an overfull tile can be reported at the editor cell that
// overflows it.
struct PlacedObject {
  uint32_t Tile = 0;  // game order: y * width + x
  uint16_t Code = 0;
  uint32_t Layer = 0;  // index into the tile layers
  uint32_t Cell = 0;   // index into that layer's data
};

std::string Pos(uint32_t x, uint32_t y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// substr clamps to the text, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The name of a resident as the wire's name codec carries it: letters, blanks and hyphens.
bool IsResidentName(std::string_view name) {
  // The length is counted in bytes; an empty name passes.
  if (name.size() > kMaxResidentName) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '-';
  });
}

class MapReader;

// The custom properties of a map or an object: each must be taken once; what is left over is
// a misspelt or unknown name.
class Properties {
 public:
  // Fails on a properties member that is not a list, on an entry without a string name or a value,
  // and on a name given twice; a missing "properties" member leaves the set empty.
  Properties(const MapReader& reader, const json& owner, const std::string& path);
  // The value, or null when the property is absent.
  const json* Take(const std::string& name);
  // fields_ keeps an entry after Take, so the path stays available for messages about a value
  // already taken; a name that never appeared throws std::out_of_range.
  const std::string& FieldOf(const std::string& name) const { return fields_.at(name); }
  // Reports only the first leftover name in alphabetical order.
  void RefuseOthers(std::string_view owner) const;

 private:
  const MapReader& reader_;
  // Points into the owner's JSON, which must outlive this object.
  std::map<std::string, const json*> values_;
  std::map<std::string, std::string> fields_;
};

// Holds references to the file name and the parsed tree, so both must outlive it; Read moves its
// result out, so it is called once.
class MapReader {
 public:
  MapReader(const std::string& file, const json& root) : file_(file), root_(root) {}

  MapFile Read();

  // Every check in the reader ends here, so the first fault stops the whole read.
  [[noreturn]] void Fail(std::string field, std::string message) const {
    throw ContentFailure{{file_, std::move(field), std::move(message)}};
  }
  // The field is the key alone at the root and "path.key" below it, e.g. "tilesets[0].firstgid".
  const json& Member(const json& object, const char* key, const std::string& path) const {
    const auto it = object.find(key);
    if (it == object.end()) Fail(path.empty() ? key : path + "." + key, "missing");
    return *it;
  }
  // The unsigned test comes first because an unsigned value above the int64_t range would read
  // back as a negative number and be reported wrongly; e.g. 2^63 fails here with its true value
  // shown.
  int64_t Int(const json& value, const std::string& field, int64_t lo, int64_t hi,
              const std::string& what) const {
    if (!value.is_number_integer()) Fail(field, what + " must be a whole number");
    const std::string range = " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(hi))
      Fail(field, what + " " + std::to_string(value.get<uint64_t>()) + range);
    const int64_t v = value.get<int64_t>();
    if (v < lo || v > hi) Fail(field, what + " " + std::to_string(v) + range);
    return v;
  }
  // A text in the game's code page, 1..max characters (0..max when it may be empty).
  std::string Text(const json& value, const std::string& field, size_t max, bool may_be_empty,
                   const std::string& what) const {
    if (!value.is_string()) Fail(field, what + " must be a string");
    const std::optional<std::string> text = ToGameText(value.get_ref<const std::string&>());
    if (!text) Fail(field, what + " holds a control character or one the game's code page lacks");
    if (text->empty() && !may_be_empty) Fail(field, what + " is empty");
    if (text->size() > max)
      Fail(field, what + " has " + std::to_string(text->size()) + " characters, at most " +
                      std::to_string(max));
    return *text;
  }

 private:
  void ReadHeader();
  void ReadMapProperties();
  void ReadTilesets();
  void CollectLayers(const json& layers, const std::string& path, int depth);
  void AddTileLayer(const json& layer, const std::string& path);
  void ReadTileLayer(uint32_t index);
  void ReadObjectLayer(const json& layer, const std::string& path);
  void ReadObject(const json& object, const std::string& path);
  void ReadExit(Properties& props, const std::string& path, uint16_t x, uint16_t y);
  void ReadSpawn(Properties& props, const std::string& path, uint16_t x, uint16_t y);
  void ReadResident(const json& object, Properties& props, const std::string& path, uint16_t x,
                    uint16_t y);
  // Takes either an NPC name or its index in NPCTable.
  uint8_t Npc(const json* value, const std::string& field) const;
  uint8_t Direction(const json* value, const std::string& field) const;
  void BuildTiles();
  void CheckStandingPlaces() const;
  // The tileset kind and tile id of a gid; none below the first tileset.
  std::optional<std::pair<SetKind, uint32_t>> Resolve(uint64_t gid) const;
  // Rebuilds the editor path of a tile cell for an error message.
  std::string CellField(uint32_t layer, uint32_t cell) const {
    return tile_layers_[layer].Path + ".data[" + std::to_string(cell) + "]";
  }
  // Editor cell (row, column) to game tile (x, y): rows run along X, columns along Y.
  uint32_t GameTile(uint32_t cell) const {
    const uint32_t x = cell / height_, y = cell % height_;
    return y * width_ + x;
  }

  const std::string& file_;
  const json& root_;
  MapFile out_;
  uint16_t width_ = 0, height_ = 0;  // the game's: X runs along the editor's rows
  std::vector<TileSetRef> sets_;
  std::vector<TileLayer> tile_layers_;
  // Object layers are kept as pointers into root_ with their paths and read after every tile
  // layer.
  std::vector<std::pair<const json*, std::string>> object_layers_;
  // Ground graphic per game tile; every cell must be set, since the ground layer may have no empty
  // cells.
  std::vector<uint16_t> ground_;
  // FlagBits per game tile.
  std::vector<uint8_t> flags_;
  // Index 0 holds the blocked layer's path, 1 the walkable layer's and 2 the overlay layer's; an
  // empty entry means that layer is absent.
  std::vector<std::string> flag_paths_;  // by flag bit order, for the door check
  // Scenery and wall objects in the order their layers were read; BuildTiles sorts them by tile.
  std::vector<PlacedObject> placed_;
  // Sign text and the sign object's path, both keyed by game tile; a tile holds at most one sign.
  std::map<uint32_t, std::string> signs_, sign_fields_;
  std::vector<std::pair<uint32_t, std::string>> standing_;  // tiles that must be walkable
  // Exit and resident paths keyed by game tile, only to find a second exit or resident on the same
  // tile.
  std::map<uint32_t, std::string> exit_tiles_, resident_tiles_;
};

Properties::Properties(const MapReader& reader, const json& owner, const std::string& path)
    : reader_(reader) {
  const auto it = owner.find("properties");
  if (it == owner.end()) return;
  const std::string base = path.empty() ? "properties" : path + ".properties";
  if (!it->is_array()) reader.Fail(base, "must be a list of properties");
  for (size_t i = 0; i < it->size(); ++i) {
    const json& p = (*it)[i];
    const std::string field = base + "[" + std::to_string(i) + "]";
    if (!p.is_object()) reader.Fail(field, "must be a property");
    const json& name = reader.Member(p, "name", field);
    if (!name.is_string()) reader.Fail(field + ".name", "must be a string");
    const std::string& key = name.get_ref<const std::string&>();
    // A duplicate is reported at the second entry, at its index in the list.
    if (values_.count(key) != 0) reader.Fail(field, "a second property \"" + key + "\"");
    values_[key] = &reader.Member(p, "value", field);
    // Values are named by property name, not by list index, e.g.
    // "layers[2].objects[0].properties.text".
    fields_[key] = base + "." + key;
  }
}

// Erasing the value means a second Take of the same name returns null and RefuseOthers sees only
// names never taken.
const json* Properties::Take(const std::string& name) {
  const auto it = values_.find(name);
  if (it == values_.end()) return nullptr;
  const json* value = it->second;
  values_.erase(it);
  return value;
}

void Properties::RefuseOthers(std::string_view owner) const {
  if (values_.empty()) return;
  const std::string& name = values_.begin()->first;
  reader_.Fail(fields_.at(name), "unknown property \"" + name + "\" of " + std::string(owner));
}

// Steps depend on their order: tile layers need the map size and the sorted tilesets, BuildTiles
// needs every placed object and sign, and CheckStandingPlaces reads the built tile records.
MapFile MapReader::Read() {
  if (!root_.is_object()) Fail("", "the file is not a map object");
  ReadHeader();
  ReadMapProperties();
  ReadTilesets();
  CollectLayers(Member(root_, "layers", ""), "layers", 0);
  if (std::none_of(tile_layers_.begin(), tile_layers_.end(),
                   [](const TileLayer& l) { return l.Kind == SetKind::kGround; }))
    Fail("layers", "no tile layer named \"ground\"");
  const size_t cells = size_t{width_} * height_;
  ground_.assign(cells, 0);
  flags_.assign(cells, 0);
  // Three slots, one per flag layer; ReadTileLayer fills the slot of each flag layer it reads.
  flag_paths_.assign(3, "");
  for (uint32_t i = 0; i < tile_layers_.size(); ++i) ReadTileLayer(i);
  for (const auto& [layer, path] : object_layers_) ReadObjectLayer(*layer, path);
  BuildTiles();
  CheckStandingPlaces();
  return std::move(out_);
}

void MapReader::ReadHeader() {
  const auto type = root_.find("type");
  // "type" may be absent, but if present it must be "map".
  if (type != root_.end() && *type != "map") Fail("type", "not a map");
  if (Member(root_, "orientation", "") != "isometric")
    Fail("orientation", "the game's maps are isometric");
  if (Member(root_, "tilewidth", "") != kTileWidth ||
      Member(root_, "tileheight", "") != kTileHeight)
    Fail("tilewidth", "the game's tiles are 64 x 32");
  // An absent "infinite" counts as a fixed-size map.
  const auto infinite = root_.find("infinite");
  if (infinite != root_.end() && *infinite != false)
    Fail("infinite", "the game's maps have a fixed size");
  // The editor's rows are the game's X and its columns the game's Y.
  height_ =
      static_cast<uint16_t>(Int(Member(root_, "width", ""), "width", 1, kMaxMapSide, "width"));
  // The size check below uses a lower bound of a 4-byte header plus 2 bytes per tile: a 200 x 150
  // map needs at least 60,004 bytes. UnpackedMapSize gives the exact count.
  width_ =
      static_cast<uint16_t>(Int(Member(root_, "height", ""), "height", 1, kMaxMapSide, "height"));
  // Every tile record takes at least two bytes of the unpacked payload.
  if (4 + 2 * size_t{width_} * height_ > kMaxUnpackedMapSize)
    Fail("width", "a map of " + std::to_string(height_) + " x " + std::to_string(width_) +
                      " tiles unpacks past the client's limit of " +
                      std::to_string(kMaxUnpackedMapSize) + " bytes");
  out_.Map.Tiles.Width = width_;
  out_.Map.Tiles.Height = height_;
}

// "id" and "area" are both required, and any other map property is refused.
void MapReader::ReadMapProperties() {
  Properties props(*this, root_, "");
  const json* id = props.Take("id");
  if (id == nullptr) Fail("properties", "the map has no property \"id\"");
  out_.Map.Id = static_cast<uint16_t>(Int(*id, props.FieldOf("id"), 0, kMaxMapId, "id"));
  const json* area = props.Take("area");
  if (area == nullptr) Fail("properties", "the map has no property \"area\"");
  out_.Map.Area = Text(*area, props.FieldOf("area"), kMaxAreaLength, false, "the area name");
  props.RefuseOthers("a map");
}

// Each of the four kinds must appear at most once, and no two tilesets may share a firstgid.
void MapReader::ReadTilesets() {
  const json& sets = Member(root_, "tilesets", "");
  if (!sets.is_array()) Fail("tilesets", "must be a list");
  for (size_t i = 0; i < sets.size(); ++i) {
    const std::string path = "tilesets[" + std::to_string(i) + "]";
    const json& set = sets[i];
    if (!set.is_object()) Fail(path, "must be a tileset");
    TileSetRef ref;
    ref.FirstGid = static_cast<uint32_t>(
        Int(Member(set, "firstgid", path), path + ".firstgid", 1, kMaxGid, "firstgid"));
    // A tileset is known by its file's name ("tilesets/ground.tsj"), or by its own name when
    // it is kept inside the map.
    std::string name, field = path + ".source";
    // "tilesets/ground.tsj" loses everything up to the last slash and then everything from its
    // first dot, leaving "ground"; with no slash, npos + 1 wraps to 0 and the whole name is kept.
    if (const auto source = set.find("source"); source != set.end() && source->is_string()) {
      name = source->get<std::string>();
      name = name.substr(name.find_last_of("/\\") + 1);
      name = name.substr(0, name.find('.'));
    } else if (const auto own = set.find("name"); own != set.end() && own->is_string()) {
      name = own->get<std::string>();
      field = path + ".name";
    } else {
      Fail(path, "names neither a source file nor itself");
    }
    if (name == "ground") {
      ref.Kind = SetKind::kGround;
    } else if (name == "scenery") {
      ref.Kind = SetKind::kScenery;
    } else if (name == "walls") {
      ref.Kind = SetKind::kWalls;
    } else if (name == "flags") {
      ref.Kind = SetKind::kFlags;
    } else {
      Fail(field, "unknown tileset \"" + name + "\": maps use ground, scenery, walls and flags");
    }
    for (const TileSetRef& other : sets_) {
      // A second tileset of a kind is checked before a shared firstgid, so the earlier of the two
      // messages wins.
      if (other.Kind == ref.Kind) Fail(field, "a second " + name + " tileset");
      if (other.FirstGid == ref.FirstGid) Fail(path + ".firstgid", "a second tileset starts there");
    }
    sets_.push_back(ref);
  }
  // After sorting, the last set whose FirstGid is at most a gid is the one that owns it.
  std::sort(sets_.begin(), sets_.end(),
            [](const TileSetRef& a, const TileSetRef& b) { return a.FirstGid < b.FirstGid; });
}

// Flattens groups depth first in document order, so tile layers keep their drawing order, which
// BuildTiles relies on for the order of objects on a tile.
void MapReader::CollectLayers(const json& layers, const std::string& path, int depth) {
  if (!layers.is_array()) Fail(path, "must be a list of layers");
  if (depth > kMaxGroupDepth) Fail(path, "layer groups nested too deep");
  for (size_t i = 0; i < layers.size(); ++i) {
    const std::string here = path + "[" + std::to_string(i) + "]";
    const json& layer = layers[i];
    if (!layer.is_object()) Fail(here, "must be a layer");
    const json& type = Member(layer, "type", here);
    if (type == "tilelayer") {
      AddTileLayer(layer, here);
    } else if (type == "objectgroup") {
      const json& name = Member(layer, "name", here);
      // Any name that begins with "objects" is accepted.
      if (!name.is_string() || !StartsWith(name.get_ref<const std::string&>(), "objects"))
        Fail(here + ".name", "object layers are named objects, objects2, ...");
      object_layers_.emplace_back(&layer, here);
    } else if (type == "group") {
      CollectLayers(Member(layer, "layers", here), here + ".layers", depth + 1);
    } else if (type != "imagelayer") {  // pictures to trace over: nothing of the game's
      Fail(here + ".type", "unknown layer type");
    }
  }
}

// The layer name decides what the cells mean; ground and each flag layer may appear once, and
// scenery and wall layers any number of times under names that begin with "scenery" or "walls".
void MapReader::AddTileLayer(const json& layer, const std::string& path) {
  const json& name_value = Member(layer, "name", path);
  if (!name_value.is_string()) Fail(path + ".name", "must be a string");
  const std::string& name = name_value.get_ref<const std::string&>();
  TileLayer t{&layer, path};
  if (name == "ground") {
    t.Kind = SetKind::kGround;
  } else if (StartsWith(name, "scenery")) {
    t.Kind = SetKind::kScenery;
  } else if (StartsWith(name, "walls")) {
    t.Kind = SetKind::kWalls;
  } else if (name == "blocked" || name == "walkable" || name == "overlay") {
    t.Kind = SetKind::kFlags;
    // blocked sets kBlocked, walkable sets kOpened and overlay sets kOverlay.
    t.Flag = name == "blocked" ? kBlocked : name == "walkable" ? kOpened : kOverlay;
  } else {
    Fail(path + ".name", "unknown tile layer \"" + name +
                             "\": ground, scenery..., walls..., blocked, walkable or overlay");
  }
  // Flag is 0 for every layer that is not a flag layer, so the Flag comparison only separates the
  // three flag layers from each other.
  const bool once = t.Kind == SetKind::kGround || t.Kind == SetKind::kFlags;
  for (const TileLayer& other : tile_layers_)
    if (once && other.Kind == t.Kind && other.Flag == t.Flag)
      Fail(path + ".name", "a second layer \"" + name + "\"");
  tile_layers_.push_back(t);
}

// Example with ground at firstgid 1 and scenery at 257: gid 300 resolves to scenery id 43. No
// upper bound is checked here; ReadTileLayer checks each kind's range.
std::optional<std::pair<SetKind, uint32_t>> MapReader::Resolve(uint64_t gid) const {
  const TileSetRef* set = nullptr;
  for (const TileSetRef& s : sets_)
    if (s.FirstGid <= gid) set = &s;
  if (set == nullptr) return std::nullopt;
  return std::make_pair(set->Kind, static_cast<uint32_t>(gid - set->FirstGid));
}

void MapReader::ReadTileLayer(uint32_t index) {
  const TileLayer& t = tile_layers_[index];
  const json& layer = *t.Layer;
  // An absent encoding is accepted; anything but "csv" is refused.
  if (const auto encoding = layer.find("encoding"); encoding != layer.end() && *encoding != "csv")
    Fail(t.Path + ".encoding", "tile layers are saved as CSV (the map's tile layer format)");
  for (const char* side : {"width", "height"}) {
    const auto it = layer.find(side);
    // The layer's "width" is the editor's width, which is the game's height_, and its "height" is
    // the game's width_.
    const uint16_t expected = std::string_view(side) == "width" ? height_ : width_;
    if (it != layer.end() && *it != expected)
      Fail(t.Path + "." + side, "differs from the map's " + std::string(side));
  }
  const json& data = Member(layer, "data", t.Path);
  const size_t cells = size_t{width_} * height_;
  if (!data.is_array() || data.size() != cells)
    Fail(t.Path + ".data", "holds " + std::to_string(data.is_array() ? data.size() : 0) +
                               " cells where the map has " + std::to_string(height_) + " x " +
                               std::to_string(width_) + " = " + std::to_string(cells));
  for (uint32_t cell = 0; cell < cells; ++cell) {
    const json& value = data[cell];
    // Built only for an error: a large map has millions of cells.
    const auto field = [&] { return t.Path + ".data[" + std::to_string(cell) + "]"; };
    // A gid must be a non-negative whole number; a zero stored as a signed integer is accepted
    // too.
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() == 0))
      Fail(field(), "a gid must be a whole number, 0 or more");
    // Read as 64 bits so that a value beyond 32 bits is refused below rather than cut short.
    const uint64_t gid = value.get<uint64_t>();
    const uint32_t tile = GameTile(cell);
    const auto where = [&] { return " on tile " + Pos(tile % width_, tile / width_); };
    // Gid 0 is an empty cell; only the ground layer must fill every cell.
    if (gid == 0) {
      if (t.Kind == SetKind::kGround) Fail(field(), "no ground" + where());
      continue;
    }
    // Any of the top four bits set, or any bit past 32, is refused.
    if ((gid & kFlipBits) != 0 || gid > 0xFFFFFFFFu)
      Fail(field(), "a flipped or turned tile" + where() + ": the game draws tiles as they are");
    const auto resolved = Resolve(gid);
    if (!resolved) Fail(field(), "gid " + std::to_string(gid) + " belongs to no tileset");
    const auto [kind, id] = *resolved;
    if (kind != t.Kind)
      Fail(field(), std::string("a ") + KindName(kind) + " tile in a " + KindName(t.Kind) +
                        " layer" + where());
    switch (kind) {
      case SetKind::kGround:
        if (id >= kGroundSetSize)
          Fail(field(), "ground " + std::to_string(id) + " is past the ground set (" +
                            std::to_string(kGroundSetSize) + ")" + where());
        ground_[tile] = static_cast<uint16_t>(id);
        break;
      case SetKind::kScenery:
        if (id > kMaxSceneryGraphic)
          Fail(field(), "scenery " + std::to_string(id) + " has no object code (at most " +
                            std::to_string(kMaxSceneryGraphic) + ")" + where());
        // Scenery id 0 becomes object code 1.
        placed_.push_back({tile, static_cast<uint16_t>(id + 1), index, cell});
        break;
      case SetKind::kWalls:
        if (id > kMaxWallGraphic)
          Fail(field(), "wall " + std::to_string(id) + " has no object code (at most " +
                            std::to_string(kMaxWallGraphic) + ")" + where());
        placed_.push_back({tile, static_cast<uint16_t>(id + kFirstWallCode), index, cell});
        break;
      case SetKind::kFlags:
        // Which of the marker pictures is used does not matter; the layer's Flag decides what the
        // cell sets.
        if (id >= kFlagTiles) Fail(field(), "flag tile " + std::to_string(id) + " is not a marker");
        // The clash is found by whichever of the blocked and walkable layers is read second.
        if ((t.Flag == kBlocked && (flags_[tile] & kOpened) != 0) ||
            (t.Flag == kOpened && (flags_[tile] & kBlocked) != 0))
          Fail(field(), "tile both blocked and walkable" + where());
        flags_[tile] |= t.Flag;
        break;
    }
  }
  // Records the layer path so that BuildTiles can point at the walkable layer's cell when it
  // refuses a door.
  if (t.Kind == SetKind::kFlags)
    flag_paths_[t.Flag == kBlocked ? 0 : t.Flag == kOpened ? 1 : 2] = t.Path;
}

void MapReader::ReadObjectLayer(const json& layer, const std::string& path) {
  const json& objects = Member(layer, "objects", path);
  if (!objects.is_array()) Fail(path + ".objects", "must be a list of objects");
  for (size_t i = 0; i < objects.size(); ++i)
    ReadObject(objects[i], path + ".objects[" + std::to_string(i) + "]");
}

// Turns the object's pixel position into a game tile, then hands its properties to the handler for
// its type; after the handler, any property it did not take fails.
void MapReader::ReadObject(const json& object, const std::string& path) {
  if (!object.is_object()) Fail(path, "must be an object");
  // A template keeps the object's type and properties in a file of its own.
  if (object.contains("template")) Fail(path + ".template", "detach the object from its template");
  // Saved as "type", or as "class" by editor versions 1.9 and 1.10.
  std::string type;
  // Both keys are read in turn, so a non-empty "class" overrides "type".
  for (const char* key : {"type", "class"}) {
    const auto it = object.find(key);
    if (it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
      type = it->get<std::string>();
  }
  // Object positions count tile heights along both of the editor's axes.
  double position[2];
  // The editor's x is counted along its columns, which are the game's Y. Example: x = 70, y = 130
  // give floor(70/32) = 2 and floor(130/32) = 4, so game x = 4, y = 2.
  const char* axes[2] = {"x", "y"};
  const uint16_t limits[2] = {height_, width_};
  for (int a = 0; a < 2; ++a) {
    const json& v = Member(object, axes[a], path);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
      Fail(path + "." + axes[a], "must be a number");
    position[a] = std::floor(v.get<double>() / kTileHeight);
    if (position[a] < 0 || position[a] >= limits[a])
      Fail(path + "." + axes[a], "the object lies outside the map");
  }
  const auto x = static_cast<uint16_t>(position[1]), y = static_cast<uint16_t>(position[0]);
  const uint32_t tile = uint32_t{y} * width_ + x;
  Properties props(*this, object, path);
  if (type == "exit") {
    ReadExit(props, path, x, y);
  } else if (type == "spawn") {
    ReadSpawn(props, path, x, y);
  } else if (type == "resident") {
    ReadResident(object, props, path, x, y);
  } else if (type == "sign") {
    const json* text = props.Take("text");
    if (text == nullptr) Fail(path + ".properties", "a sign without a property \"text\"");
    // The path is recorded before the text is checked, so a second sign on a tile fails before its
    // text is looked at.
    if (!sign_fields_.emplace(tile, path).second) Fail(path, "a second sign on tile " + Pos(x, y));
    signs_[tile] = Text(*text, props.FieldOf("text"), kMaxSignLength, false, "the text");
  } else if (type == "start") {
    if (out_.Map.Start) Fail(path, "a second start point");
    out_.Map.Start = {x, y};
    out_.StartField = path;
    // The start point must land on a walkable tile, which CheckStandingPlaces checks once the
    // tiles are built.
    standing_.emplace_back(tile, path);
  } else if (type.empty()) {
    Fail(path + ".type", "an object without a type: exit, spawn, resident, sign or start");
  } else {
    Fail(path + ".type", "unknown object type \"" + type + "\"");
  }
  // Reached only by the types handled above, after they have taken their properties.
  props.RefuseOthers(type.empty() ? "an object" : "a " + type);
}

// Needs "map", "x" and "y"; "direction" defaults to 0 and "min_level" keeps MapExit's default when
// absent.
void MapReader::ReadExit(Properties& props, const std::string& path, uint16_t x, uint16_t y) {
  MapExit exit;
  exit.X = x;
  exit.Y = y;
  const json* map = props.Take("map");
  // The target map name is only required to be a non-empty string here.
  if (map == nullptr || !map->is_string() || map->get_ref<const std::string&>().empty())
    Fail(path + ".properties.map", "an exit names its target map (the file's name, \"field\")");
  for (const char* axis : {"x", "y"}) {
    const json* v = props.Take(axis);
    if (v == nullptr) Fail(path + ".properties", std::string("an exit without a target ") + axis);
    const auto c = static_cast<uint16_t>(
        Int(*v, props.FieldOf(axis), 0, kMaxPlacementCoordinate, std::string("target ") + axis));
    (axis[0] == 'x' ? exit.TargetX : exit.TargetY) = c;
  }
  exit.Direction = Direction(props.Take("direction"), path + ".properties.direction");
  if (const json* level = props.Take("min_level"))
    exit.MinLevel =
        static_cast<uint8_t>(Int(*level, props.FieldOf("min_level"), 0, kMaxMinLevel, "min_level"));
  // At most one exit per tile.
  if (!exit_tiles_.emplace(uint32_t{y} * width_ + x, path).second)
    Fail(path, "a second exit on tile " + Pos(x, y));
  out_.Map.Exits.push_back(exit);
  // ExitTargets grows alongside Exits, so the same index names an exit's target map and its object
  // path.
  out_.ExitTargets.push_back({map->get<std::string>(), path});
  standing_.emplace_back(uint32_t{y} * width_ + x, path);
}

// "npc" is required; "count", "radius" and "respawn" keep MapSpawn's defaults when absent. Several
// spawns may share a tile.
void MapReader::ReadSpawn(Properties& props, const std::string& path, uint16_t x, uint16_t y) {
  MapSpawn spawn;
  spawn.X = x;
  spawn.Y = y;
  spawn.Npc = Npc(props.Take("npc"), path + ".properties.npc");
  if (const json* v = props.Take("count"))
    spawn.Count =
        static_cast<uint16_t>(Int(*v, props.FieldOf("count"), 1, kMaxSpawnCount, "count"));
  if (const json* v = props.Take("radius"))
    spawn.Radius =
        static_cast<uint16_t>(Int(*v, props.FieldOf("radius"), 0, kMaxSpawnRadius, "radius"));
  if (const json* v = props.Take("respawn"))
    spawn.RespawnMs = static_cast<uint32_t>(
        Int(*v, props.FieldOf("respawn"), 1, kMaxRespawnSeconds, "respawn (seconds)") * 1000);
  out_.Map.Spawns.push_back(spawn);
  standing_.emplace_back(uint32_t{y} * width_ + x, path);
}

// Gathers one resident; a name, a role, what it says, and a chest or board number with a title are
// optional, except that the role decides which of the numbers must or may be given.
void MapReader::ReadResident(const json& object, Properties& props, const std::string& path,
                             uint16_t x, uint16_t y) {
  MapResident resident;
  resident.X = x;
  resident.Y = y;
  resident.Npc = Npc(props.Take("npc"), path + ".properties.npc");
  resident.Direction = Direction(props.Take("direction"), path + ".properties.direction");
  // The name is the object's own "name" member, not a custom property.
  if (const auto name = object.find("name"); name != object.end()) {
    if (!name->is_string() || !IsResidentName(name->get_ref<const std::string&>()))
      Fail(path + ".name", "a resident's name has at most 15 letters, blanks and hyphens");
    resident.Name = name->get<std::string>();
  }
  if (const json* role = props.Take("role")) {
    if (!role->is_string()) Fail(props.FieldOf("role"), "must be a string");
    resident.Role = role->get<std::string>();
    const bool known = std::any_of(std::begin(kResidentRoles), std::end(kResidentRoles),
                                   [&](const char* r) { return resident.Role == r; });
    // An empty role is allowed and means no role.
    if (!known && !resident.Role.empty())
      Fail(props.FieldOf("role"), "unknown role \"" + resident.Role + "\"");
  }
  if (const json* says = props.Take("says"))
    resident.Says = Text(*says, props.FieldOf("says"), kMaxSaysLength, true, "what it says");
  // A chest number is required exactly when the role is "chest".
  if (const json* chest = props.Take("chest")) {
    if (resident.Role != "chest") Fail(props.FieldOf("chest"), "only a chest has a number");
    resident.Chest =
        static_cast<uint16_t>(Int(*chest, props.FieldOf("chest"), 1, 65535, "the chest number"));
    out_.ChestFields.emplace_back(resident.Chest, props.FieldOf("chest"));
  } else if (resident.Role == "chest") {
    Fail(path + ".properties", "a chest without a property \"chest\" (its number)");
  }
  // Both are taken before the role is tested so that neither is left over for RefuseOthers; a town
  // board needs both, and any other role accepts neither.
  const json* board = props.Take("board");
  const json* title = props.Take("title");
  if (resident.Role == "board") {
    if (board == nullptr)
      Fail(path + ".properties", "a town board without a property \"board\" (its number)");
    if (title == nullptr) Fail(path + ".properties", "a town board without a property \"title\"");
    resident.Board =
        static_cast<uint16_t>(Int(*board, props.FieldOf("board"), 1, 65535, "the board number"));
    resident.Title = Text(*title, props.FieldOf("title"), kMaxBoardTitleLength, false, "the title");
    out_.BoardFields.emplace_back(resident.Board, props.FieldOf("board"));
  } else if (board != nullptr || title != nullptr) {
    // Reports the board number when both are present.
    Fail(props.FieldOf(board != nullptr ? "board" : "title"),
         "only a town board has a number and a title");
  }
  // At most one resident per tile.
  if (!resident_tiles_.emplace(uint32_t{y} * width_ + x, path).second)
    Fail(path, "a second resident on tile " + Pos(x, y));
  out_.Map.Residents.push_back(std::move(resident));
  standing_.emplace_back(uint32_t{y} * width_ + x, path);
}

// A string must match an NPCTable name exactly, and the first match wins; a number must be a valid
// table index.
uint8_t MapReader::Npc(const json* value, const std::string& field) const {
  if (value == nullptr) Fail(field, "missing: the NPC's number or name");
  if (value->is_string()) {
    for (int32_t i = 0; i < ZO_NPCCount; ++i)
      if (NPCTable[static_cast<size_t>(i)].Name == value->get_ref<const std::string&>())
        return static_cast<uint8_t>(i);
    Fail(field, "no NPC named \"" + value->get<std::string>() + "\"");
  }
  return static_cast<uint8_t>(Int(*value, field, 0, ZO_NPCCount - 1, "NPC"));
}

// Optional; an absent direction is 0.
uint8_t MapReader::Direction(const json* value, const std::string& field) const {
  return value == nullptr ? 0 : static_cast<uint8_t>(Int(*value, field, 0, 3, "direction"));
}

// Builds one record per game tile in tile order, joining ground, objects, flags and sign, and
// refuses overfull tiles, open walkable doors and signs on doors.
void MapReader::BuildTiles() {
  // Each tile's objects in layer order: the layers were read in order, so a stable sort by
  // tile keeps it.
  std::stable_sort(placed_.begin(), placed_.end(),
                   [](const PlacedObject& a, const PlacedObject& b) { return a.Tile < b.Tile; });
  // After the sort, entry i sharing a tile with entry i - kMaxObjectsPerTile means that tile holds
  // one object more than allowed; the excess cell named is the first one in layer order.
  for (size_t i = kMaxObjectsPerTile; i < placed_.size(); ++i) {
    if (placed_[i].Tile == placed_[i - kMaxObjectsPerTile].Tile) {
      const uint32_t tile = placed_[i].Tile;
      Fail(CellField(placed_[i].Layer, placed_[i].Cell), "an 18th object on tile " +
                                                             Pos(tile % width_, tile / width_) +
                                                             ": a tile holds at most 17");
    }
  }
  MapPayload& tiles = out_.Map.Tiles;
  tiles.Tiles.reserve(ground_.size());
  tiles.ObjectCodes.reserve(placed_.size());
  std::vector<uint16_t> codes;
  // Walks placed_ alongside the tile loop, which works because placed_ is sorted by tile.
  size_t next = 0;
  for (uint32_t tile = 0; tile < ground_.size(); ++tile) {
    codes.clear();
    bool door = false;
    for (; next < placed_.size() && placed_[next].Tile == tile; ++next) {
      const uint16_t code = placed_[next].Code;
      codes.push_back(code);
      // A tile counts as a door when any wall on it has a graphic that OpenDoorGraphic reports.
      if (code >= kFirstWallCode && OpenDoorGraphic(static_cast<uint16_t>(code - kFirstWallCode)))
        door = true;
    }
    const uint8_t flags = flags_[tile];
    const std::string where = Pos(tile % width_, tile / width_);
    // The cell index is GameTile reversed: with width_ 4 and height_ 3, tile 6 is x = 2, y = 1, so
    // the cell is 2 * 3 + 1 = 7.
    if (door && (flags & kOpened) != 0)
      Fail(flag_paths_[1] + ".data[" + std::to_string((tile % width_) * height_ + tile / width_) +
               "]",
           "the walkable layer opens the closed door on tile " + where);
    std::optional<std::string> sign;
    if (const auto it = signs_.find(tile); it != signs_.end()) {
      if (door) Fail(sign_fields_.at(tile), "a sign on the door of tile " + where);
      sign = std::move(it->second);
    }
    // A tile with objects on it is blocked unless the walkable layer opens it.
    const bool walkable = (flags & kBlocked) == 0 && ((flags & kOpened) != 0 || codes.empty());
    const bool interactive = door || sign.has_value();
    tiles.AddTile(ground_[tile], codes, walkable, (flags & kOverlay) != 0, interactive,
                  std::move(sign));
  }
}

// Must run after BuildTiles, since it looks up the built record by game tile.
void MapReader::CheckStandingPlaces() const {
  for (const auto& [tile, path] : standing_) {
    if (!out_.Map.Tiles.Tiles[tile].Walkable)
      Fail(path, "stands on tile " + Pos(tile % width_, tile / width_) + ", which is not walkable");
  }
}

// "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ..." and
// "[json.exception.out_of_range.406] number overflow ..." without their prefixes.
std::string ParseErrorText(const std::string& what) {
  // "...column 7: syntax error ..." keeps "syntax error ...", "[json.exception.out_of_range.406]
  // number overflow ..." keeps "number overflow ...", and text with neither pattern is returned
  // whole.
  const size_t column = what.find("column ");
  if (column != std::string::npos) {
    const size_t colon = what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  const size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

MapFile ReadMapFile(const std::string& file_name, std::string_view text) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      column = text[i] == '\n' ? 1 : column + 1;
      if (text[i] == '\n') ++line;
    }
    throw ContentFailure{{file_name,
                          "line " + std::to_string(line) + ", column " + std::to_string(column),
                          "not JSON: " + ParseErrorText(e.what())}};
  } catch (const json::exception& e) {  // a number too large for a double, ...
    throw ContentFailure{{file_name, "", "not JSON: " + ParseErrorText(e.what())}};
  }
  MapFile out;
  try {
    // A JSON error thrown inside the reader loses its library prefix but gets no field path.
    out = MapReader(file_name, root).Read();
  } catch (const json::exception& e) {
    // The reader checks every type before it takes a value; this is its safety net.
    throw ContentFailure{{file_name, "", ParseErrorText(e.what())}};
  }
  // Drops the last extension: "field.json" gives "field", and a name with no dot is kept whole.
  const size_t dot = file_name.rfind('.');
  out.Map.Name = file_name.substr(0, dot);
  return out;
}

// Adds, per tile, 10 bits plus 1, 2 or 6 bits for 0, 1 or more objects, 11 bits per object, 4 more
// bits, and 8 bits plus 8 per character when there is a sign, then rounds each tile up to whole
// bytes after a 4-byte header. A bare tile is 15 bits, i.e. 2 bytes, which is the lower bound
// ReadHeader uses; two objects give 42 bits, i.e. 6 bytes.
size_t UnpackedMapSize(const MapPayload& tiles) {
  size_t bytes = 4;
  for (uint32_t i = 0; i < tiles.Tiles.size(); ++i) {
    const MapTileRecord& t = tiles.Tiles[i];
    const size_t n = t.ObjectCount;
    size_t bits = 10 + (n == 0 ? 1 : n == 1 ? 2 : 6) + 11 * n + 3 + 1;
    if (const auto sign = tiles.Signs.find(i); sign != tiles.Signs.end())
      bits += 8 + 8 * sign->second.size();
    bytes += (bits + 7) / 8;
  }
  return bytes;
}
