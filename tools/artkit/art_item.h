#pragma once

#include <string>
#include <vector>

#include "library/archive_writer.h"

// One picture of the generated archives and what it is for.
struct ArtItem {
  ArchiveEntry Entry;
  bool Compress = false;  // stored LZO1B-compressed
  std::string Purpose;    // one line for the manifest
};

using ArtItems = std::vector<ArtItem>;
