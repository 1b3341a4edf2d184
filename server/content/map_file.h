#pragma once

// One map file of the editor's JSON format read into a ServerMap, with every check that needs
// no other map. What does (exit targets, the one start point, unique ids) LoadMaps checks.

#include <string>
#include <string_view>
#include <vector>

#include "server/content/content_error.h"
#include "server/content/map_content.h"

// Thrown by the readers of content files; LoadMaps turns it into its result.
struct ContentFailure {
  ContentError Error;
};

// Files larger than this are refused before they are parsed: it bounds what a map file can
// make the server allocate.
inline constexpr size_t kMaxMapFileSize = 32u << 20;

struct MapFile {
  ServerMap Map;  // Packed and Crc not yet filled
  // Parallel to Map.Exits: the target map's name and the field that names it.
  struct ExitTarget {
    std::string MapName;
    std::string Field;
  };
  std::vector<ExitTarget> ExitTargets;
  std::string StartField;  // the start object's field, when the map has one
  // Parallel to the chests among Map.Residents: the field of each chest number.
  std::vector<std::pair<uint16_t, std::string>> ChestFields;
  // The same for the town boards.
  std::vector<std::pair<uint16_t, std::string>> BoardFields;
};

// Reads the text of `file_name` (named in errors); the map's name is the file's stem.
// Throws ContentFailure.
MapFile ReadMapFile(const std::string& file_name, std::string_view text);

// The bytes UnpackMapPayload would have to hold for these tiles.
size_t UnpackedMapSize(const MapPayload& tiles);
