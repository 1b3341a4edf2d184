/*
 * Loads, derives and caches the pixels of pictures. A record's pixels come from one of two places.
 * Archive entries are read, and LZO1B-decompressed when stored compressed. Derived pictures are
 * computed from a parent as a cut-out, a mirror or an area-averaged scaled copy. Load picks the
 * path by Kind, and both paths get a fresh block through TakeBlock; Generate fills it with the
 * colour key first, while LoadFromArchive does so only after a failed read. Lock loads on demand
 * and stamps LastUsed from a replaceable millisecond clock, and a derived picture locks its parent
 * while copying from it.
 */
#include "library/sprite_bitmap.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "library/archive_file.h"
#include "library/frame_buffer.h"
#include "library/log.h"
#include "library/lzo_codec.h"
#include "library/sprite.h"

namespace {

// A function-local static, so the clock exists on first use whatever the static initialisation
// order; SetBitmapClock and BitmapClockNow share this one slot.
BitmapClock& ClockSlot() {
  static BitmapClock clock;
  return clock;
}

// Truncated to the low 32 bits of the millisecond count, so the value wraps about every 49.7 days.
uint32_t SteadyMs() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Clamps to the int16_t range 0..32767: a requested width of 40000 becomes 32767, and -5 becomes
// 0.
int16_t ClampDimension(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, 0, 32767));
}

// Pixels hold the key's high byte first, the same order FillWithKey writes: for key 0x00FF8000,
// p[0] must be 0xFF, p[1] 0x80 and p[2] 0x00.
bool IsKey(const uint8_t* p, uint32_t key) {
  return p[2] == static_cast<uint8_t>(key) && p[1] == static_cast<uint8_t>(key >> 8) &&
         p[0] == static_cast<uint8_t>(key >> 16);
}

// Builds the unloaded record that all derived kinds share: clamped size, the parent's colour key
// and the parent in Cut.Parent. Its pixels come later, from Generate on first Load.
std::unique_ptr<TSpriteBitmap> NewDerived(TSpriteBitmap* parent, TSpriteBitmap::Derivation kind,
                                          int64_t width, int64_t height) {
  auto bitmap = std::make_unique<TSpriteBitmap>();
  bitmap->SetDimensions(ClampDimension(width), ClampDimension(height));
  bitmap->ColourKey = parent->ColourKey;
  bitmap->Kind = kind;
  bitmap->Cut.Parent = parent;
  return bitmap;
}

}  // namespace

// Storing an empty function here makes BitmapClockNow fall back to SteadyMs.
void SetBitmapClock(BitmapClock clock) {
  ClockSlot() = std::move(clock);
}

uint32_t BitmapClockNow() {
  const BitmapClock& clock = ClockSlot();
  return clock ? clock() : SteadyMs();
}

// Negative sizes become 0, and Size is computed from the stored values, so it is 0 whenever either
// side is 0.
void TSpriteBitmap::SetDimensions(int16_t width, int16_t height) {
  Width = std::max<int16_t>(width, 0);
  Height = std::max<int16_t>(height, 0);
  Size = GetSpriteBitmapSize(Width, Height);
}

// Unloads first so this record keeps no pixels of its old entry. Loaded, PixelData, LastUsed and
// Disposable are not copied, and Damaged is cleared because the copy has not been read yet.
void TSpriteBitmap::CopyRecordFrom(const TSpriteBitmap& other) {
  Unload();
  Width = other.Width;
  Height = other.Height;
  Name = other.Name;
  ColourKey = other.ColourKey;
  Group = other.Group;
  Id = other.Id;
  Compressed = other.Compressed;
  Info1 = other.Info1;
  Info2 = other.Info2;
  Info3 = other.Info3;
  Size = other.Size;
  StoredSize = other.StoredSize;
  Archive = other.Archive;
  DataOffset = other.DataOffset;
  KeepTime = other.KeepTime;
  Kind = other.Kind;
  Cut = other.Cut;
  Damaged = false;
}

// A damaged entry still counts as loaded, so a later Lock does not retry the read.
void TSpriteBitmap::Lock() {
  if (!Loaded) Load();
  LastUsed = BitmapClockNow();
}

void TSpriteBitmap::Unlock() {
  LastUsed = BitmapClockNow();
}

// Pixels borrowed through FromSprite are only forgotten here, because owned_pixels_ is empty for
// them.
void TSpriteBitmap::Unload() {
  spans_.reset();
  if (!Loaded) return;
  owned_pixels_.reset();
  PixelData = nullptr;
  OwnsPixels = false;
  Loaded = false;
}

// A new block invalidates any spans built from the old pixels, so they are dropped before the
// pointer changes.
void TSpriteBitmap::TakeBlock(std::unique_ptr<uint8_t[]> block) {
  spans_.reset();
  owned_pixels_ = std::move(block);
  PixelData = owned_pixels_.get();
  OwnsPixels = true;
  Loaded = true;
}

// Writes whole 3-byte pixels only: the i + 2 < Size test stops before a trailing partial pixel,
// and Size 0 writes nothing.
void TSpriteBitmap::FillWithKey() {
  for (uint32_t i = 0; i + 2 < Size; i += 3) {
    PixelData[i] = static_cast<uint8_t>(ColourKey >> 16);
    PixelData[i + 1] = static_cast<uint8_t>(ColourKey >> 8);
    PixelData[i + 2] = static_cast<uint8_t>(ColourKey);
  }
}

// The spans are rebuilt when the cached set does not describe the current pixel pointer, size and
// 24-bit key, for example after ColourKey changes.
const OpaqueSpans* TSpriteBitmap::Spans() {
  if (!Loaded || PixelData == nullptr) return nullptr;
  const uint32_t key = ColourKey & 0xFFFFFF;
  if (spans_ == nullptr || !spans_->Describes(PixelData, Width, Height, key)) {
    spans_ = std::make_unique<OpaqueSpans>(PixelData, Width, Height, key);
  }
  return spans_->Usable() ? spans_.get() : nullptr;
}

// Kind picks the source. Derived pictures are computed from their parent and report kLoaded;
// archive entries report the result of the read.
int32_t TSpriteBitmap::Load() {
  if (Loaded) return kLoaded;
  int32_t result = kLoaded;
  if (Kind != Derivation::kNone) {
    Generate();
  } else {
    result = LoadFromArchive();
  }
  LastUsed = BitmapClockNow();
  return result;
}

int32_t TSpriteBitmap::LoadFromArchive() {
  // The block always exists afterwards, so a damaged entry draws as nothing instead of
  // stopping the client; the pixel count was bounded when the archive was indexed.
  TakeBlock(std::make_unique_for_overwrite<uint8_t[]>(Size));
  int32_t result = kLoaded;
  if (Archive == nullptr) {
    result = kReadFailed;
  } else if (Compressed) {
    // The stored bytes are read whole into a buffer and then decompressed into the Size-byte
    // block. A failed decompression reports kBadPixelData.
    std::vector<uint8_t> stored;
    if (!Archive->ReadAt(DataOffset, StoredSize, stored)) {
      result = kReadFailed;
    } else if (!Lzo1bDecompress(stored.data(), stored.size(), PixelData, Size)) {
      result = kBadPixelData;
    }
  } else if (!Archive->ReadAt(DataOffset, Size, PixelData)) {
    result = kReadFailed;
  }
  // On any failure the partly written block is overwritten with the key, so no half-read bytes are
  // drawn.
  Damaged = result != kLoaded;
  if (Damaged) {
    FillWithKey();
    LogWarning("graphics", "picture " + std::to_string(Group) + "/" + std::to_string(Id) + " \"" +
                               Name + "\" is damaged (" + std::to_string(result) + ")");
  }
  return result;
}

// The block is keyed before copying, so pixels the derivation does not reach stay transparent.
// With no parent, or with zero size, the picture stays entirely keyed.
void TSpriteBitmap::Generate() {
  TSpriteBitmap* parent = Cut.Parent;
  TakeBlock(std::make_unique_for_overwrite<uint8_t[]>(Size));
  FillWithKey();
  if (parent == nullptr || Size == 0) return;
  // Locking loads the parent on demand; the matching Unlock after the switch stamps its use again.
  parent->Lock();
  const uint8_t* src = parent->PixelData;
  const int32_t pw = parent->Width, ph = parent->Height;
  switch (Kind) {
    case Derivation::kCutOut:
      // Only the part of the rectangle that lies on the parent is copied; the rest stays
      // transparent.
      for (int32_t y = 0; y < Height; ++y) {
        int64_t sy = static_cast<int64_t>(Cut.Top) + y;
        if (sy < 0 || sy >= ph) continue;
        // x0 and x1 clip the row to the parent. With Cut.Left = -3, pw = 10 and Width = 8, x0 = 3
        // and x1 = min(8, 13) = 8, so columns 3..7 receive parent columns 0..4.
        int64_t x0 = std::max<int64_t>(0, -static_cast<int64_t>(Cut.Left));
        int64_t x1 = std::min<int64_t>(Width, static_cast<int64_t>(pw) - Cut.Left);
        if (x0 >= x1) continue;
        std::memcpy(PixelData + PixelOffset(static_cast<int32_t>(x0), y, Width, Height),
                    src + PixelOffset(static_cast<int32_t>(Cut.Left + x0), static_cast<int32_t>(sy),
                                      pw, ph),
                    static_cast<size_t>(x1 - x0) * 3);
      }
      break;
    case Derivation::kMirror:
      // The mirror is filled only when the parent's current size matches its own; otherwise it
      // stays all key.
      if (pw == Width && ph == Height) {
        for (int32_t y = 0; y < Height; ++y) {
          for (int32_t x = 0; x < Width; ++x) {
            std::memcpy(PixelData + PixelOffset(Width - 1 - x, y, Width, Height),
                        src + PixelOffset(x, y, pw, ph), 3);
          }
        }
      }
      break;
    case Derivation::kScaled: {
      // Area average over the source block of each destination pixel, leaving out
      // transparent pixels; the carries spread the fractional ratios over the picture.
      const double rx = static_cast<double>(pw) / Width;
      const double ry = static_cast<double>(ph) / Height;
      const uint32_t key = parent->ColourKey;
      double cx = 0, cy = 0;
      for (int32_t x = 0; x < Width; ++x) {
        cx += rx;
        int32_t a = static_cast<int32_t>(cx);
        cx -= a;
        const int32_t sx0 = static_cast<int32_t>(x * rx);
        for (int32_t y = 0; y < Height; ++y) {
          cy += ry;
          int32_t b = static_cast<int32_t>(cy);
          cy -= b;
          const int32_t sy0 = static_cast<int32_t>(y * ry);
          uint32_t sum[3] = {0, 0, 0};
          uint32_t count = 0;
          // The bounds on sx0 + j and sy0 + k keep a block that rounding pushes past the parent's
          // edge inside the parent.
          for (int32_t j = 0; j < a && sx0 + j < pw; ++j) {
            for (int32_t k = 0; k < b && sy0 + k < ph; ++k) {
              const uint8_t* p = src + PixelOffset(sx0 + j, sy0 + k, pw, ph);
              if (IsKey(p, key)) continue;
              sum[0] += p[0];
              sum[1] += p[1];
              sum[2] += p[2];
              ++count;
            }
          }
          if (count == 0) continue;  // stays the key colour
          uint8_t* d = PixelData + PixelOffset(x, y, Width, Height);
          // Each channel is the truncated integer mean of the counted pixels: channel values 255
          // and 254 over two pixels give 254.
          for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(sum[i] / count);
        }
      }
      break;
    }
    case Derivation::kNone:
      break;
  }
  parent->Unlock();
}

std::unique_ptr<TSpriteBitmap> TSpriteBitmap::MakeCutOut(TSpriteBitmap* parent, int32_t left,
                                                         int32_t top, int32_t right, int32_t bottom,
                                                         bool disposable) {
  // A null parent gives no picture at all, the same as in the other Make functions.
  if (parent == nullptr) return nullptr;
  // Rectangles are often derived from picture sizes in the archive; an empty or inverted one
  // gives an empty picture rather than stopping the client.
  int64_t width = static_cast<int64_t>(right) - left;
  // The sizes are computed in 64 bits, so right - left cannot overflow. Widths above 32767 are
  // later clamped by NewDerived rather than rejected.
  int64_t height = static_cast<int64_t>(bottom) - top;
  if (width <= 0 || height <= 0) {
    LogWarning("graphics", "empty cut-out (" + std::to_string(left) + "," + std::to_string(top) +
                               "," + std::to_string(right) + "," + std::to_string(bottom) +
                               ") of " + std::to_string(parent->Group) + "/" +
                               std::to_string(parent->Id));
    width = height = 0;
  }
  auto bitmap = NewDerived(parent, Derivation::kCutOut, width, height);
  // The raw corners are stored even when the size was zeroed; a zero-size picture never reads
  // them, because Generate returns early.
  bitmap->Cut.Left = left;
  bitmap->Cut.Top = top;
  bitmap->Cut.Right = right;
  bitmap->Cut.Bottom = bottom;
  // Among the Make functions, only cut-outs set Disposable.
  bitmap->Disposable = disposable;
  return bitmap;
}

std::unique_ptr<TSpriteBitmap> TSpriteBitmap::MakeMirror(TSpriteBitmap* parent) {
  if (parent == nullptr) return nullptr;
  // The size is copied from the parent at creation; if the parent's size differs later, Generate
  // leaves the mirror transparent.
  return NewDerived(parent, Derivation::kMirror, parent->Width, parent->Height);
}

std::unique_ptr<TSpriteBitmap> TSpriteBitmap::MakeScaled(TSpriteBitmap* parent, int32_t width,
                                                         int32_t height) {
  if (parent == nullptr) return nullptr;
  return NewDerived(parent, Derivation::kScaled, width, height);
}

std::unique_ptr<TSpriteBitmap> TSpriteBitmap::MakeFitted(TSpriteBitmap* parent, int32_t max_width,
                                                         int32_t max_height) {
  if (parent == nullptr) return nullptr;
  // A picture without area has nothing to fit; it stays empty.
  if (parent->Width == 0 || parent->Height == 0) return MakeScaled(parent, 0, 0);
  // Fitting only shrinks: a side within its limit keeps factor 1, and when either side must
  // shrink, both use the smaller factor to keep the aspect ratio. For example, 200 x 100 into 100
  // x 100 gives fx 0.5 and fy 1, so both become 0.5 and the result is 100 x 50 after truncation.
  double fx = parent->Width > max_width ? static_cast<double>(max_width) / parent->Width : 1.0;
  double fy = parent->Height > max_height ? static_cast<double>(max_height) / parent->Height : 1.0;
  if (fx < 1.0 || fy < 1.0) fx = fy = std::min(fx, fy);
  return MakeScaled(parent, static_cast<int32_t>(parent->Width * fx),
                    static_cast<int32_t>(parent->Height * fy));
}

// A borrowed view that is already loaded. Loaded is set without TakeBlock and Kind stays kNone, so
// Lock and Load never read or generate pixels for it.
std::unique_ptr<TSpriteBitmap> TSpriteBitmap::FromSprite(const TSprite& sprite) {
  auto bitmap = std::make_unique<TSpriteBitmap>();
  bitmap->SetDimensions(sprite.Width, sprite.Height);
  bitmap->Info2 = sprite.Info2;
  bitmap->Info3 = sprite.Info3;
  bitmap->ColourKey = sprite.ColourKey;
  bitmap->PixelData = sprite.Bitmap;
  bitmap->Loaded = true;
  bitmap->OwnsPixels = false;
  return bitmap;
}
