// Colour-keyed drawing of pictures as the game draws them (map, objects, windows), next to a
// plain copy of a 640 x 480 frame.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/plain_copy.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr uint32_t kKey = 0x00FF00;
constexpr int kSpriteSize = 64;
constexpr int kSprites = 60;

void PutKey(uint8_t* p) {
  p[0] = 0x00;
  p[1] = 0xFF;
  p[2] = 0x00;
}

// Smooth gradients with a key-coloured quarter in a checker of 16-pixel cells, roughly what
// interface pieces and tiles look like.
std::vector<uint8_t> Scenery(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 3;
      p[0] = static_cast<uint8_t>(x / 3);
      p[1] = static_cast<uint8_t>(y / 2);
      p[2] = static_cast<uint8_t>((x + y) / 5);
      if ((x / 16) % 2 == 0 && (y / 16) % 2 == 0) PutKey(p);
    }
  }
  return px;
}

// A figure: an ellipse of texture on the key colour, with a few key-coloured gaps inside.
std::vector<uint8_t> Figure(int size) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 3);
  const double c = (size - 1) / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint8_t* p = px.data() + (static_cast<size_t>(y) * size + x) * 3;
      const double dx = (x - c) / (c * 0.6), dy = (y - c) / c;
      const bool inside = dx * dx + dy * dy <= 1.0 && !(y % 13 == 0 && x % 5 == 0);
      p[0] = static_cast<uint8_t>(40 + x * 2);
      p[1] = static_cast<uint8_t>(60 + y);
      p[2] = static_cast<uint8_t>(90 + x + y);
      if (!inside) PutKey(p);
    }
  }
  return px;
}

// A loaded picture over pixels the caller keeps.
struct Picture {
  Picture(std::vector<uint8_t> px, int w, int h) : pixels(std::move(px)) {
    bitmap.SetDimensions(static_cast<int16_t>(w), static_cast<int16_t>(h));
    bitmap.ColourKey = kKey;
    bitmap.PixelData = pixels.data();
    bitmap.Loaded = true;
  }
  std::vector<uint8_t> pixels;
  TSpriteBitmap bitmap;
};

void BM_PlainCopy640x480(benchmark::State& state) {
  PlainCopy(state, Scenery(kW, kH));
}
BENCHMARK(BM_PlainCopy640x480);

void DrawFullScreen(benchmark::State& state, uint8_t translucency) {
  Picture picture(Scenery(kW, kH), kW, kH);
  TDrawingInterface surface(kW, kH, nullptr);
  TCanvasPort port(&surface, 0, 0, kW, kH);
  TSprite sprite(&port);
  sprite.SetBitmap(&picture.bitmap, false);
  sprite.Translucency = translucency;
  for (auto _ : state) {
    sprite.Draw(0, 0);
    benchmark::DoNotOptimize(surface.Pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(picture.pixels.size()));
}

void BM_KeyedPicture640x480(benchmark::State& state) {
  DrawFullScreen(state, 0);
}
BENCHMARK(BM_KeyedPicture640x480);

void BM_KeyedPictureTranslucent640x480(benchmark::State& state) {
  DrawFullScreen(state, 50);
}
BENCHMARK(BM_KeyedPictureTranslucent640x480);

// 60 figures at fixed random places over the frame and past its edges, as the objects of a
// busy screen.
void BM_Figures64x64Times60Clipped(benchmark::State& state) {
  Picture picture(Figure(kSpriteSize), kSpriteSize, kSpriteSize);
  TDrawingInterface surface(kW, kH, nullptr);
  TCanvasPort port(&surface, 0, 0, kW, kH);
  TSprite sprite(&port);
  sprite.SetBitmap(&picture.bitmap, false);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> across(-kSpriteSize / 2, kW - kSpriteSize / 2);
  std::uniform_int_distribution<int> down(-kSpriteSize / 2, kH - kSpriteSize / 2);
  std::vector<std::pair<int, int>> places;
  for (int i = 0; i < kSprites; ++i) places.emplace_back(across(random), down(random));
  for (auto _ : state) {
    for (const auto& [x, y] : places) sprite.Draw(x, y);
    benchmark::DoNotOptimize(surface.Pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_Figures64x64Times60Clipped);

}  // namespace
