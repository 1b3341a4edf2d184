/*
 * Builds the art set once per suite from DefaultFontSources and writes its archives into one
 * temporary folder. Each test then indexes that folder with TGraphicsArchives, as the client does.
 * The tests check that glyphs are pure black ink on the key colour with one height per font, that
 * drawn text keeps to its colour and box, and that font sizes and letter gaps fit. They also check
 * which group/id pictures exist and at what size, and that overrides win. Last, a missing glyph
 * must stop indexing, and the bytes must match the build's archives and the committed manifest.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "library/archive.h"
#include "library/frame_buffer.h"
#include "library/text.h"
#include "tests/temp_folder.h"
#include "tools/artkit/art_set.h"

namespace {

// Opening at the end lets tellg give the size. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary | std::ios::ate);
  if (!file) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(file.tellg()));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Generating and writing are the slow parts: once for the whole suite, into one folder.
class Artkit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new ArtSet;
    folder_ = new TempFolder;
    // The && skips writing when building fails, and built_ is true only if both steps succeed.
    built_ = BuildArtSet(DefaultFontSources(), *set_) && WriteArchives(*set_, folder_->Path());
  }
  static void TearDownTestSuite() {
    delete set_;
    delete folder_;
    set_ = nullptr;
    folder_ = nullptr;
  }
  // Each test stops at once if the shared setup failed, instead of failing on missing archives.
  void SetUp() override { ASSERT_TRUE(built_) << "typefaces missing or archives not written"; }

  // Indexes the suite's archives as the client does.
  static int32_t Index(TGraphicsArchives& archives) {
    return archives.IndexArchives(folder_->Path());
  }

  static ArtSet* set_;
  static TempFolder* folder_;
  static bool built_;
};

ArtSet* Artkit::set_ = nullptr;
TempFolder* Artkit::folder_ = nullptr;
bool Artkit::built_ = false;

// Reads a picture's pixels as colours 0x00BBGGRR, rows top-down.
std::vector<uint32_t> Colours(TSpriteBitmap& picture) {
  std::vector<uint32_t> out;
  picture.Lock();
  // An EXPECT rather than an ASSERT, so the picture is still unlocked on failure.
  EXPECT_TRUE(picture.Loaded && !picture.Damaged) << picture.Name;
  if (picture.PixelData != nullptr) {
    for (int32_t y = 0; y < picture.Height; ++y) {
      for (int32_t x = 0; x < picture.Width; ++x) {
        const uint8_t* p = picture.PixelData + PixelOffset(x, y, picture.Width, picture.Height);
        // The pixel bytes are taken as blue, green, red in memory: bytes {0x10, 0x20, 0x30} give
        // 0x102030.
        out.push_back(p[2] | (p[1] << 8) | (uint32_t{p[0]} << 16));
      }
    }
  }
  picture.Unlock();
  return out;
}

TEST_F(Artkit, EveryGlyphIndexesAsBlackInkOnTheKey) {
  TGraphicsArchives archives;
  ASSERT_EQ(Index(archives), kArchiveOk);
  for (int32_t font = 0; font < kFontCount; ++font) {
    // The height of 'A' serves as the font's line height; every glyph from 32 to 255 must match
    // it.
    const int32_t line = archives.GetGlyph(font, 'A')->Height;
    EXPECT_GE(line, FontPixelSize(font)) << kFontNames[font];
    for (int32_t code = 32; code <= 255; ++code) {
      TSpriteBitmap& glyph = *archives.GetGlyph(font, static_cast<uint8_t>(code));
      SCOPED_TRACE(glyph.Name);
      ASSERT_GT(glyph.Width, 0);
      // One line height per font, so a row of glyphs shares its baseline.
      ASSERT_EQ(glyph.Height, line);
      const std::vector<uint32_t> pixels = Colours(glyph);
      const auto ink = std::count(pixels.begin(), pixels.end(), 0u);
      // Every pixel must be black (0) or the glyph's key colour; any other shade fails the count.
      EXPECT_EQ(ink + std::count(pixels.begin(), pixels.end(), glyph.ColourKey),
                static_cast<std::ptrdiff_t>(pixels.size()));
      const bool blank = code == ' ' || code == 0xA0;  // space, no-break space
      if (blank) {
        EXPECT_EQ(ink, 0);
      } else {
        EXPECT_GT(ink, 0);
      }
    }
  }
}

TEST_F(Artkit, TextDrawsInTheRequestedColourOnly) {
  TGraphicsArchives archives;
  ASSERT_EQ(Index(archives), kArchiveOk);
  constexpr uint32_t kBackground = 0x402010, kWhite = 0xFFFFFF;
  for (int32_t font : {0, 6, 13}) {
    TCanvasPort port(0, 0, 200, 30, nullptr);
    TDrawingInterface& surface = *port.Surface;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 200; ++x) surface.SetPixel(x, y, kBackground);
    DrawText(*archives.FontGlyphs, &port, 2, 2, font, "Play", kWhite, 0);
    // The text's box runs from (2, 2) for TextWidth by TextHeight. Any white outside it, or any
    // colour besides background and white, fails.
    const int32_t right = 2 + TextWidth(*archives.FontGlyphs, font, "Play");
    const int32_t bottom = 2 + TextHeight(*archives.FontGlyphs, font, "Play");
    int32_t white = 0;
    for (int32_t y = 0; y < 30; ++y) {
      for (int32_t x = 0; x < 200; ++x) {
        const uint32_t c = surface.GetPixel(x, y);
        const bool inside = x >= 2 && x < right && y >= 2 && y < bottom;
        if (c == kWhite && inside) ++white;
        // Nothing but the text colour, and only inside the text's box.
        ASSERT_TRUE(c == kBackground || (c == kWhite && inside)) << font << ": " << x << "," << y;
      }
    }
    // More than 32 white pixels, so the word did not come out empty or nearly so.
    EXPECT_GT(white, 4 * 8) << kFontNames[font];
  }
}

TEST(FontSizes, EachFontIsItsNamedPointSizeOnA96DpiScreen) {
  for (int32_t font = 0; font < kFontCount; ++font) {
    const std::string name = kFontNames[font];
    // The first run of digits in the font's name is its point size; stoi stops at the first
    // non-digit.
    const int32_t points = std::stoi(name.substr(name.find_first_of("0123456789")));
    const double pixels = points * 96.0 / 72.0;
    // For a name holding 10, for example, 10 × 96 / 72 ≈ 13.33, so FontPixelSize must be 13.
    EXPECT_LE(std::abs(FontPixelSize(font) - pixels), 0.5) << name;
  }
}

TEST_F(Artkit, SmallTextIsBigEnoughForTheLayouts) {
  TGraphicsArchives archives;
  ASSERT_EQ(Index(archives), kArchiveOk);
  // Chat lines lie 14 pixels apart and edit fields are 20 high, made for this font.
  EXPECT_GE(archives.GetGlyph(0, 'A')->Width, 7);
  EXPECT_GE(TextHeight(*archives.FontGlyphs, 0, "A"), 13);
  EXPECT_GE(archives.GetGlyph(13, 'A')->Width, 6);
}

// Which columns of a drawn text hold ink.
std::vector<bool> InkColumns(TGraphicsArchives& archives, int32_t font, const std::string& text) {
  constexpr uint32_t kInk = 0xFFFFFF;
  const int32_t width = TextWidth(*archives.FontGlyphs, font, text);
  const int32_t height = TextHeight(*archives.FontGlyphs, font, text);
  // The canvas is exactly the text's size, so every column belongs to the text.
  TCanvasPort port(0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height), nullptr);
  DrawText(*archives.FontGlyphs, &port, 0, 0, font, text, kInk, 0);
  std::vector<bool> ink(static_cast<size_t>(width), false);
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) ink[x] = ink[x] || port.Surface->GetPixel(x, y) == kInk;
  return ink;
}

TEST_F(Artkit, LettersOfAWordNeverPartAsFarAsASpace) {
  TGraphicsArchives archives;
  ASSERT_EQ(Index(archives), kArchiveOk);
  for (int32_t font : {13, 0, 6, 1, 2, 3}) {
    const int32_t space = archives.GetGlyph(font, ' ')->Width;
    for (const std::string word : {"Mira", "Login", "illicit", "Wyatt", "fjord", "Hallo"}) {
      const std::vector<bool> ink = InkColumns(archives, font, word);
      int32_t run = 0, widest = 0;
      bool inside = false;
      // A run counts blank columns since the last ink and enters widest only when ink comes back.
      // Leading and trailing blanks never count, so ink, blank, blank, ink gives 2.
      for (bool column : ink) {
        if (column) {
          if (inside) widest = std::max(widest, run);
          inside = true;
          run = 0;
        } else {
          ++run;
        }
      }
      // A word with no ink at all would pass the gap check, so it fails here.
      ASSERT_TRUE(inside) << kFontNames[font] << " " << word;
      // A gap as wide as a blank would read as two words.
      EXPECT_LT(widest, space) << kFontNames[font] << " " << word;
    }
  }
}

TEST_F(Artkit, HoldsThePicturesStartUpResolves) {
  TGraphicsArchives archives;
  ASSERT_EQ(Index(archives), kArchiveOk);
  auto size = [&](uint16_t group, uint16_t id) {
    TSpriteBitmap* p = archives.FindByGroupAndId(group, id);
    // A missing picture reads as (-1, -1), which fails every size check.
    return p == nullptr ? std::pair<int, int>(-1, -1) : std::pair<int, int>(p->Width, p->Height);
  };
  EXPECT_EQ(size(1, 26), std::make_pair(640, 480));
  for (uint16_t id : {4, 5, 6, 7, 8, 9, 10, 11, 33, 37, 38, 39, 40, 41, 42, 43, 44})
    EXPECT_GT(size(1, id).first, 0) << "1/" << id;
  int animated_ground = 0;
  for (uint16_t id = 1; id <= 866; ++id) {
    const auto [w, h] = size(3, id);
    // Every ground picture 3/1 to 3/866 is 32 high and 64 or 256 wide. The 256-wide ones are
    // counted, and at least one must exist.
    ASSERT_TRUE((w == 64 || w == 256) && h == 32) << "3/" << id;
    animated_ground += w == 256;
  }
  EXPECT_GT(animated_ground, 0);
  for (uint16_t id = 2; id <= 570; ++id) ASSERT_GT(size(4, id).first, 0) << "4/" << id;
  const std::vector<int> four_frames = {533, 534, 535, 536, 569, 570, 595, 596, 605,  606,
                                        652, 685, 874, 879, 882, 883, 903, 904, 1014, 1015};
  for (uint16_t id = 2; id <= 1095; ++id) {
    // The list holds ids less two: 533 marks 6/535, which must be 128 wide. Every other id from 2
    // to 1095 must be 32 wide.
    const bool animated = std::ranges::count(four_frames, id - 2) > 0;
    ASSERT_EQ(size(6, id).first, animated ? 128 : 32) << "6/" << id;
  }
}

TEST_F(Artkit, OverridesAreFoundFromTheSecondArchive) {
  ASSERT_FALSE(set_->Overrides.empty());
  TGraphicsArchives archives;
  ASSERT_EQ(Index(archives), kArchiveOk);
  for (const ArtItem& item : set_->Overrides) {
    const ArchiveEntry& e = item.Entry;
    SCOPED_TRACE(std::to_string(e.Group) + "/" + std::to_string(e.Id));
    // Each replaces a picture the first archive holds too.
    EXPECT_EQ(std::ranges::count_if(
                  set_->Base,
                  [&](const ArtItem& b) { return b.Entry.Group == e.Group && b.Entry.Id == e.Id; }),
              1);
    TSpriteBitmap* found = archives.FindByGroupAndId(e.Group, e.Id);
    ASSERT_NE(found, nullptr);
    found->Lock();
    ASSERT_NE(found->PixelData, nullptr);
    ASSERT_EQ(found->Size, e.Pixels.size());
    // The picture found must hold the override's pixels byte for byte, not those of the base item.
    EXPECT_TRUE(std::equal(e.Pixels.begin(), e.Pixels.end(), found->PixelData));
    found->Unlock();
  }
}

TEST_F(Artkit, AMissingGlyphFailsIndexing) {
  // The glyphs alone index; without ver16b200 they do not.
  ArtSet glyphs;
  // Only the glyph group is kept, and it alone must index to kArchiveOk.
  std::ranges::copy_if(set_->Base, std::back_inserter(glyphs.Base),
                       [](const ArtItem& item) { return item.Entry.Group == kGlyphGroup; });
  TempFolder complete;
  ASSERT_TRUE(WriteArchives(glyphs, complete.Path()));
  TGraphicsArchives archives;
  EXPECT_EQ(archives.IndexArchives(complete.Path()), kArchiveOk);

  const auto before = glyphs.Base.size();
  std::erase_if(glyphs.Base, [](const ArtItem& item) { return item.Entry.Name == "ver16b200"; });
  // Exactly one glyph named "ver16b200" is removed before the second write.
  ASSERT_EQ(glyphs.Base.size(), before - 1);
  TempFolder damaged;
  ASSERT_TRUE(WriteArchives(glyphs, damaged.Path()));
  EXPECT_EQ(archives.IndexArchives(damaged.Path()), kArchiveGlyphMissing);
}

TEST_F(Artkit, GenerationIsReproducible) {
  // The build generated its archives in another process; this run must give the same bytes.
  const std::string built = MORVANE_BUILT_ARCHIVES;
  for (const char* name : {"/gfx.dat", "/gfx2.dat"}) {
    const std::vector<uint8_t> ours = ReadFile(folder_->Path() + name);
    ASSERT_FALSE(ours.empty()) << name;
    EXPECT_TRUE(ours == ReadFile(built + name)) << name;
  }
}

TEST_F(Artkit, ManifestMatchesTheArchives) {
  const std::vector<uint8_t> committed = ReadFile(MORVANE_MANIFEST);
  // The committed manifest must equal ManifestText of this run's set, character for character.
  const std::string text = ManifestText(*set_);
  EXPECT_EQ(std::string(committed.begin(), committed.end()), text)
      << "regenerate with: artkit manifest > content/manifest.txt";
}

}  // namespace
