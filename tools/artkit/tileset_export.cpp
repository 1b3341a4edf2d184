/*
 * Converts the world art's archive pictures into the map editor's tileset files. BuildTilesets
 * calls MakeWorldArt, lets override entries replace base entries with the same group and id, and
 * converts each entry to top-down RGBA with PictureOf. It then sorts the pictures into ground,
 * scenery and wall sets, placing each inside a padded cell, and adds a fourth set of drawn layer
 * markers. TilesetJson writes each set's .tsj text, and WriteTilesets writes one PNG per picture
 * followed by that text.
 */
#include "tools/artkit/tileset_export.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "tools/artkit/png_writer.h"
#include "tools/artkit/world_art.h"
#include "world/picture_numbers.h"

namespace {

constexpr int32_t kTileWidth = 64, kTileHeight = 32;

// A blank picture of the given size, every pixel transparent.
TilesetPicture Blank(int32_t id, int32_t width, int32_t height) {
  TilesetPicture p;
  p.Id = id;
  p.Width = width;
  p.Height = height;
  p.Rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  return p;
}

// Copies the columns [from, from + width) of `source` with their top-left at (x, y).
void Place(const TilesetPicture& source, int32_t from, int32_t width, TilesetPicture& target,
           int32_t x, int32_t y) {
  for (int32_t row = 0; row < source.Height; ++row) {
    for (int32_t col = 0; col < width; ++col) {
      const size_t in = (static_cast<size_t>(row) * source.Width + from + col) * 4;
      const size_t out = (static_cast<size_t>(y + row) * target.Width + x + col) * 4;
      std::copy_n(source.Rgba.begin() + static_cast<std::ptrdiff_t>(in), 4,
                  target.Rgba.begin() + static_cast<std::ptrdiff_t>(out));
    }
  }
}

// The editor draws a tile's picture with its bottom-left corner on the cell's; the game
// centres scenery on the tile (bottom on the tile's bottom when taller than it). Pictures go
// into cells `pad` wider on both sides, shifted back by the tileset's offset.
TilesetPicture SceneryCell(const TilesetPicture& p, int32_t pad) {
  const bool tall = p.Height > kTileHeight;
  TilesetPicture cell = Blank(p.Id, kTileWidth + 2 * pad, tall ? p.Height : kTileHeight);
  // For example, with pad 18 a 40 x 20 picture goes into a 100 x 32 cell at (30, 6). A 100 x 80
  // picture is tall, so its cell is 100 x 80 and the picture sits at (0, 0).
  Place(p, 0, p.Width, cell, pad + kTileWidth / 2 - p.Width / 2,
        tall ? 0 : kTileHeight / 2 - p.Height / 2);
  cell.Purpose = p.Purpose;
  return cell;
}

// Wall parts stand on the tile's bottom; parts of the lower-right edge (odd graphics) start
// 32 pixels right of the tile's left. Animated parts show their first frame.
TilesetPicture WallCell(const TilesetPicture& p, int32_t graphic) {
  // An animated wall holds four frames side by side, and only the first quarter of its width is
  // copied.
  const int32_t frame = pictures::IsAnimatedWall(graphic) ? p.Width / 4 : p.Width;
  const int32_t shift = graphic % 2 == 1 ? kTileWidth / 2 : 0;
  // For odd graphics the cell is widened on the left by the shift, so the picture starts 32 pixels
  // in.
  TilesetPicture cell = Blank(p.Id, shift + frame, p.Height);
  Place(p, 0, frame, cell, shift, 0);
  cell.Purpose = p.Purpose;
  return cell;
}

// A translucent diamond of the marker colour; the blocked marker is crossed.
TilesetPicture Marker(int32_t id, uint8_t r, uint8_t g, uint8_t b, bool crossed,
                      const char* purpose) {
  TilesetPicture p = Blank(id, kTileWidth, kTileHeight);
  for (int32_t y = 0; y < kTileHeight; ++y) {
    // The half-width grows by 2 per row down to the middle and shrinks after it: 2 at row 0, 32 at
    // rows 15 and 16, and 2 again at row 31.
    const int32_t half = y < kTileHeight / 2 ? 2 * (y + 1) : 2 * (kTileHeight - y);
    for (int32_t x = kTileWidth / 2 - half; x < kTileWidth / 2 + half; ++x) {
      // The two lines have slope one half through the centre (32, 16), so they follow the
      // diamond's diagonals. Their pixels get half the colour and a stronger alpha.
      const bool line = crossed && (std::abs(2 * (y - 16) - (x - 32)) < 3 ||
                                    std::abs(2 * (y - 16) + (x - 32)) < 3);
      // The two outermost pixels on each side of a row form the rim, which is more opaque than the
      // interior alpha of 110.
      const bool edge = x - (kTileWidth / 2 - half) < 2 || (kTileWidth / 2 + half) - x <= 2;
      uint8_t* px = &p.Rgba[(static_cast<size_t>(y) * kTileWidth + x) * 4];
      px[0] = line ? r / 2 : r;
      px[1] = line ? g / 2 : g;
      px[2] = line ? b / 2 : b;
      px[3] = line || edge ? 220 : 110;
    }
  }
  p.Purpose = purpose;
  return p;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Only quotes and backslashes are escaped before the purpose is placed inside a JSON string.
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string FileOf(const Tileset& set, const TilesetPicture& p) {
  char name[16];
  // For example, picture 7 of the ground set becomes "ground/0007.png".
  std::snprintf(name, sizeof name, "%04d.png", p.Id);
  return set.Name + "/" + name;
}

}  // namespace

TilesetPicture PictureOf(const ArchiveEntry& entry) {
  TilesetPicture p = Blank(entry.Id, entry.Width, entry.Height);
  // The key is split into three bytes, top byte first, and compared byte by byte with each pixel
  // as stored in the archive.
  const uint8_t key[3] = {static_cast<uint8_t>(entry.ColourKey >> 16),
                          static_cast<uint8_t>(entry.ColourKey >> 8),
                          static_cast<uint8_t>(entry.ColourKey)};
  for (int32_t y = 0; y < entry.Height; ++y) {
    // Archive rows are bottom-up, blue first.
    const uint8_t* in = entry.Pixels.data() + static_cast<size_t>(entry.Height - 1 - y) *
                                                  static_cast<size_t>(entry.Width) * 3;
    for (int32_t x = 0; x < entry.Width; ++x, in += 3) {
      uint8_t* out = &p.Rgba[(static_cast<size_t>(y) * entry.Width + x) * 4];
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      // Blue and red are swapped into RGBA order. Only an exact match with the key gives alpha 0.
      out[3] = std::equal(in, in + 3, key) ? 0 : 255;
    }
  }
  return p;
}

std::vector<Tileset> BuildTilesets() {
  ArtItems base, overrides;
  MakeWorldArt(base, overrides);
  // What the game shows: the second archive's pictures replace the first's.
  std::map<std::pair<uint16_t, uint16_t>, const ArtItem*> shown;
  for (const ArtItems* items : {&base, &overrides})
    for (const ArtItem& item : *items) shown[{item.Entry.Group, item.Entry.Id}] = &item;

  Tileset ground{"ground", 0, {}}, scenery{"scenery", 0, {}}, walls{"walls", 0, {}};
  std::vector<TilesetPicture> raw_scenery;
  for (const auto& [key, item] : shown) {
    TilesetPicture p = PictureOf(item->Entry);
    p.Purpose = item->Purpose;
    if (key.first == pictures::kGroundGroup) {
      // Ground graphic g is picture g + 1; animated ground shows its first frame.
      TilesetPicture cell = Blank(key.second - 1, kTileWidth, kTileHeight);
      Place(p, 0, std::min(p.Width, kTileWidth), cell, 0, 0);
      cell.Purpose = p.Purpose;
      ground.Pictures.push_back(std::move(cell));
    } else if (key.first == pictures::kSceneryGroup) {
      p.Id = key.second - 2;  // scenery and wall graphic g is picture g + 2
      raw_scenery.push_back(std::move(p));
    } else if (key.first == pictures::kWallGroup) {
      p.Id = key.second - 2;
      walls.Pictures.push_back(WallCell(p, p.Id));
    }
  }
  // Scenery cells share one padding, wide enough for the widest picture to fit centred. For
  // example, a 100-wide picture needs 50 - 32 = 18 on each side, or 0 if nothing is wider than a
  // tile. The negative offset moves each cell back so its tile centre lines up.
  int32_t pad = 0;
  for (const TilesetPicture& p : raw_scenery)
    pad = std::max(pad, (p.Width + 1) / 2 - kTileWidth / 2);
  scenery.OffsetX = -pad;
  for (const TilesetPicture& p : raw_scenery) scenery.Pictures.push_back(SceneryCell(p, pad));

  Tileset flags{"flags", 0, {}};
  flags.Pictures.push_back(Marker(0, 220, 40, 40, true, "blocked"));
  flags.Pictures.push_back(Marker(1, 40, 200, 60, false, "walkable"));
  flags.Pictures.push_back(Marker(2, 50, 90, 230, false, "overlay"));
  return {std::move(ground), std::move(scenery), std::move(walls), std::move(flags)};
}

std::string TilesetJson(const Tileset& set) {
  int32_t width = 0, height = 0;
  for (const TilesetPicture& p : set.Pictures) {
    // The set's tile size is reported as the largest picture width and height in it.
    width = std::max(width, p.Width);
    height = std::max(height, p.Height);
  }
  std::string out = "{\n";
  // Columns of 0 marks the set as a collection of separate images rather than one sheet.
  out += " \"columns\":0,\n";
  out += " \"grid\":{\"height\":32, \"orientation\":\"isometric\", \"width\":64},\n";
  out += " \"margin\":0,\n";
  out += " \"name\":\"" + set.Name + "\",\n";
  out += " \"spacing\":0,\n";
  out += " \"tilecount\":" + std::to_string(set.Pictures.size()) + ",\n";
  out += " \"tileheight\":" + std::to_string(height) + ",\n";
  out += " \"tileoffset\":{\"x\":" + std::to_string(set.OffsetX) + ", \"y\":0},\n";
  out += " \"tiles\":[\n";
  for (size_t i = 0; i < set.Pictures.size(); ++i) {
    const TilesetPicture& p = set.Pictures[i];
    out += "  {\"id\":" + std::to_string(p.Id) + ", \"image\":\"" + FileOf(set, p) +
           "\", \"imageheight\":" + std::to_string(p.Height) +
           ", \"imagewidth\":" + std::to_string(p.Width) +
           ", \"properties\":[{\"name\":\"picture\", \"type\":\"string\", \"value\":\"" +
           Escaped(p.Purpose) + "\"}]}";
    out += i + 1 < set.Pictures.size() ? ",\n" : "\n";
  }
  out += " ],\n";
  out += " \"tilewidth\":" + std::to_string(width) + ",\n";
  out += " \"type\":\"tileset\",\n";
  out += " \"version\":\"1.10\"\n";
  out += "}\n";
  return out;
}

bool WriteTilesets(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const Tileset& set : BuildTilesets()) {
    // Creates the folder and the set's subfolder, then writes the pictures, then the .tsj file. It
    // stops at the first failure.
    fs::create_directories(fs::path(folder) / set.Name, error);
    if (error) return false;
    for (const TilesetPicture& p : set.Pictures) {
      if (!WritePngRgba((fs::path(folder) / FileOf(set, p)).string(), p.Width, p.Height, p.Rgba))
        return false;
    }
    std::ofstream file(fs::path(folder) / (set.Name + ".tsj"), std::ios::binary | std::ios::trunc);
    file << TilesetJson(set);
    if (!file) return false;
  }
  return true;
}
