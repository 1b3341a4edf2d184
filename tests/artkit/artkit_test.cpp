#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/archive.h"
#include "library/frame_buffer.h"
#include "library/text.h"
#include "tools/artkit/art_set.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A fresh folder, removed with its files at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "artkit-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Generating is the slow part: once for the whole suite.
class Artkit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new ArtSet;
    built_ = BuildArtSet(DefaultFontSources(), *set_);
  }
  static void TearDownTestSuite() {
    delete set_;
    set_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(built_) << "typefaces missing"; }

  // Writes the set into a new folder and indexes it as the client does.
  int32_t Index(const ArtSet& set, TempFolder& folder, TGraphicsArchives& archives) {
    EXPECT_TRUE(WriteArchives(set, folder.Path()));
    return archives.IndexArchives(folder.Path());
  }

  static ArtSet* set_;
  static bool built_;
};

ArtSet* Artkit::set_ = nullptr;
bool Artkit::built_ = false;

// Reads a picture's pixels as colours 0x00BBGGRR, rows top-down.
std::vector<uint32_t> Colours(TSpriteBitmap& picture) {
  std::vector<uint32_t> out;
  picture.Lock();
  EXPECT_TRUE(picture.Loaded && !picture.Damaged) << picture.Name;
  if (picture.PixelData != nullptr) {
    for (int32_t y = 0; y < picture.Height; ++y) {
      for (int32_t x = 0; x < picture.Width; ++x) {
        const uint8_t* p = picture.PixelData + PixelOffset(x, y, picture.Width, picture.Height);
        out.push_back(p[2] | (p[1] << 8) | (uint32_t{p[0]} << 16));
      }
    }
  }
  picture.Unlock();
  return out;
}

TEST_F(Artkit, EveryGlyphIndexesAsBlackInkOnTheKey) {
  TempFolder folder;
  TGraphicsArchives archives;
  ASSERT_EQ(Index(*set_, folder, archives), kArchiveOk);
  for (int32_t font = 0; font < kFontCount; ++font) {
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
  TempFolder folder;
  TGraphicsArchives archives;
  ASSERT_EQ(Index(*set_, folder, archives), kArchiveOk);
  constexpr uint32_t kBackground = 0x402010, kWhite = 0xFFFFFF;
  for (int32_t font : {0, 6, 13}) {
    TCanvasPort port(0, 0, 200, 30, nullptr);
    TDrawingInterface& surface = *port.Surface;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 200; ++x) surface.SetPixel(x, y, kBackground);
    DrawText(*archives.FontGlyphs, &port, 2, 2, font, "Play", kWhite, 0);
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
    EXPECT_GT(white, 4 * 8) << kFontNames[font];
  }
}

TEST_F(Artkit, AMissingGlyphFailsIndexing) {
  ArtSet damaged = *set_;
  auto& base = damaged.Base;
  const auto before = base.size();
  std::erase_if(base, [](const ArtItem& item) { return item.Entry.Name == "ver16b200"; });
  ASSERT_EQ(base.size(), before - 1);
  TempFolder folder;
  TGraphicsArchives archives;
  EXPECT_EQ(Index(damaged, folder, archives), kArchiveGlyphMissing);
}

TEST_F(Artkit, GenerationIsReproducible) {
  // The build generated its archives in another process; this run must give the same bytes.
  const std::string built = MORVANE_BUILT_ARCHIVES;
  const std::vector<uint8_t> base = ArchiveBytes(set_->Base);
  ASSERT_FALSE(base.empty());
  EXPECT_TRUE(base == ReadFile(built + "/gfx.dat"));
  EXPECT_TRUE(ArchiveBytes(set_->Overrides) == ReadFile(built + "/gfx2.dat"));
}

TEST_F(Artkit, ManifestMatchesTheArchives) {
  const std::vector<uint8_t> committed = ReadFile(MORVANE_MANIFEST);
  const std::string text = ManifestText(*set_);
  EXPECT_EQ(std::string(committed.begin(), committed.end()), text)
      << "regenerate with: artkit manifest > content/manifest.txt";
}

}  // namespace
