#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/linked_list.h"
#include "library/sprite_bitmap.h"
#include "library/text.h"

class TArchiveFile;

// Result codes of archive reading and indexing.
enum : int32_t {
  kArchiveOk = 0,
  kArchiveUnreadable = 1,   // the file exists but cannot be opened or read
  kArchiveDamaged = 2,      // header, entry table or an entry's place in the file is impossible
  kArchiveGlyphMissing = 3  // a font lacks the glyph of a character code 32..255
};

constexpr uint16_t kFirstGroup = 1;
constexpr uint16_t kLastGroup = 26;
constexpr uint16_t kGlyphGroup = 26;

// Reads the entry table of an open archive and appends its entries, in table order, to
// `entries` (which owns them). Only the table is read; pixels stay in the file. On failure
// nothing is appended.
int32_t LoadArchive(TArchiveFile& file, LinkedList<TSpriteBitmap>& entries);

// The entries of `list` with the given group, in order; the new list shares them.
void BuildGroupList(LinkedList<TSpriteBitmap>& list, uint16_t group,
                    LinkedList<TSpriteBitmap>& out);
TSpriteBitmap* FindInListByGroupAndId(LinkedList<TSpriteBitmap>& list, uint16_t group, uint16_t id);
// Exact, case-sensitive match of Name.
TSpriteBitmap* FindByName(LinkedList<TSpriteBitmap>& list, const std::string& name);

// Every picture of the client: the open archives, their entries, the per-group lists and
// the font glyphs. One object holds it all, created and destroyed by whoever owns the
// graphics (start-up, a test, a tool).
class TGraphicsArchives {
 public:
  TGraphicsArchives();
  ~TGraphicsArchives();
  TGraphicsArchives(const TGraphicsArchives&) = delete;
  TGraphicsArchives& operator=(const TGraphicsArchives&) = delete;

  // Indexes "gfx.dat" and then "gfx2.dat" of the folder (entries of the second win), builds
  // the group lists and the glyph table. Any earlier state is dropped first. A missing
  // "gfx2.dat" is an empty archive; a missing "gfx.dat" leaves the glyphs missing.
  int32_t IndexArchives(const std::string& folder);
  // The same over archives already opened: `overrides` plays "gfx2.dat", `base` "gfx.dat".
  int32_t IndexOpened(std::unique_ptr<TArchiveFile> base, std::unique_ptr<TArchiveFile> overrides);
  void Clear();

  TSpriteBitmap* FindByGroupAndId(uint16_t group, uint16_t id);
  // The glyph record of a character; none for a font outside 0..13.
  TSpriteBitmap* GetGlyph(int32_t font, uint8_t code) { return FontGlyphs->Get(font, code); }
  // Drops the pixels of archive entries unused for their keep time (stamps compared as
  // unsigned 32-bit differences).
  void PurgeUnused(uint32_t now);

  // Owns the entries: those of "gfx2.dat" first, then those of "gfx.dat".
  LinkedList<TSpriteBitmap> ArchiveBitmaps{true};
  // Index 1..26 used; the lists share ArchiveBitmaps' entries.
  LinkedList<TSpriteBitmap> GroupLists[kLastGroup + 1];
  std::unique_ptr<TFontGlyphs> FontGlyphs;

 private:
  int32_t BuildGlyphTable();

  std::vector<std::unique_ptr<TArchiveFile>> files_;
  bool glyphs_built_ = false;
};
