/*
 * Reads the entry tables of graphics archives into TSpriteBitmap records and indexes them.
 * LoadArchive checks the header and each record against the table end and the file length, and
 * appends the entries only when every one passes. IndexOpened loads the overrides archive and then
 * the base into ArchiveBitmaps, builds the per-group lists that share those entries, and fills the
 * font glyph table from group kGlyphGroup; any failure clears all state. Lookups walk the lists in
 * order, so an earlier entry hides a later one with the same group and id, or the same name.
 */
#include "library/archive.h"

#include <limits>
#include <unordered_map>

#include "library/archive_file.h"
#include "library/bit_stream.h"

namespace {

// The header is 4 skipped bytes, a 16-bit entry count and the 24-bit offset where pixel data
// begins.
constexpr int64_t kHeaderBytes = 9;
// Fixed part of an entry record; the name follows its length byte.
constexpr int64_t kRecordBytes = 26;

}  // namespace

int32_t LoadArchive(TArchiveFile& file, LinkedList<TSpriteBitmap>& entries) {
  const int64_t length = file.Length();
  // A zero length is accepted before the stream check, so a missing file, which OpenFile gives
  // zero length and no stream, loads as an empty archive.
  if (length == 0) return kArchiveOk;  // an empty file holds no entries
  TBitStream* stream = file.Stream();
  if (stream == nullptr) return kArchiveUnreadable;
  if (length < kHeaderBytes) return kArchiveDamaged;

  stream->Seek(4);
  const uint32_t count = stream->ReadBits(16);
  const int64_t data_start = stream->Read24();
  // A data offset past the end only matters when there are entries to read.
  if (count > 0 && data_start > length) return kArchiveDamaged;

  std::vector<std::unique_ptr<TSpriteBitmap>> read;
  read.reserve(count);
  int64_t table_end = kHeaderBytes;
  // Each entry's pixel bytes follow the previous entry's, starting at the data offset.
  int64_t data_position = data_start;
  for (uint32_t i = 0; i < count; ++i) {
    // Every record must lie inside the table, which ends where the pixel data begins.
    if (table_end + kRecordBytes > data_start) return kArchiveDamaged;
    auto bitmap = std::make_unique<TSpriteBitmap>();
    const uint32_t width = stream->ReadBits(16);
    const uint32_t height = stream->ReadBits(16);
    bitmap->ColourKey = stream->Read24();
    bitmap->Info2 = static_cast<int16_t>(stream->ReadBits(16));
    bitmap->Info3 = static_cast<int16_t>(stream->ReadBits(16));
    bitmap->Group = static_cast<uint16_t>(stream->ReadBits(16));
    bitmap->Id = static_cast<uint16_t>(stream->ReadBits(16));
    const uint32_t name_length = stream->ReadBits(8);
    // The name's bytes are counted before they are read: with data start 100, table end 61 and a
    // 20-byte name, 107 exceeds 100 and the archive is refused.
    table_end += kRecordBytes + name_length;
    if (table_end > data_start) return kArchiveDamaged;
    bitmap->Name = stream->ReadFixedString(name_length);
    bitmap->Compressed = static_cast<uint8_t>(stream->ReadBits(8));
    bitmap->Info1 = static_cast<uint8_t>(stream->ReadBits(8));
    // These 32 bits are read and discarded.
    stream->ReadBits(32);
    const uint32_t stored = stream->ReadBits(32);
    // This catches the stream running out during any read of this record.
    if (stream->Exhausted()) return kArchiveDamaged;

    // Sizes are 16-bit signed and stored sizes 32-bit signed in this format; pictures past
    // the engine's limit are refused rather than allocated later.
    if (width > 0x7FFF || height > 0x7FFF) return kArchiveDamaged;
    // The product is taken in 64 bits, so 0x7FFF by 0x7FFF cannot overflow.
    if (uint64_t{width} * height > kMaxPicturePixels) return kArchiveDamaged;
    if (stored > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
      return kArchiveDamaged;
    }
    // The checks above keep both sizes within int16_t.
    bitmap->SetDimensions(static_cast<int16_t>(width), static_cast<int16_t>(height));
    bitmap->StoredSize = stored;
    // The entry's bytes must lie inside the file; uncompressed pixels inside its own entry.
    if (data_position + stored > length) return kArchiveDamaged;
    if (!bitmap->Compressed && bitmap->Size > stored) return kArchiveDamaged;
    // The entry keeps a pointer to the file to read its pixels at DataOffset later;
    // TGraphicsArchives keeps the file in files_.
    bitmap->Archive = &file;
    bitmap->DataOffset = data_position;
    data_position += stored;
    read.push_back(std::move(bitmap));
  }
  // Entries move to the list only after all have passed, so a failure leaves it unchanged; the
  // list takes them over through release.
  for (auto& bitmap : read) entries.Append(bitmap.release());
  return kArchiveOk;
}

void BuildGroupList(LinkedList<TSpriteBitmap>& list, uint16_t group,
                    LinkedList<TSpriteBitmap>& out) {
  // The walk stops at the end or at the first node without data.
  for (auto* node = list.First; node != nullptr && node->Data != nullptr; node = node->Next) {
    if (node->Data->Group == group) out.Append(node->Data);
  }
}

TSpriteBitmap* FindInListByGroupAndId(LinkedList<TSpriteBitmap>& list, uint16_t group,
                                      uint16_t id) {
  for (auto* node = list.First; node != nullptr && node->Data != nullptr; node = node->Next) {
    if (node->Data->Group == group && node->Data->Id == id) return node->Data;
  }
  return nullptr;
}

TSpriteBitmap* FindByName(LinkedList<TSpriteBitmap>& list, const std::string& name) {
  for (auto* node = list.First; node != nullptr && node->Data != nullptr; node = node->Next) {
    if (node->Data->Name == name) return node->Data;
  }
  return nullptr;
}

TGraphicsArchives::TGraphicsArchives() : FontGlyphs(std::make_unique<TFontGlyphs>()) {}

TGraphicsArchives::~TGraphicsArchives() {
  Clear();
}

void TGraphicsArchives::Clear() {
  // The glyph table is replaced only when it was built, dropping its copied records.
  if (glyphs_built_) FontGlyphs = std::make_unique<TFontGlyphs>();
  glyphs_built_ = false;
  // Group lists only share entries, so they are emptied without deleting, before ArchiveBitmaps
  // deletes the entries and the files close.
  for (auto& list : GroupLists) list.Clear(kRemoveKeep);
  ArchiveBitmaps.Clear(kRemoveDelete);
  files_.clear();
}

int32_t TGraphicsArchives::IndexArchives(const std::string& folder) {
  Clear();
  auto base = TArchiveFile::OpenFile(folder + "/gfx.dat");
  auto overrides = TArchiveFile::OpenFile(folder + "/gfx2.dat");
  // OpenFile gives null only for a file that exists but will not open; a missing one comes back as
  // an empty archive.
  if (base == nullptr || overrides == nullptr) return kArchiveUnreadable;
  return IndexOpened(std::move(base), std::move(overrides));
}

int32_t TGraphicsArchives::IndexOpened(std::unique_ptr<TArchiveFile> base,
                                       std::unique_ptr<TArchiveFile> overrides) {
  Clear();
  if (base == nullptr || overrides == nullptr) return kArchiveUnreadable;
  // The second archive's entries come first, so every lookup finds them before the first's.
  int32_t result = LoadArchive(*overrides, ArchiveBitmaps);
  if (result == kArchiveOk) result = LoadArchive(*base, ArchiveBitmaps);
  // The files are kept even after a failure, but the Clear below then drops them.
  files_.push_back(std::move(overrides));
  files_.push_back(std::move(base));
  if (result == kArchiveOk) {
    for (uint16_t g = kFirstGroup; g <= kLastGroup; ++g) {
      BuildGroupList(ArchiveBitmaps, g, GroupLists[g]);
    }
    // The glyph table is built only when both archives loaded.
    result = BuildGlyphTable();
  }
  if (result != kArchiveOk) Clear();
  return result;
}

int32_t TGraphicsArchives::BuildGlyphTable() {
  // The flag is set before any work, so Clear also resets a table left half filled.
  glyphs_built_ = true;
  // First entry of each name wins, as a linear search would find it.
  std::unordered_map<std::string, TSpriteBitmap*> by_name;
  LinkedList<TSpriteBitmap>& glyphs = GroupLists[kGlyphGroup];
  for (auto* node = glyphs.First; node != nullptr && node->Data != nullptr; node = node->Next) {
    by_name.emplace(node->Data->Name, node->Data);
  }
  for (int32_t font = 0; font < kFontCount; ++font) {
    // Every font needs codes 32..255, looked up by the font's name followed by the decimal code;
    // one missing name fails the whole indexing.
    for (int32_t code = 32; code <= 255; ++code) {
      auto it = by_name.find(kFontNames[font] + std::to_string(code));
      if (it == by_name.end()) return kArchiveGlyphMissing;
      FontGlyphs->Glyphs[font][code].CopyRecordFrom(*it->second);
    }
  }
  return kArchiveOk;
}

TSpriteBitmap* TGraphicsArchives::FindByGroupAndId(uint16_t group, uint16_t id) {
  // A group outside 1..26 gives null instead of indexing GroupLists out of range.
  if (group < kFirstGroup || group > kLastGroup) return nullptr;
  return FindInListByGroupAndId(GroupLists[group], group, id);
}

void TGraphicsArchives::PurgeUnused(uint32_t now) {
  for (auto* node = ArchiveBitmaps.First; node != nullptr && node->Data != nullptr;
       node = node->Next) {
    TSpriteBitmap* bitmap = node->Data;
    // The difference is unsigned, so it survives a wrapped clock: LastUsed 0xFFFFFFF0 and now 0x10
    // give 0x20.
    if (bitmap->Loaded && now - bitmap->LastUsed >= bitmap->KeepTime) bitmap->Unload();
  }
}
