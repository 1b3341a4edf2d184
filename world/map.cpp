/*
 * Holds a map's tile grid, the scenery and wall parts it owns, and the doors it has opened.
 * LoadPayload decodes the bytes, and Build sizes the grid through Create, copies each tile record
 * with its sign text, and turns each object code into a placed fixture. Art the picture tables
 * lack is counted and logged once per map. Clear detaches objects held elsewhere and frees the
 * rest.
 */
#include "world/map.h"

#include <algorithm>
#include <string>

#include "library/log.h"
#include "world/picture_numbers.h"

namespace {

// NPCs of these kinds are left out of CountObjects.
constexpr int32_t kUncountedNPCKinds[] = {189, 191};

// What a payload names that the art lacks, told once per map instead of once per tile.
struct MissingArt {
  uint32_t Tiles = 0;
  uint32_t Objects = 0;
  int32_t FirstX = -1, FirstY = -1, FirstGround = 0;

  void Ground(int32_t x, int32_t y, int32_t ground) {
    // Post-increment: only the first call sees 0 and records the tile.
    if (Tiles++ == 0) {
      FirstX = x;
      FirstY = y;
      FirstGround = ground;
    }
  }
  // Logs nothing when all art exists; missing ground is a warning, missing object art only
  // information.
  void Report(int32_t width, int32_t height) const {
    if (Tiles > 0) {
      LogWarning("map", "map " + std::to_string(width) + " x " + std::to_string(height) + ": " +
                            std::to_string(Tiles) + " tiles name ground graphics past " +
                            std::to_string(pictures::kGroundCount) + ", first " +
                            std::to_string(FirstGround) + " at " + std::to_string(FirstX) + " " +
                            std::to_string(FirstY));
    }
    if (Objects > 0) {
      LogInfo("map", std::to_string(Objects) + " scenery and wall parts name no picture");
    }
  }
};

bool SceneryHasArt(int32_t graphic) {
  return graphic >= 0 && graphic < pictures::kSceneryCount;
}
bool WallHasArt(int32_t graphic) {
  return graphic >= 0 && graphic < pictures::kWallCount;
}

}  // namespace

ZO_Map::~ZO_Map() {
  Clear();
}

void ZO_Map::Clear() {
  // Objects owned elsewhere keep their coordinates but lose the map; the map's own ones go
  // after every tile list is empty, so their destructors touch no tile.
  for (int32_t i = 0; i < width_ * height_; ++i) {
    for (ZO_Object* object : tiles_[i].Objects) object->Pos_.Map = nullptr;
    tiles_[i].Objects.clear();
  }
  // The door list is emptied before the fixtures it points into.
  open_doors_.clear();
  fixtures_.clear();
  tiles_.reset();
  width_ = height_ = 0;
}

void ZO_Map::Create(int32_t width, int32_t height) {
  Clear();
  // A size outside 1..kMaxMapSide leaves the map empty with width 0, which Build takes as failure.
  if (width < 1 || height < 1 || width > kMaxMapSide || height > kMaxMapSide) return;
  tiles_ = std::make_unique<ZO_Map_Tile[]>(static_cast<size_t>(width) * height);
  width_ = width;
  height_ = height;
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      // Tiles are stored column by column: with height 4, tile (2, 1) is index 2 * 4 + 1 = 9.
      ZO_Map_Tile& tile = tiles_[static_cast<size_t>(x) * height + y];
      tile.Owner = this;
      tile.X = static_cast<int16_t>(x);
      tile.Y = static_cast<int16_t>(y);
    }
  }
}

void ZO_Map::Place(std::unique_ptr<ZO_Object> fixture, int32_t x, int32_t y) {
  fixture->SetPosition(this, x, y);
  fixtures_.push_back(std::move(fixture));
}

bool ZO_Map::Build(const MapPayload& payload) {
  Create(payload.Width, payload.Height);
  // A payload whose tile count differs from width x height leaves no map.
  if (width_ == 0 || payload.Tiles.size() != static_cast<size_t>(width_) * height_) {
    Clear();
    return false;
  }
  MissingArt missing;
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      // The payload lists tiles row by row: tile (2, 1) of a 3 x 4 map is payload index 1 * 3 + 2
      // = 5. Tile converts to the stored order, and signs are keyed by this payload index.
      const uint32_t index = static_cast<uint32_t>(y * width_ + x);
      const MapTileRecord& record = payload.Tiles[index];
      ZO_Map_Tile& tile = *Tile(x, y);
      tile.Ground = record.Ground;
      tile.Walkable = record.Walkable;
      tile.Overlay = record.Overlay;
      tile.Interactive = record.Interactive;
      // A ground past the table is still stored; it is only counted.
      if (tile.Ground >= pictures::kGroundCount) missing.Ground(x, y, tile.Ground);
      if (auto sign = payload.Signs.find(index); sign != payload.Signs.end()) {
        tile.SignText = std::make_unique<std::string>(sign->second);
      }
      // A tile whose object range runs past the code list keeps its ground and sign but gets no
      // objects.
      if (size_t{record.FirstObject} + record.ObjectCount > payload.ObjectCodes.size()) continue;
      for (uint16_t code : payload.ObjectsOf(record)) {
        // Scenery codes start at 1, so code 0 gives graphic -1 and counts as missing art; objects
        // without art are still placed.
        if (code < kFirstWallCode) {
          const int32_t graphic = code - 1;
          missing.Objects += SceneryHasArt(graphic) ? 0 : 1;
          Place(std::make_unique<ZO_SceneryObject>(graphic), x, y);
        } else {
          const int32_t graphic = code - kFirstWallCode;
          missing.Objects += WallHasArt(graphic) ? 0 : 1;
          Place(std::make_unique<ZO_WallPart>(graphic), x, y);
        }
      }
    }
  }
  missing.Report(width_, height_);
  return true;
}

bool ZO_Map::LoadPayload(std::span<const uint8_t> payload) {
  std::optional<MapPayload> decoded = UnpackMapPayload(payload);
  // A failed decode clears the map, so the previous map is not kept.
  if (!decoded) {
    Clear();
    return false;
  }
  return Build(*decoded);
}

ZO_Map_Tile* ZO_Map::Tile(int32_t x, int32_t y) {
  return IsInMap(x, y) ? &tiles_[static_cast<size_t>(x) * height_ + y] : nullptr;
}

const ZO_Map_Tile* ZO_Map::Tile(int32_t x, int32_t y) const {
  return IsInMap(x, y) ? &tiles_[static_cast<size_t>(x) * height_ + y] : nullptr;
}

bool ZO_Map::IsInteractive(int32_t x, int32_t y) const {
  const ZO_Map_Tile* tile = Tile(x, y);
  return tile != nullptr && tile->Interactive;
}

int32_t ZO_Map::CountObjects(int32_t x, int32_t y, uint8_t type) const {
  const ZO_Map_Tile* tile = Tile(x, y);
  if (tile == nullptr) return 0;
  return static_cast<int32_t>(
      std::count_if(tile->Objects.begin(), tile->Objects.end(), [type](const ZO_Object* o) {
        if (o->Type != type) return false;
        // Only NPCs are filtered by kind; objects of other types always count.
        if (type != OT_NPC) return true;
        const int32_t kind = o->NPCKind();
        return std::find(std::begin(kUncountedNPCKinds), std::end(kUncountedNPCKinds), kind) ==
               std::end(kUncountedNPCKinds);
      }));
}

std::vector<int32_t> ZO_Map::OpenDoorsAt(int32_t x, int32_t y, uint64_t now_ms) {
  std::vector<int32_t> sounds;
  ZO_Map_Tile* tile = Tile(x, y);
  if (tile == nullptr) return sounds;
  for (ZO_Object* object : tile->Objects) {
    auto* wall = dynamic_cast<ZO_WallPart*>(object);
    if (wall == nullptr) continue;
    // Only wall parts whose OpenDoor returns a sound join the open list; the sounds come back in
    // tile order.
    if (std::optional<int32_t> sound = wall->OpenDoor(now_ms)) {
      sounds.push_back(*sound);
      open_doors_.push_back(wall);
    }
  }
  return sounds;
}

std::vector<int32_t> ZO_Map::CloseExpiredDoors(uint64_t now_ms) {
  std::vector<int32_t> sounds;
  std::erase_if(open_doors_, [&](ZO_WallPart* wall) {
    // Expired doors leave the list even when CloseDoor gives no sound.
    if (!wall->DoorExpired(now_ms)) return false;
    if (std::optional<int32_t> sound = wall->CloseDoor()) sounds.push_back(*sound);
    return true;
  });
  return sounds;
}
