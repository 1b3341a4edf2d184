#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "library/opaque_spans.h"

class TArchiveFile;
class TSprite;

// Milliseconds for the bitmaps' last-use stamps. Stamps are 32 bits wide and only compared as
// unsigned differences, so the clock may wrap.
using BitmapClock = std::function<uint32_t()>;
// Replaces the clock (tests step their own); an empty function restores the monotonic clock.
void SetBitmapClock(BitmapClock clock);
uint32_t BitmapClockNow();

// Largest picture the engine accepts from an archive (a 4096 x 4096 sheet); anything bigger is
// a damaged entry, not an allocation we make.
constexpr uint32_t kMaxPicturePixels = 4096u * 4096u;

// The cut-out rectangle of a derived bitmap; right and bottom exclusive.
struct PBData {
  class TSpriteBitmap* Parent = nullptr;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One picture: an archive entry whose pixels are read on first use and dropped after a while
// unused, or a picture derived from another one (cut-out, mirror, scaled copy) and computed on
// first use.
class TSpriteBitmap {
 public:
  // Result codes of Load.
  enum : int32_t { kLoaded = 0, kReadFailed = 1, kBadPixelData = 2 };
  enum class Derivation : uint8_t { kNone, kCutOut, kMirror, kScaled };

  TSpriteBitmap() = default;
  TSpriteBitmap(const TSpriteBitmap&) = delete;
  TSpriteBitmap& operator=(const TSpriteBitmap&) = delete;
  ~TSpriteBitmap() = default;

  // Copies the entry record (size, name, key, archive place, derivation), not the pixels: the
  // copy loads its own on first use.
  void CopyRecordFrom(const TSpriteBitmap& other);

  void Lock();
  void Unlock();
  // Reads or computes the pixels. A damaged entry still ends up loaded, filled with its colour
  // key (so it draws as nothing), and Damaged is set; the result code tells what went wrong.
  int32_t Load();
  void Unload();

  static std::unique_ptr<TSpriteBitmap> MakeCutOut(TSpriteBitmap* parent, int32_t left, int32_t top,
                                                   int32_t right, int32_t bottom, bool disposable);
  static std::unique_ptr<TSpriteBitmap> MakeMirror(TSpriteBitmap* parent);
  static std::unique_ptr<TSpriteBitmap> MakeScaled(TSpriteBitmap* parent, int32_t width,
                                                   int32_t height);
  static std::unique_ptr<TSpriteBitmap> MakeFitted(TSpriteBitmap* parent, int32_t max_width,
                                                   int32_t max_height);
  // Refers to the sprite's current pixels without copying; must not outlive them. Drawing keeps
  // runs of the pixels, so writes to the sprite afterwards must be followed by PixelsChanged.
  static std::unique_ptr<TSpriteBitmap> FromSprite(const TSprite& sprite);

  // The runs of visible pixels of the loaded pixels with the picture's colour key, made on first
  // use; null while unloaded or when the picture is too speckled for runs.
  const OpaqueSpans* Spans();
  // The pixels were written in place: their runs are made again on the next use.
  void PixelsChanged() { spans_.reset(); }

  // Sets Width, Height and Size together.
  void SetDimensions(int16_t width, int16_t height);

  int16_t Width = 0, Height = 0;
  std::string Name;
  uint32_t ColourKey = 0;
  uint16_t Group = 0, Id = 0;
  uint8_t Compressed = 0;
  uint8_t Info1 = 0;
  int16_t Info2 = 0, Info3 = 0;
  uint32_t Size = 0;
  uint32_t StoredSize = 0;
  uint8_t* PixelData = nullptr;
  bool OwnsPixels = false;
  bool Loaded = false;
  bool Damaged = false;
  TArchiveFile* Archive = nullptr;
  int64_t DataOffset = 0;
  uint32_t LastUsed = 0;
  uint32_t KeepTime = 60000;
  bool Disposable = false;
  Derivation Kind = Derivation::kNone;
  PBData Cut;  // Cut.Parent is the parent of every derived kind

 private:
  int32_t LoadFromArchive();
  void Generate();
  void TakeBlock(std::unique_ptr<uint8_t[]> block);
  void FillWithKey();

  std::unique_ptr<uint8_t[]> owned_pixels_;
  std::unique_ptr<OpaqueSpans> spans_;
};

// Pixel count of a width x height picture in bytes.
inline uint32_t GetSpriteBitmapSize(int16_t width, int16_t height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 3u;
}
