/*
 * Checks the graphics archive reader against archives built in memory by the writer: every header
 * and record field comes back intact, byte order and field layout match a fixed byte table, and
 * truncated or forged input is refused whole with no entries. Undecodable compressed data draws
 * nothing. The folder tests write gfx.dat and gfx2.dat into a per-test temporary directory and
 * check TGraphicsArchives. They cover the second file taking precedence, group lists, font glyph
 * lookup, the glyph-missing error and purging of pictures idle too long under a fake clock.
 * LoadArchive reads pixels lazily, so each entry's TArchiveFile must outlive its list.
 */
#include "library/archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "library/archive_file.h"
#include "library/archive_writer.h"
#include "library/frame_buffer.h"
#include "library/lzo_codec.h"
#include "library/sprite.h"
#include "tests/library/archive_fixtures.h"

namespace {

using archive_fixtures::kKey;
using archive_fixtures::Picture;

// Lock makes PixelData valid before the offset is applied. The result packs the three stored bytes
// first-byte-highest. For a Picture pixel that gives (x + seed) << 16 | y << 8 | 0x40.
uint32_t PixelOf(TSpriteBitmap& b, int x, int y) {
  b.Lock();
  const uint8_t* p = b.PixelData + PixelOffset(x, y, b.Width, b.Height);
  b.Unlock();
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

// Walks from First and stops at the end or at the first node that carries no data, so the vector
// holds the entries in list order.
std::vector<TSpriteBitmap*> Entries(LinkedList<TSpriteBitmap>& list) {
  std::vector<TSpriteBitmap*> out;
  for (auto* n = list.First; n && n->Data; n = n->Next) out.push_back(n->Data);
  return out;
}

// `file` is declared before `entries`, so the archive file exists when the constructor body runs
// LoadArchive. It is also destroyed after the entries, which load their pixels from it on first
// use.
struct Loaded {
  std::unique_ptr<TArchiveFile> file;
  LinkedList<TSpriteBitmap> entries{true};
  int32_t result;
  explicit Loaded(const std::vector<uint8_t>& bytes) : file(TArchiveFile::FromBytes(bytes)) {
    result = LoadArchive(*file, entries);
  }
};

// Entry b is added with compression and a and c without, which is why only index 1 must report
// Compressed. Entry c has an empty name to cover the zero-length name field.
TEST(Archive, WriteThenReadKeepsEveryFieldAndPixel) {
  TArchiveWriter writer;
  ArchiveEntry a = Picture(3, 7, "wall", 5, 4, 1);
  a.Info1 = 9;
  a.Info2 = -2;
  a.Info3 = 300;
  a.ColourKey = 0x00FF00FF;
  ArchiveEntry b = Picture(26, 65, "ar8b65", 64, 40, 2);
  ArchiveEntry c = Picture(1, 1, "", 3, 3, 3);
  ASSERT_EQ(writer.Add(a, false), TArchiveWriter::kWritten);
  ASSERT_EQ(writer.Add(b, true), TArchiveWriter::kWritten);
  ASSERT_EQ(writer.Add(c, false), TArchiveWriter::kWritten);
  Loaded archive(writer.Bytes());
  ASSERT_EQ(archive.result, kArchiveOk);
  auto entries = Entries(archive.entries);
  ASSERT_EQ(entries.size(), 3u);
  const ArchiveEntry* sources[] = {&a, &b, &c};
  for (size_t i = 0; i < 3; ++i) {
    TSpriteBitmap& e = *entries[i];
    const ArchiveEntry& s = *sources[i];
    EXPECT_FALSE(e.Loaded) << "pixels are read only on first use";
    EXPECT_EQ(e.Width, s.Width);
    EXPECT_EQ(e.Height, s.Height);
    // Size is the unpacked length at three bytes per pixel, e.g. 5 x 4 x 3 = 60 for entry a.
    EXPECT_EQ(e.Size, uint32_t(s.Width * s.Height * 3));
    EXPECT_EQ(e.ColourKey, s.ColourKey);
    EXPECT_EQ(e.Info1, s.Info1);
    EXPECT_EQ(e.Info2, s.Info2);
    EXPECT_EQ(e.Info3, s.Info3);
    EXPECT_EQ(e.Group, s.Group);
    EXPECT_EQ(e.Id, s.Id);
    EXPECT_EQ(e.Name, s.Name);
    EXPECT_EQ(e.Compressed, i == 1 ? 1 : 0);
    ASSERT_EQ(e.Load(), TSpriteBitmap::kLoaded);
    EXPECT_FALSE(e.Damaged);
    EXPECT_EQ(std::vector<uint8_t>(e.PixelData, e.PixelData + e.Size), s.Pixels);
  }
  // The third entry's pixels follow the first two entries' stored bytes.
  EXPECT_EQ(entries[2]->DataOffset,
            entries[0]->DataOffset + entries[0]->StoredSize + entries[1]->StoredSize);
}

// AddStored writes the 1000 given bytes as the entry's stored data unchanged, so the file is
// exactly the 37-byte header and record followed by those bytes.
TEST(Archive, FieldLayoutAndByteOrder) {
  TArchiveWriter writer;
  ArchiveEntry e;
  e.Width = 0x0102;
  e.Height = 3;
  e.ColourKey = 0x00A1B2C3;
  e.Group = 0x0A0B;
  e.Id = 0x0C0D;
  e.Name = "ab";
  ASSERT_EQ(writer.AddStored(e, std::vector<uint8_t>(1000, 0x55), true), TArchiveWriter::kWritten);
  std::vector<uint8_t> bytes = writer.Bytes();
  const std::vector<uint8_t> expected_start = {
      'M',  'V',  'G',  'A',  0x01, 0x00,  // entry count
      37,   0,    0,                       // data position: 9 + 26 + 2
      0x02, 0x01, 0x03, 0x00,              // width, height
      0xC3, 0xB2, 0xA1,                    // colour key, low byte first
      0,    0,    0,    0,                 // values 2 and 3
      0x0B, 0x0A, 0x0D, 0x0C,              // group, number
      2,    'a',  'b',  1,    0,           // name, compressed, value 1
      0,    0,    0,    0,                 // unused
      0x00, 0xE8, 0x03, 0x00};             // stored size 1000: high byte, then low three
  ASSERT_EQ(bytes.size(), 37u + 1000);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 37), expected_start);
  Loaded archive(bytes);
  ASSERT_EQ(archive.result, kArchiveOk);
  // The stored size read back is 0x3E8 = 1000, rebuilt from the high byte 0x00 followed by the low
  // three bytes E8 03 00.
  EXPECT_EQ(archive.entries.At(0)->StoredSize, 1000u);
  EXPECT_EQ(archive.entries.At(0)->DataOffset, 37);
}

// A zero-entry archive from a fresh writer and a zero-length file both count as valid and yield an
// empty list.
TEST(Archive, EmptyArchivesHoldNoEntries) {
  Loaded zero_entries(TArchiveWriter().Bytes());
  EXPECT_EQ(zero_entries.result, kArchiveOk);
  EXPECT_EQ(zero_entries.entries.NodeCount, 0);
  Loaded empty_file(std::vector<uint8_t>{});
  EXPECT_EQ(empty_file.result, kArchiveOk);
  EXPECT_EQ(empty_file.entries.NodeCount, 0);
}

TEST(Archive, EveryTruncationIsReportedAsDamage) {
  TArchiveWriter writer;
  writer.Add(Picture(1, 1, "one", 3, 2), false);
  writer.Add(Picture(1, 2, "two", 8, 8), true);
  std::vector<uint8_t> bytes = writer.Bytes();
  // Every prefix from 1 byte up to one byte short of the full file must fail. A failed load must
  // leave no partially read entries behind.
  for (size_t n = 1; n < bytes.size(); ++n) {
    Loaded archive(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
    EXPECT_EQ(archive.result, kArchiveDamaged) << n;
    EXPECT_EQ(archive.entries.NodeCount, 0) << n;
  }
}

// Forged headers and records: each damages one field of a valid two-entry archive.
struct Forgery {
  const char* what;
  size_t offset;
  std::vector<uint8_t> bytes;
};

class ForgedArchive : public ::testing::TestWithParam<Forgery> {};

TEST_P(ForgedArchive, IsRejectedWhole) {
  TArchiveWriter writer;
  // Record size is 26 plus the name length, as in the layout test: 9 + 29 puts the second record
  // at 38. Inside a record the name length sits at +15 and, for a 3-letter name, the stored size's
  // high byte at +25 and its low three bytes at +26 to +28.
  writer.Add(Picture(1, 1, "one", 3, 2), false);  // record at 9, name 3: 29 bytes
  writer.Add(Picture(1, 2, "two", 8, 8), false);  // record at 38
  std::vector<uint8_t> bytes = writer.Bytes();
  const Forgery f = GetParam();
  // Each forgery overwrites bytes in place, so the file length and every other field stay as
  // written.
  std::copy(f.bytes.begin(), f.bytes.end(), bytes.begin() + f.offset);
  Loaded archive(bytes);
  EXPECT_EQ(archive.result, kArchiveDamaged) << f.what;
  EXPECT_EQ(archive.entries.NodeCount, 0) << f.what;
}

// Examples traced through the offsets: a count of 3 promises a third record that is not there.
// Data position 60 falls inside the record table, which ends at 9 + 29 + 29 = 67. Width and height
// 0x1001 give a 4097 x 4097 picture. At 9 + 25 the first entry's stored size becomes 17, one byte
// short of its 3 x 2 x 3 = 18 uncompressed pixels.
INSTANTIATE_TEST_SUITE_P(
    Fields, ForgedArchive,
    ::testing::Values(Forgery{"count past the table", 4, {3, 0}},
                      Forgery{"count 65535", 4, {0xFF, 0xFF}},
                      Forgery{"data position past the file", 6, {0xFF, 0xFF, 0xFF}},
                      Forgery{"data position inside the table", 6, {60, 0, 0}},
                      Forgery{"name running into the data", 38 + 15, {200}},
                      Forgery{"width over 16-bit signed", 38, {0x00, 0x80}},
                      Forgery{"picture over the pixel limit", 38, {0x01, 0x10, 0x01, 0x10}},
                      Forgery{"stored size negative", 38 + 25, {0x80}},
                      Forgery{"stored size past the file", 38 + 27, {0x00, 0x10}},
                      Forgery{"uncompressed pixels past the entry", 9 + 25, {0x00, 17, 0, 0}}));

// All five entries reuse stored bytes that cannot fill their picture. Data packed from 8 x 8 x 3 =
// 192 bytes is given a 96-byte picture (height 4) and a 216-byte picture (height 9). Three more
// entries get an odd 3-byte stream, the packed data cut by 5 bytes, and no data at all.
TEST(Archive, CompressedDataThatDoesNotFitItsPictureDrawsNothing) {
  ArchiveEntry big = Picture(1, 1, "big", 8, 8);
  std::vector<uint8_t> packed = Lzo1bCompress(big.Pixels.data(), big.Pixels.size());
  ArchiveEntry small = big;
  small.Height = 4;  // 96 bytes of picture, 192 bytes packed
  ArchiveEntry large = big;
  large.Height = 9;
  TArchiveWriter writer;
  writer.AddStored(small, packed, true);
  writer.AddStored(large, packed, true);
  writer.AddStored(big, {0x11, 0x00, 0x00}, true);
  writer.AddStored(big, std::vector<uint8_t>(packed.begin(), packed.end() - 5), true);
  writer.AddStored(big, {}, true);
  Loaded archive(writer.Bytes());
  ASSERT_EQ(archive.result, kArchiveOk);
  TDrawingInterface surface(16, 16, nullptr);
  TCanvasPort port(&surface, 0, 0, 16, 16);
  for (TSpriteBitmap* e : Entries(archive.entries)) {
    // Load reports kBadPixelData yet marks the entry Loaded and Damaged, so it is not retried.
    // Draw still returns kDrawn, and the zeroed surface checked after the loop shows that nothing
    // was painted.
    EXPECT_EQ(e->Load(), TSpriteBitmap::kBadPixelData);
    EXPECT_TRUE(e->Damaged);
    EXPECT_TRUE(e->Loaded);
    TSprite sprite(&port);
    sprite.SetBitmap(e, false);
    EXPECT_EQ(sprite.Draw(0, 0), TSprite::kDrawn);
  }
  for (uint8_t b : surface.Pixels) ASSERT_EQ(b, 0);
}

class ArchiveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name make the folder unique per run and per test. remove_all then
    // clears any leftover from an earlier run before the folder is recreated.
    dir_ = std::filesystem::temp_directory_path() /
           ("morvane-gfx-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // Resets the bitmap clock, since the purge test installs a lambda that captures a local by
    // reference and would otherwise outlive it.
    SetBitmapClock(nullptr);
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const char* name) { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

// The base archive holds three pictures plus all glyphs and the override holds one, giving 4 + 14
// x 224 bitmaps, with 224 codes per font for codes 32 to 255. The override's "new" entry is first
// in the list and wins lookups for group 1, id 5. The older entry with that key still counts in
// group 1's three nodes.
TEST_F(ArchiveFolder, SecondArchiveTakesPrecedenceAndGlyphsAreIndexed) {
  TArchiveWriter base;
  base.Add(Picture(1, 5, "old", 2, 2, 10), false);
  base.Add(Picture(1, 6, "kept", 2, 2, 20), true);
  base.Add(Picture(27, 1, "outside the groups", 1, 1), false);
  archive_fixtures::AddAllGlyphs(base);
  ASSERT_EQ(base.Save(Path("gfx.dat")), TArchiveWriter::kWritten);
  TArchiveWriter overrides;
  overrides.Add(Picture(1, 5, "new", 3, 1, 30), true);
  ASSERT_EQ(overrides.Save(Path("gfx2.dat")), TArchiveWriter::kWritten);

  TGraphicsArchives gfx;
  ASSERT_EQ(gfx.IndexArchives(dir_.string()), kArchiveOk);
  EXPECT_EQ(gfx.ArchiveBitmaps.NodeCount, 4 + 14 * 224);
  EXPECT_EQ(gfx.ArchiveBitmaps.At(0)->Name, "new");
  EXPECT_EQ(gfx.GroupLists[1].NodeCount, 3);
  EXPECT_EQ(gfx.GroupLists[26].NodeCount, 14 * 224);
  TSpriteBitmap* found = gfx.FindByGroupAndId(1, 5);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name, "new");
  // Override seed 30 at x = 2 gives first byte 32, second byte y = 0 and third byte 0x40.
  EXPECT_EQ(PixelOf(*found, 2, 0), (uint32_t{32} << 16) | 0x40);
  ASSERT_NE(gfx.FindByGroupAndId(1, 6), nullptr);
  // Seed 20 at x = 1 gives 21 in the first byte; y = 1 puts 0x01 in the middle byte.
  EXPECT_EQ(PixelOf(*gfx.FindByGroupAndId(1, 6), 1, 1), (uint32_t{21} << 16) | 0x100 | 0x40);
  EXPECT_EQ(gfx.FindByGroupAndId(1, 7), nullptr);
  // Group 27 is indexed into ArchiveBitmaps but found by no group lookup.
  EXPECT_EQ(gfx.FindByGroupAndId(27, 1), nullptr);

  TSpriteBitmap* a = FindByName(gfx.GroupLists[26], "ar8b65");
  ASSERT_NE(a, nullptr);
  // Name lookup is case sensitive.
  EXPECT_EQ(FindByName(gfx.GroupLists[26], "AR8B65"), nullptr);
  TSpriteBitmap* glyph = gfx.GetGlyph(0, 'A');
  EXPECT_EQ(glyph->Name, "ar8b65");
  EXPECT_EQ(glyph->DataOffset, a->DataOffset);
  EXPECT_EQ(gfx.GetGlyph(13, 255)->Name, "ar7b255");
  // Codes below 32 were never archived, yet GetGlyph returns an entry whose width is 0. Font 14 is
  // outside the font range and gives null.
  EXPECT_EQ(gfx.GetGlyph(0, 31)->Width, 0);
  EXPECT_EQ(gfx.GetGlyph(14, 'A'), nullptr);
  // Each glyph is 2 pixels wide, so "AB" measures 2 + 2 = 4.
  EXPECT_EQ(TextWidth(*gfx.FontGlyphs, 0, "AB"), 4);

  // The glyph copy loads its own pixels; the archive entry stays unloaded.
  TDrawingInterface surface(8, 4, nullptr);
  TCanvasPort port(&surface, 0, 0, 8, 4);
  // Glyph pixels are black in the left column and the key colour 0x00FF00 in the right. Only left
  // columns take the text colour: (0,0) and (2,2) are painted and (1,0) stays clear.
  DrawText(*gfx.FontGlyphs, &port, 0, 0, 0, "AB", 0x0000FF, 0);
  EXPECT_TRUE(glyph->Loaded);
  EXPECT_FALSE(a->Loaded);
  EXPECT_EQ(surface.GetPixel(0, 0), 0x0000FFu);
  EXPECT_EQ(surface.GetPixel(1, 0), 0u);
  EXPECT_EQ(surface.GetPixel(2, 2), 0x0000FFu);
}

// An empty folder fails on missing glyphs before any file is read. gfx2.dat may be absent or
// zero-length, but a truncated gfx2.dat makes the whole index fail and empties the previously
// built lists.
TEST_F(ArchiveFolder, MissingOrDamagedFilesAndMissingGlyphsFail) {
  TGraphicsArchives gfx;
  EXPECT_EQ(gfx.IndexArchives(dir_.string()), kArchiveGlyphMissing);
  TArchiveWriter base;
  archive_fixtures::AddAllGlyphs(base);
  ASSERT_EQ(base.Save(Path("gfx.dat")), TArchiveWriter::kWritten);
  // gfx2.dat may be missing or empty.
  EXPECT_EQ(gfx.IndexArchives(dir_.string()), kArchiveOk);
  EXPECT_FALSE(std::filesystem::exists(Path("gfx2.dat")));
  { std::ofstream(Path("gfx2.dat")); }
  EXPECT_EQ(gfx.IndexArchives(dir_.string()), kArchiveOk);
  { std::ofstream(Path("gfx2.dat")) << "MVGA\x01"; }
  EXPECT_EQ(gfx.IndexArchives(dir_.string()), kArchiveDamaged);
  EXPECT_EQ(gfx.ArchiveBitmaps.NodeCount, 0);
  EXPECT_EQ(gfx.FindByGroupAndId(26, 65), nullptr);
  std::filesystem::remove(Path("gfx2.dat"));
  TArchiveWriter one_short;
  // A single glyph in gfx2.dat is enough when gfx.dat supplies the rest. Once gfx.dat is removed,
  // that one glyph no longer satisfies the glyph check.
  one_short.Add(Picture(26, 1, "ver24b200", 1, 1), false);
  one_short.Save(Path("gfx2.dat"));
  EXPECT_EQ(gfx.IndexArchives(dir_.string()), kArchiveOk);
  std::filesystem::remove(Path("gfx.dat"));
  EXPECT_EQ(gfx.IndexArchives(dir_.string()), kArchiveGlyphMissing);
}

TEST_F(ArchiveFolder, UnusedPicturesArePurgedAndReloadedOnTheNextDraw) {
  TArchiveWriter base;
  base.Add(Picture(2, 1, "drawn", 4, 2, 5), true);
  base.Add(Picture(2, 2, "never drawn", 4, 2), false);
  archive_fixtures::AddAllGlyphs(base);
  base.Save(Path("gfx.dat"));
  TGraphicsArchives gfx;
  ASSERT_EQ(gfx.IndexArchives(dir_.string()), kArchiveOk);

  // Starting 0x1000 ticks below the 32-bit wrap means the idle ages compare across the overflow.
  uint32_t now = 0xFFFFF000u;  // the stamps wrap during the test
  SetBitmapClock([&now] { return now; });
  TDrawingInterface surface(4, 2, nullptr);
  TCanvasPort port(&surface, 0, 0, 4, 2);
  TSprite sprite(&port);
  TSpriteBitmap* bitmap = gfx.FindByGroupAndId(2, 1);
  sprite.SetBitmap(bitmap, false);
  sprite.Draw(0, 0);
  EXPECT_TRUE(bitmap->Loaded);
  EXPECT_FALSE(gfx.FindByGroupAndId(2, 2)->Loaded);
  EXPECT_EQ(bitmap->LastUsed, now);

  // Idle for 59999 ticks the pixels stay; one more tick, at 60000, purges them and frees
  // PixelData.
  now += 59999;
  gfx.PurgeUnused(now);
  EXPECT_TRUE(bitmap->Loaded);
  now += 1;
  gfx.PurgeUnused(now);
  EXPECT_FALSE(bitmap->Loaded);
  EXPECT_EQ(bitmap->PixelData, nullptr);

  surface.Clear();
  // The sprite still holds the purged bitmap, and drawing reloads it from the archive. Seed 5 at x
  // = 3 gives 8, y = 1 gives 0x100, plus 0x40.
  EXPECT_EQ(sprite.Draw(0, 0), TSprite::kDrawn);
  EXPECT_TRUE(bitmap->Loaded);
  EXPECT_EQ(surface.GetPixel(3, 1), (uint32_t{8} << 16) | 0x100 | 0x40);
}

}  // namespace
