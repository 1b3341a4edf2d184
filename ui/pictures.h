#pragma once

// Pictures that controls show: archive entries (borrowed from the archives), cut-outs of them
// and pictures the toolkit composes itself. A control keeps its pictures alive through the
// shared handle; private ones are freed with their last holder, archive entries never.

#include <cstdint>
#include <functional>
#include <memory>

class TSprite;
class TSpriteBitmap;

using ZO_Picture = std::shared_ptr<TSpriteBitmap>;

constexpr uint32_t kKeyGreen = 0x00FF00;

// Graphic g/n; none when the archives or the entry are missing.
ZO_Picture ArchivePicture(uint16_t group, uint16_t id);
// A picture owned elsewhere (the archives, the picture tables), which outlives every control
// showing it; none for none.
ZO_Picture BorrowedPicture(TSpriteBitmap* bitmap);
// The rectangle (right and bottom exclusive) of a picture as a new picture, clipped to it; it
// keeps the source alive. None for no source.
ZO_Picture CropPicture(const ZO_Picture& source, int32_t left, int32_t top, int32_t right,
                       int32_t bottom);
ZO_Picture CropArchive(uint16_t group, uint16_t id, int32_t left, int32_t top, int32_t right,
                       int32_t bottom);
// A new private picture of width x height, first filled with the key colour, then painted on
// the canvas sprite by `paint`. Sizes are clamped to 1..4096.
ZO_Picture ComposePicture(int32_t width, int32_t height, uint32_t key,
                          const std::function<void(TSprite&)>& paint);
// Copies the rectangle of `source` with its top-left at (x, y) of the canvas; nothing for
// no source. Pixels outside either picture are left alone.
void PastePicture(TSprite& canvas, const ZO_Picture& source, int32_t x, int32_t y,
                  int32_t source_left, int32_t source_top, int32_t width, int32_t height);
inline uint32_t RGB(uint8_t r, uint8_t g, uint8_t b) {
  return r | (uint32_t{g} << 8) | (uint32_t{b} << 16);
}
