/*
 * Makes the shared picture handles that controls hold. Archive entries and other outside bitmaps
 * get a handle whose deleter does nothing. Cut-outs own their new bitmap and keep the source
 * handle alive inside their deleter. Composed pictures keep their canvas and a bitmap view of its
 * pixels together in one shared block. PastePicture copies from a picture onto such a canvas while
 * it is being painted.
 */
#include "ui/pictures.h"

#include <algorithm>

#include "library/archive.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "ui/toolkit.h"

ZO_Picture ArchivePicture(uint16_t group, uint16_t id) {
  // Returns none when no toolkit or archive set exists; a missing entry gives none through
  // BorrowedPicture.
  if (!ZO_Toolkit::Exists() || Toolkit().Graphics == nullptr) return nullptr;
  TSpriteBitmap* entry = Toolkit().Graphics->FindByGroupAndId(group, id);
  return BorrowedPicture(entry);
}

ZO_Picture BorrowedPicture(TSpriteBitmap* bitmap) {
  if (bitmap == nullptr) return nullptr;
  return ZO_Picture(bitmap, [](TSpriteBitmap*) {});
}

ZO_Picture CropPicture(const ZO_Picture& source, int32_t left, int32_t top, int32_t right,
                       int32_t bottom) {
  if (source == nullptr) return nullptr;
  // Edges are clamped to the source, and right/bottom to at least left/top. On a 30×75 source, (0,
  // 60, 16, 90) becomes (0, 60, 16, 75), and an inverted rectangle becomes empty.
  left = std::clamp<int32_t>(left, 0, source->Width);
  right = std::clamp<int32_t>(right, left, source->Width);
  top = std::clamp<int32_t>(top, 0, source->Height);
  bottom = std::clamp<int32_t>(bottom, top, source->Height);
  std::unique_ptr<TSpriteBitmap> cut =
      TSpriteBitmap::MakeCutOut(source.get(), left, top, right, bottom, false);
  if (cut == nullptr) return nullptr;
  TSpriteBitmap* raw = cut.release();
  // The captured source handle keeps the source bitmap alive for as long as this cut-out lives.
  return ZO_Picture(raw, [source](TSpriteBitmap* p) { delete p; });
}

ZO_Picture CropArchive(uint16_t group, uint16_t id, int32_t left, int32_t top, int32_t right,
                       int32_t bottom) {
  return CropPicture(ArchivePicture(group, id), left, top, right, bottom);
}

namespace {
struct Composed {
  TSprite Canvas;
  TSpriteBitmap Bitmap;
};
}  // namespace

ZO_Picture ComposePicture(int32_t width, int32_t height, uint32_t key,
                          const std::function<void(TSprite&)>& paint) {
  auto composed = std::make_shared<Composed>();
  TSprite& canvas = composed->Canvas;
  canvas.NewImage(static_cast<int16_t>(std::clamp(width, 1, 4096)),
                  static_cast<int16_t>(std::clamp(height, 1, 4096)));
  canvas.SetColourKey(key);
  canvas.ClearToKey();
  if (paint) paint(canvas);
  std::unique_ptr<TSpriteBitmap> view = TSpriteBitmap::FromSprite(canvas);
  TSpriteBitmap& bitmap = composed->Bitmap;
  // The bitmap takes the canvas's pixel data and is marked as not owning it, so the pixels stay
  // the canvas's.
  bitmap.SetDimensions(view->Width, view->Height);
  bitmap.ColourKey = view->ColourKey;
  bitmap.PixelData = view->PixelData;
  bitmap.Loaded = true;
  bitmap.OwnsPixels = false;
  // The handle shares the holder of the canvas, so the pixels live as long as the picture.
  return ZO_Picture(composed, &composed->Bitmap);
}

void PastePicture(TSprite& canvas, const ZO_Picture& source, int32_t x, int32_t y,
                  int32_t source_left, int32_t source_top, int32_t width, int32_t height) {
  // Empty or negative sizes copy nothing.
  if (source == nullptr || width <= 0 || height <= 0) return;
  TSprite from;
  from.SetBitmap(source.get(), false);
  canvas.CopyRegion(from, x, y, x + width, y + height, source_left, source_top);
}
