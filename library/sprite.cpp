/*
 * Manages a picture of 3-byte pixels for TSprite and draws it onto a port's surface. The pixels
 * are borrowed from a TSpriteBitmap, given as a raw pointer, or owned in private_pixels_. A
 * borrowed picture is read through the bitmap's Lock and Unlock, with Registered tracking a held
 * lock. MakePrivate turns any picture into an owned copy, and pixel access goes through PixelAt,
 * which checks bounds and re-reads a borrowed bitmap's data. Drawing clips to sprite, port and
 * surface, then picks a plain row copy, the bitmap's visible runs, a key-skipping copy, or a
 * PaintPixels variant for recolouring and blending.
 */
#include "library/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "library/assertion.h"
#include "library/frame_buffer.h"
#include "library/sprite_bitmap.h"

namespace {

// Positions beyond this are off every port; it also keeps NaN and huge values away from the
// integer conversion.
constexpr double kFarAway = 1e9;

}  // namespace

TSprite::~TSprite() {
  // ReleaseImage also drops any lock; without OwnsImage only a lingering lock is released.
  if (OwnsImage) {
    ReleaseImage();
  } else if (Registered) {
    Unregister();
  }
}

void TSprite::SetSize(int16_t width, int16_t height) {
  Width = std::max<int16_t>(width, 0);
  Height = std::max<int16_t>(height, 0);
  // For a 10 x 4 sprite, RowBytes is 30 and LastRowOffset is 10 * 3 * 3 = 90, the start of the
  // last stored row.
  RowBytes = Width * 3;
  LastRowOffset = Height > 0 ? Width * (Height - 1) * 3 : 0;
}

void TSprite::SetBitmap(TSpriteBitmap* bitmap, bool copy) {
  ZO_ASSERT(!Registered, "sprites");
  ReleaseImage();
  if (bitmap == nullptr) return;
  SetSize(bitmap->Width, bitmap->Height);
  ColourKey = bitmap->ColourKey & 0xFFFFFF;
  Info2 = bitmap->Info2;
  Info3 = bitmap->Info3;
  // The pixels stay the bitmap's; with copy set, MakePrivate duplicates them at once.
  Bitmap = bitmap->PixelData;
  SBitmap = bitmap;
  HasImage = true;
  PrivateImage = false;
  if (copy) MakePrivate();
}

void TSprite::SetImage(uint8_t* pixels, int16_t width, int16_t height, uint32_t key, int16_t info2,
                       int16_t info3, bool copy) {
  ZO_ASSERT(!Registered, "sprites");
  ReleaseImage();
  SetSize(width, height);
  ColourKey = key & 0xFFFFFF;
  Info2 = info2;
  Info3 = info3;
  // Raw pixels are neither owned nor freed here, so they must outlive the sprite until it is
  // released or made private.
  Bitmap = pixels;
  HasImage = true;
  PrivateImage = false;
  if (copy) MakePrivate();
}

void TSprite::NewImage(int16_t width, int16_t height) {
  ReleaseImage();
  // ReleaseImage returns early without an image, so SBitmap must already be null for this to hold.
  ZO_ASSERT(SBitmap == nullptr, "sprites");
  SetSize(width, height);
  // make_unique value-initialises, so a new image starts all black.
  private_pixels_ = std::make_unique<uint8_t[]>(static_cast<size_t>(Width) * Height * 3);
  Bitmap = private_pixels_.get();
  HasImage = true;
  PrivateImage = true;
}

void TSprite::MakePrivate() {
  if (!HasImage || PrivateImage) return;
  bool registered_here = false;
  // A borrowed picture is locked only for the copy so that PixelData is read back fresh; a lock
  // the caller already holds is left in place.
  if (SBitmap != nullptr && !Registered) {
    Register();
    registered_here = true;
  }
  const size_t size = static_cast<size_t>(Width) * Height * 3;
  auto copy = std::make_unique_for_overwrite<uint8_t[]>(size);
  // An empty picture skips the copy, so a null Bitmap is allowed there.
  if (size > 0) {
    ZO_ASSERT(Bitmap != nullptr, "sprites");
    std::memcpy(copy.get(), Bitmap, size);
  }
  if (registered_here) Unregister();
  // With SBitmap cleared, PixelAt, SetPixel and DrawImpl stop consulting the bitmap.
  SBitmap = nullptr;
  private_pixels_ = std::move(copy);
  Bitmap = private_pixels_.get();
  PrivateImage = true;
}

void TSprite::ReleaseImage() {
  if (!HasImage) return;
  if (Registered) Unregister();
  SBitmap = nullptr;
  private_pixels_.reset();
  Bitmap = nullptr;
  HasImage = false;
  PrivateImage = false;
}

void TSprite::Register() {
  ZO_ASSERT(!Registered, "sprites");
  // Raw or private pixels have no bitmap to lock, so Registered stays false.
  if (SBitmap == nullptr) return;
  SBitmap->Lock();
  Registered = true;
  Bitmap = SBitmap->PixelData;
  ZO_ASSERT(Bitmap != nullptr, "sprites");
}

void TSprite::Unregister() {
  ZO_ASSERT(Registered, "sprites");
  SBitmap->Unlock();
  Registered = false;
}

uint8_t* TSprite::PixelAt(int32_t x, int32_t y) const {
  if (!HasImage || x < 0 || y < 0 || x >= Width || y >= Height) return nullptr;
  uint8_t* base = Bitmap;
  // A borrowed bitmap may have been dropped and reloaded since the last draw.
  if (SBitmap != nullptr && !Registered) {
    SBitmap->Lock();
    base = SBitmap->PixelData;
    SBitmap->Unlock();
  }
  if (base == nullptr) return nullptr;
  return base + PixelOffset(x, y, Width, Height);
}

uint32_t TSprite::GetPixel(int32_t x, int32_t y) const {
  const uint8_t* p = PixelAt(x, y);
  if (p == nullptr) return 0;
  // Stored bytes go first-to-last into bits 16-23, 8-15 and 0-7, the same packing ColourKey uses.
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

void TSprite::SetPixel(int32_t x, int32_t y, uint32_t colour) {
  uint8_t* p = PixelAt(x, y);
  if (p == nullptr) return;
  // Writing through a borrowed picture changes the picture itself.
  if (SBitmap != nullptr) SBitmap->PixelsChanged();
  p[0] = static_cast<uint8_t>(colour >> 16);
  p[1] = static_cast<uint8_t>(colour >> 8);
  p[2] = static_cast<uint8_t>(colour);
}

void TSprite::SetPixelRGB(int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue) {
  // The first stored byte is blue, so blue takes the top byte: SetPixelRGB(x, y, 1, 2, 3) stores
  // 0x030201.
  SetPixel(x, y, (uint32_t{blue} << 16) | (uint32_t{green} << 8) | red);
}

void TSprite::ClearToKey() {
  for (int32_t y = 0; y < Height; ++y) {
    // Every pixel goes through SetPixel, so bounds checks and the PixelsChanged notice apply to
    // each one.
    for (int32_t x = 0; x < Width; ++x) SetPixel(x, y, ColourKey);
  }
}

void TSprite::CopyRegion(TSprite& source, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         int32_t source_left, int32_t source_top) {
  bool registered_here = false;
  // Locking the source once spares its GetPixel a lock and unlock per pixel, since PixelAt skips
  // them while Registered is set.
  if (source.SBitmap != nullptr && !source.Registered) {
    source.Register();
    registered_here = true;
  }
  // Rows and columns are clipped to this sprite here and to the source per pixel; 64-bit indices
  // keep j - top + source_top from overflowing.
  for (int64_t j = std::max(top, 0); j < std::min<int64_t>(bottom, Height); ++j) {
    // With top 5 and source_top 2, destination row 5 reads source row 2.
    int64_t sy = j - top + source_top;
    if (sy < 0 || sy >= source.Height) continue;
    for (int64_t i = std::max(left, 0); i < std::min<int64_t>(right, Width); ++i) {
      int64_t sx = i - left + source_left;
      if (sx < 0 || sx >= source.Width) continue;
      SetPixel(static_cast<int32_t>(i), static_cast<int32_t>(j),
               source.GetPixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy)));
    }
  }
  if (registered_here) source.Unregister();
}

void TSprite::MirrorHorizontally() {
  // Copying first means mirroring never alters a shared bitmap.
  MakePrivate();
  if (!HasImage) return;
  for (int32_t y = 0; y < Height; ++y) {
    uint8_t* row = Bitmap + PixelOffset(0, y, Width, Height);
    // Pixels are swapped from both ends inward; with an odd width, the middle column stays put.
    for (int32_t l = 0, r = Width - 1; l < r; ++l, --r) {
      std::swap_ranges(row + l * 3, row + l * 3 + 3, row + r * 3);
    }
  }
}

bool TSprite::Contains(double x, double y) const {
  // Half-open, at the position the last draw stored: the right and bottom edges are outside.
  return X <= x && x < X + Width && Y <= y && y < Y + Height;
}

int16_t TSprite::Draw(double x, double y) {
  return DrawImpl(x, y, false, 0);
}

int16_t TSprite::DrawRecoloured(double x, double y, uint32_t colour) {
  return DrawImpl(x, y, true, colour & 0xFFFFFF);
}

namespace {

struct PaintColours {
  uint8_t K0, K1, K2;  // the key
  uint8_t C0, C1, C2;  // what black becomes when recolouring
  uint32_t T;          // translucency
};

// One loop per combination: the tests for recolouring and blending stay out of it.
template <bool kRecolour, bool kBlend>
void PaintPixels(const PaintColours& c, const uint8_t* src, uint8_t* dst, size_t n, bool test_key) {
  for (size_t i = 0; i < n; ++i, src += 3, dst += 3) {
    uint8_t b = src[0], g = src[1], r = src[2];
    // The key is tested on the stored pixel, so text in the key colour stays visible.
    if (test_key && b == c.K0 && g == c.K1 && r == c.K2) continue;
    if constexpr (kRecolour) {
      if ((b | g | r) == 0) {
        b = c.C0;
        g = c.C1;
        r = c.C2;
      }
    }
    if constexpr (kBlend) {
      dst[0] = static_cast<uint8_t>((b * (255 - c.T) + dst[0] * c.T) >> 8);
      dst[1] = static_cast<uint8_t>((g * (255 - c.T) + dst[1] * c.T) >> 8);
      dst[2] = static_cast<uint8_t>((r * (255 - c.T) + dst[2] * c.T) >> 8);
    } else {
      dst[0] = b;
      dst[1] = g;
      dst[2] = r;
    }
  }
}

}  // namespace

int16_t TSprite::DrawImpl(double x, double y, bool recolour, uint32_t colour) {
  // A missing port or image returns before the position is stored; later exits still record X and
  // Y.
  if (Port == nullptr) return kNoPort;
  if (!HasImage) return kNoImage;
  X = x;
  Y = y;
  if (!Visible) return kHidden;
  const uint32_t t = Translucency;
  // Full translucency shows nothing.
  if (t == 255) return kDrawn;
  if (!(std::fabs(x) < kFarAway && std::fabs(y) < kFarAway)) return kDrawn;
  TDrawingInterface* surface = Port->Surface;
  if (surface == nullptr || !surface->Valid) return kDrawn;

  // Sprite, port and surface rectangles intersected, in surface pixels.
  const int64_t sx = static_cast<int64_t>(x) + Port->X;
  const int64_t sy = static_cast<int64_t>(y) + Port->Y;
  // A sprite at sx = -3 and width 10 on a port at X 0 and width 100 gets left 0 and right 7, so
  // image columns 3 to 9 are drawn.
  const int64_t left = std::max<int64_t>({sx, Port->X, 0});
  const int64_t right =
      std::min<int64_t>({sx + Width, int64_t{Port->X} + Port->Width, surface->Width});
  const int64_t top = std::max<int64_t>({sy, Port->Y, 0});
  const int64_t bottom =
      std::min<int64_t>({sy + Height, int64_t{Port->Y} + Port->Height, surface->Height});
  if (left >= right || top >= bottom) return kDrawn;

  if (SBitmap != nullptr) {
    // The picture may have been dropped since the last draw: locking reads it back and stamps
    // it as used. One stamp a draw is enough (the clock is a real cost for every glyph), and
    // nothing drops the picture while the draw runs.
    SBitmap->Lock();
    // Refreshed on every draw because the bitmap may have reloaded its pixels elsewhere.
    Bitmap = SBitmap->PixelData;
  }
  if (Bitmap == nullptr) return kNoImage;
  const uint8_t k0 = static_cast<uint8_t>(ColourKey >> 16);
  const uint8_t k1 = static_cast<uint8_t>(ColourKey >> 8);
  const uint8_t k2 = static_cast<uint8_t>(ColourKey);
  const uint8_t c0 = static_cast<uint8_t>(colour >> 16);
  const uint8_t c1 = static_cast<uint8_t>(colour >> 8);
  const uint8_t c2 = static_cast<uint8_t>(colour);
  // Only an opaque sprite with no translucency skips the key test.
  const bool keyed = !Opaque || t != 0;
  const PaintColours colours{k0, k1, k2, c0, c1, c2, t};
  // Pixels of `count` from src onto dst; keyed pixels are left out when `test_key` is set.
  auto paint = [&](const uint8_t* src, uint8_t* dst, size_t n, bool test_key) {
    if (recolour) {
      if (t == 0) {
        PaintPixels<true, false>(colours, src, dst, n, test_key);
      } else {
        PaintPixels<true, true>(colours, src, dst, n, test_key);
      }
    } else if (t == 0) {
      PaintPixels<false, false>(colours, src, dst, n, test_key);
    } else {
      PaintPixels<false, true>(colours, src, dst, n, test_key);
    }
  };
  // A picture's runs of visible pixels, made once, spare testing every pixel for the key.
  const OpaqueSpans* spans = nullptr;
  // Runs are used only when the bitmap's pixels, size and key match this sprite's exactly;
  // otherwise each pixel is tested.
  if (keyed && SBitmap != nullptr && SBitmap->PixelData == Bitmap && SBitmap->Width == Width &&
      SBitmap->Height == Height && (SBitmap->ColourKey & 0xFFFFFF) == ColourKey) {
    spans = SBitmap->Spans();
  }
  const size_t count = static_cast<size_t>(right - left);
  const size_t surface_row = static_cast<size_t>(surface->Width) * 3;
  // Image columns [first, last) are drawn.
  const int64_t first = left - sx, last = right - sx;
  // Both images keep their rows bottom-up: each row down is one row earlier in memory. Offsets,
  // not pointers, step between rows, so nothing points before an image after its last row.
  const int64_t image_row = int64_t{Width} * 3;
  const int64_t screen_row = static_cast<int64_t>(surface_row);
  int64_t src_at =
      PixelOffset(static_cast<int32_t>(first), static_cast<int32_t>(top - sy), Width, Height);
  // Surface rows are bottom-up, so row top lies Height - 1 - top rows into memory: on a 480-high
  // surface, row 0 is stored last.
  int64_t dst_at = (surface->Height - 1 - top) * screen_row + left * 3;
  uint8_t* const pixels = surface->Pixels.data();
  // Reached only when the sprite is opaque with translucency 0 and no recolour, so rows copy
  // unchanged.
  if (!keyed && !recolour) {
    for (int64_t row = top; row < bottom; ++row, src_at -= image_row, dst_at -= screen_row) {
      std::memcpy(pixels + dst_at, Bitmap + src_at, count * 3);
    }
    return kDrawn;
  }
  for (int64_t row = top; row < bottom; ++row, src_at -= image_row, dst_at -= screen_row) {
    const uint8_t* src = Bitmap + src_at;
    uint8_t* dst = pixels + dst_at;
    // The image row, counted as PixelOffset counts it, so the runs match src.
    const int32_t y = static_cast<int32_t>(row - sy);
    if (spans != nullptr) {
      for (const OpaqueRun* run = spans->RowBegin(y); run != spans->RowEnd(y); ++run) {
        // Runs come in increasing order, so one starting at or past last ends the row.
        if (run->Begin >= last) break;
        const int64_t begin = std::max<int64_t>(run->Begin, first);
        const int64_t end = std::min<int64_t>(run->End, last);
        if (begin >= end) continue;
        const size_t n = static_cast<size_t>(end - begin);
        // Relative to src and dst, which already start at column first.
        const size_t at = static_cast<size_t>(begin - first) * 3;
        if (t == 0 && !recolour) {
          std::memcpy(dst + at, src + at, n * 3);
        } else {
          // Runs hold no key pixels, so the key test is switched off.
          paint(src + at, dst + at, n, false);
        }
      }
      continue;
    }
    if (t == 0 && !recolour) {
      // Runs of visible pixels are copied whole.
      auto is_key = [&](size_t i) {
        const uint8_t* p = src + i * 3;
        return p[0] == k0 && p[1] == k1 && p[2] == k2;
      };
      for (size_t i = 0; i < count;) {
        while (i < count && is_key(i)) ++i;
        const size_t start = i;
        while (i < count && !is_key(i)) ++i;
        // A trailing stretch of key pixels leaves start equal to count and copies nothing.
        std::memcpy(dst + start * 3, src + start * 3, (i - start) * 3);
      }
      continue;
    }
    // keyed is false here only when an opaque sprite is being recoloured, so every pixel is
    // painted.
    paint(src, dst, count, keyed);
  }
  return kDrawn;
}
