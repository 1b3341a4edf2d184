// Frame drawing, text, LZO pictures and archive indexing, each next to a plain copy of the
// same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "library/archive.h"
#include "library/archive_file.h"
#include "library/archive_writer.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/text.h"

namespace {

constexpr int kW = 640, kH = 480;
// Picture writes its holes as the bytes 00 FF 00, which is this key, so the keyed draws meet
// pixels that match the key.
constexpr uint32_t kKey = 0x00FF00;

// A textured picture: smooth gradients with a key-coloured quarter in a checker of 16-pixel
// cells, roughly what interface pieces and tiles look like.
std::vector<uint8_t> Picture(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 3;
      // A pixel is a hole when both its 16-pixel cell column and cell row are even, one cell in
      // four: (5, 5) is a hole, (20, 5) is not.
      bool hole = ((x / 16) % 2 == 0) && ((y / 16) % 2 == 0);
      // Over 640 x 480 the channels peak at 213, 239 and 223, so the casts never wrap and the
      // gradients stay smooth.
      p[0] = hole ? 0x00 : static_cast<uint8_t>(x / 3);
      p[1] = hole ? 0xFF : static_cast<uint8_t>(y / 2);
      p[2] = hole ? 0x00 : static_cast<uint8_t>((x + y) / 5);
    }
  }
  return px;
}

void BM_PlainCopy640x480(benchmark::State& state) {
  std::vector<uint8_t> src = Picture(kW, kH), dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * src.size());
}
BENCHMARK(BM_PlainCopy640x480);

// The three draw benchmarks differ only in these two flags, so their timings compare drawing paths
// over one picture and one surface.
void DrawFull(benchmark::State& state, bool opaque, uint8_t translucency) {
  std::vector<uint8_t> src = Picture(kW, kH);
  TDrawingInterface surface(kW, kH, nullptr);
  TCanvasPort port(&surface, 0, 0, kW, kH);
  TSprite sprite(&port);
  sprite.SetImage(src.data(), kW, kH, kKey, 0, 0, false);
  sprite.Opaque = opaque;
  sprite.Translucency = translucency;
  for (auto _ : state) {
    sprite.Draw(0, 0);
    benchmark::DoNotOptimize(surface.Pixels.data());
    benchmark::ClobberMemory();
  }
  // Counts the source picture, 640 * 480 * 3 = 921600 bytes a pass, the same figure the plain copy
  // reports.
  state.SetBytesProcessed(state.iterations() * src.size());
}

void BM_DrawOpaque640x480(benchmark::State& state) {
  DrawFull(state, true, 0);
}
BENCHMARK(BM_DrawOpaque640x480);

void BM_DrawKeyed640x480(benchmark::State& state) {
  DrawFull(state, false, 0);
}
BENCHMARK(BM_DrawKeyed640x480);

void BM_DrawKeyedTranslucent640x480(benchmark::State& state) {
  DrawFull(state, false, 50);
}
BENCHMARK(BM_DrawKeyedTranslucent640x480);

// One font of 7 x 12 glyphs: a vertical stroke and a bar in black on the key colour.
struct Font {
  Font() {
    // Picture only sizes the buffer for a 7 x 12 glyph; the loop below rewrites every byte.
    pixels = Picture(7, 12);
    for (size_t i = 0; i < pixels.size(); i += 3) {
      size_t pixel = i / 3;
      // Ink is pixel column 1 (the stroke) and pixel row 6 (the bar); every other pixel gets the
      // key bytes 00 FF 00.
      bool ink = pixel % 7 == 1 || (pixel / 7) == 6;
      pixels[i] = 0;
      pixels[i + 1] = ink ? 0 : 0xFF;
      pixels[i + 2] = 0;
    }
    fonts = std::make_unique<TFontGlyphs>();
    // Codes below 32 are not set up here.
    for (int code = 32; code < 256; ++code) {
      TSpriteBitmap& g = fonts->Glyphs[0][code];
      g.SetDimensions(7, 12);
      g.ColourKey = kKey;
      // All glyphs share this one buffer; pixels is declared before fonts, so it is destroyed
      // after the glyphs that point into it.
      g.PixelData = pixels.data();
      g.Loaded = true;
    }
  }
  std::vector<uint8_t> pixels;
  std::unique_ptr<TFontGlyphs> fonts;
};

const std::string kLine = "[Information] The merchant offers 12 swords for 3400 gold.";

void BM_TextLineColoured(benchmark::State& state) {
  Font font;
  TDrawingInterface surface(kW, kH, nullptr);
  TCanvasPort port(&surface, 0, 0, kW, kH);
  for (auto _ : state) {
    DrawText(*font.fonts, &port, 4, 400, 0, kLine, 0x00FFFFFF, 0);
    benchmark::ClobberMemory();
  }
  // Items are characters, 58 per pass, so this rate lines up with the memcpy baseline's per
  // character.
  state.SetItemsProcessed(state.iterations() * kLine.size());
}
BENCHMARK(BM_TextLineColoured);

void BM_TextLinePlainBaseline(benchmark::State& state) {
  // The same glyph area copied row by row with memcpy.
  std::vector<uint8_t> glyph(7 * 12 * 3), dst(static_cast<size_t>(kW) * kH * 3);
  for (auto _ : state) {
    for (size_t c = 0; c < kLine.size(); ++c) {
      for (int row = 0; row < 12; ++row) {
        // The byte offset is (row * 640 + 4 + c * 7) * 3: character 2 on row 1 lands at (640 + 4 +
        // 14) * 3 = 1974, and each copy moves one 21-byte glyph row.
        std::memcpy(dst.data() + (static_cast<size_t>(row) * kW + 4 + c * 7) * 3,
                    glyph.data() + row * 21, 21);
      }
    }
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLine.size());
}
BENCHMARK(BM_TextLinePlainBaseline);

void BM_LzoPicture640x480(benchmark::State& state) {
  TArchiveWriter writer;
  ArchiveEntry e;
  e.Width = kW;
  e.Height = kH;
  e.Group = 1;
  e.Id = 1;
  e.Pixels = Picture(kW, kH);
  writer.Add(e, true);
  // Building and indexing the archive happen before timing; the loop only loads and unloads the
  // one stored entry.
  auto file = TArchiveFile::FromBytes(writer.Bytes());
  LinkedList<TSpriteBitmap> entries(true);
  LoadArchive(*file, entries);
  TSpriteBitmap* bitmap = entries.At(0);
  state.counters["stored_bytes"] = bitmap->StoredSize;
  for (auto _ : state) {
    bitmap->Load();
    benchmark::DoNotOptimize(bitmap->PixelData);
    bitmap->Unload();
  }
  // The rate counts Size, not the StoredSize reported above.
  state.SetBytesProcessed(state.iterations() * bitmap->Size);
}
BENCHMARK(BM_LzoPicture640x480);

// 10,000 entries as gfx.dat: every glyph of the 14 fonts, the rest small pictures.
const std::filesystem::path& IndexFolder() {
  // Built once on the first call and shared by both archive benchmarks; the process id in the
  // folder name keeps simultaneous runs apart.
  static const std::filesystem::path dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("morvane-bench-gfx-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    TArchiveWriter writer;
    ArchiveEntry glyph;
    glyph.Width = 7;
    glyph.Height = 12;
    glyph.Group = 26;
    glyph.Pixels.assign(7 * 12 * 3, 0);
    // Each font gets 224 glyph entries, one per code from 32 to 255, named by the font's name
    // followed by the code.
    for (int font = 0; font < kFontCount; ++font) {
      for (int code = 32; code < 256; ++code) {
        glyph.Name = kFontNames[font] + std::to_string(code);
        writer.Add(glyph, false);
      }
    }
    ArchiveEntry tile;
    tile.Width = 8;
    tile.Height = 8;
    tile.Pixels = Picture(8, 8);
    // Tiles are added until the writer holds exactly 10000 entries, whatever the glyph count;
    // their groups cycle through 1 to 25, apart from the glyphs' 26.
    for (int i = 0; writer.Count() < 10000; ++i) {
      tile.Group = static_cast<uint16_t>(1 + i % 25);
      tile.Id = static_cast<uint16_t>(i);
      tile.Name = "tile" + std::to_string(i);
      writer.Add(tile, false);
    }
    writer.Save((d / "gfx.dat").string());
    return d;
  }();
  return dir;
}

void BM_IndexArchive10000(benchmark::State& state) {
  const auto& dir = IndexFolder();
  for (auto _ : state) {
    TGraphicsArchives gfx;
    if (gfx.IndexArchives(dir.string()) != kArchiveOk) state.SkipWithError("index failed");
    benchmark::DoNotOptimize(gfx.ArchiveBitmaps.NodeCount);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_IndexArchive10000)->Unit(benchmark::kMillisecond);

void BM_ReadArchiveFileBaseline(benchmark::State& state) {
  // Baseline: the whole archive file read into memory.
  const auto path = IndexFolder() / "gfx.dat";
  // The buffer is sized once from the file before timing, so passes measure only the open, read
  // and close.
  std::vector<char> bytes(std::filesystem::file_size(path));
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    benchmark::DoNotOptimize(got);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadArchiveFileBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
