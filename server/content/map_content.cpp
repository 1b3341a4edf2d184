/*
 * Loads every .tmj map of a folder and checks the world as a whole. Files are read and parsed in
 * file-name order, CheckLinks then resolves exits by map name and checks ids, the start point and
 * chest and board numbers across maps, and Pack builds each payload and CRC. Only then are the
 * maps moved out and sorted by Id. Each check throws ContentFailure, which LoadMaps returns as its
 * ContentError, so the first problem found ends the load.
 */
#include "server/content/map_content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "library/crc32.h"
#include "server/content/map_file.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path, const std::string& name) {
  std::error_code error;
  // The size is checked before reading, so an oversized file is refused without being loaded.
  const uintmax_t size = fs::file_size(path, error);
  if (error) throw ContentFailure{{name, "", "cannot read the file"}};
  if (size > kMaxMapFileSize)
    throw ContentFailure{{name, "",
                          std::to_string(size) + " bytes: a map file holds at most " +
                              std::to_string(kMaxMapFileSize)}};
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
    throw ContentFailure{{name, "", "cannot read the file"}};
  return text;
}

std::vector<MapFile> ReadFolder(const std::string& folder) {
  std::vector<fs::path> paths;
  std::error_code error;
  // Only regular files with the .tmj extension count; the error_code forms end the loop at the
  // first failure, reported below with the system's message.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".tmj" && it->is_regular_file()) paths.push_back(it->path());
  if (error) throw ContentFailure{{folder, "", "cannot read the folder: " + error.message()}};
  if (paths.empty()) throw ContentFailure{{folder, "", "no maps (*.tmj) in the folder"}};
  // Sorting fixes the order regardless of the directory listing; that order decides which file a
  // duplicate error blames.
  std::sort(paths.begin(), paths.end());
  std::vector<MapFile> files;
  for (const fs::path& path : paths) {
    const std::string name = path.filename().string();
    files.push_back(ReadMapFile(name, ReadWhole(path, name)));
  }
  return files;
}

// Takes a pointer to the MapFile member of (number, field) pairs so chests and boards share one
// check; the first file keeps a number and a later file with it fails, naming both.
void CheckUnique(const std::vector<MapFile>& files,
                 std::vector<std::pair<uint16_t, std::string>> MapFile::*fields,
                 const std::string& what) {
  std::map<uint16_t, std::string> seen;
  for (const MapFile& f : files) {
    for (const auto& [number, field] : f.*fields) {
      const auto [it, added] = seen.emplace(number, f.Map.Name + ".tmj");
      if (!added)
        throw ContentFailure{
            {f.Map.Name + ".tmj", field,
             what + " " + std::to_string(number) + " is already on " + it->second}};
    }
  }
}

// What needs all the maps: unique ids, exits that land on a walkable tile of an existing
// map, one start point for new characters.
void CheckLinks(const std::string& folder, std::vector<MapFile>& files) {
  std::map<uint16_t, const MapFile*> by_id;
  std::map<std::string, const MapFile*> by_name;
  for (const MapFile& f : files) {
    const auto [it, added] = by_id.emplace(f.Map.Id, &f);
    if (!added)
      throw ContentFailure{{f.Map.Name + ".tmj", "properties.id",
                            "id " + std::to_string(f.Map.Id) + " is also the id of " +
                                it->second->Map.Name + ".tmj"}};
    by_name.emplace(f.Map.Name, &f);
  }
  const MapFile* start = nullptr;
  for (MapFile& f : files) {
    const std::string file = f.Map.Name + ".tmj";
    for (size_t i = 0; i < f.Map.Exits.size(); ++i) {
      MapExit& exit = f.Map.Exits[i];
      // ExitTargets[i] holds the target map name and field path for Exits[i]; the name resolves
      // here to that map's id in exit.TargetMap.
      const MapFile::ExitTarget& target = f.ExitTargets[i];
      const auto it = by_name.find(target.MapName);
      if (it == by_name.end())
        throw ContentFailure{
            {file, target.Field + ".properties.map", "no map named \"" + target.MapName + "\""}};
      const ServerMap& to = it->second->Map;
      exit.TargetMap = to.Id;
      const std::string where = "target (" + std::to_string(exit.TargetX) + ", " +
                                std::to_string(exit.TargetY) + ") on " + to.Name + ".tmj";
      if (!to.IsInMap(exit.TargetX, exit.TargetY))
        throw ContentFailure{{file, target.Field, where + " lies outside that map"}};
      if (!to.IsWalkable(exit.TargetX, exit.TargetY))
        throw ContentFailure{{file, target.Field, where + " is not walkable"}};
      // Landing on an exit would move the player on at once, maybe back and forth forever.
      if (to.ExitAt(exit.TargetX, exit.TargetY) != nullptr)
        throw ContentFailure{{file, target.Field, where + " is itself an exit"}};
    }
    if (f.Map.Start) {
      if (start != nullptr)
        throw ContentFailure{
            {file, f.StartField,
             "a second start point (the first is on " + start->Map.Name + ".tmj)"}};
      start = &f;
    }
  }
  if (start == nullptr)
    throw ContentFailure{{folder, "objects", "no map has a start point for new characters"}};
  // Chests and boards are shared by number: two with one number would show each other's
  // stacks or posts.
  CheckUnique(files, &MapFile::ChestFields, "chest");
  CheckUnique(files, &MapFile::BoardFields, "board");
}

void Pack(MapFile& f) {
  const std::string file = f.Map.Name + ".tmj";
  // Measured before packing, so a map too large for the client fails naming its layers.
  const size_t unpacked = UnpackedMapSize(f.Map.Tiles);
  if (unpacked > kMaxUnpackedMapSize)
    throw ContentFailure{{file, "layers",
                          "the map unpacks to " + std::to_string(unpacked) +
                              " bytes, past the client's limit of " +
                              std::to_string(kMaxUnpackedMapSize)}};
  f.Map.Packed = PackMapPayload(f.Map.Tiles);
  // An empty result from PackMapPayload counts as failure.
  if (f.Map.Packed.empty()) throw ContentFailure{{file, "layers", "the map does not pack"}};
  // The CRC starts from 0 and covers the packed bytes clients receive.
  f.Map.Crc = CRC32(0, f.Map.Packed.data(), f.Map.Packed.size());
}

}  // namespace

// A linear search that returns the first exit on the tile.
const MapExit* ServerMap::ExitAt(uint16_t x, uint16_t y) const {
  for (const MapExit& exit : Exits)
    if (exit.X == x && exit.Y == y) return &exit;
  return nullptr;
}

std::variant<std::vector<ServerMap>, ContentError> LoadMaps(const std::string& folder) {
  try {
    std::vector<MapFile> files = ReadFolder(folder);
    CheckLinks(folder, files);
    std::vector<ServerMap> maps;
    for (MapFile& f : files) {
      // Runs only after CheckLinks, which held pointers into files; moving f.Map out leaves that
      // MapFile spent.
      Pack(f);
      maps.push_back(std::move(f.Map));
    }
    std::sort(maps.begin(), maps.end(),
              [](const ServerMap& a, const ServerMap& b) { return a.Id < b.Id; });
    return maps;
  } catch (const ContentFailure& failure) {
    return failure.Error;
  }
}
