#pragma once

#include <cstdint>
#include <memory>

class TCanvasPort;
class TSpriteBitmap;

// The one thing that puts pixels on the screen: an image (borrowed from a bitmap or private)
// drawn into a port at a position, with a colour key and translucency, clipped to the port.
// Also a small pixel canvas.
class TSprite {
 public:
  // Result codes of Draw.
  enum : int16_t { kDrawn = 0, kNoPort = 1, kNoImage = 2, kHidden = 3 };

  TSprite() = default;
  explicit TSprite(TCanvasPort* port) : HasPort(port != nullptr), Port(port) {}
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;
  ~TSprite();

  // Borrows the bitmap's pixels (copy false) or takes a private copy of them (copy true).
  void SetBitmap(TSpriteBitmap* bitmap, bool copy);
  // The same for pixels that belong to no bitmap; without copy they must outlive the sprite's
  // use of them.
  void SetImage(uint8_t* pixels, int16_t width, int16_t height, uint32_t key, int16_t info2,
                int16_t info3, bool copy);
  // A new private image (all bytes 0).
  void NewImage(int16_t width, int16_t height);
  void MakePrivate();
  void ReleaseImage();

  void SetColourKey(uint32_t colour) { ColourKey = colour & 0xFFFFFF; }
  // Pixel access outside the image reads 0 and writes nothing.
  uint32_t GetPixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, uint32_t colour);
  void SetPixelRGB(int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue);
  void ClearToKey();
  // Copies source pixels into the rectangle (right and bottom exclusive), the rectangle's
  // top-left taking the source pixel (source_left, source_top). Pixels that fall outside
  // either image are left alone.
  void CopyRegion(TSprite& source, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  int32_t source_left, int32_t source_top);
  void MirrorHorizontally();
  bool Contains(double x, double y) const;

  void Register();
  void Unregister();

  int16_t Draw(double x, double y);
  // Draw with every pure black (0) pixel shown in `colour` instead: text in colour.
  int16_t DrawRecoloured(double x, double y, uint32_t colour);

  bool Opaque = false;
  bool OwnsImage = true;
  bool HasPort = false;
  bool HasImage = false;
  bool PrivateImage = false;
  double X = 0, Y = 0;
  int16_t Width = 0, Height = 0;
  int32_t RowBytes = 0, LastRowOffset = 0;
  bool Visible = true;
  int16_t Info2 = 0, Info3 = 0;
  uint32_t ColourKey = 0;
  uint8_t Translucency = 0;
  bool Registered = false;
  TSpriteBitmap* SBitmap = nullptr;
  uint8_t* Bitmap = nullptr;
  TCanvasPort* Port = nullptr;

 private:
  void SetSize(int16_t width, int16_t height);
  uint8_t* PixelAt(int32_t x, int32_t y) const;
  int16_t DrawImpl(double x, double y, bool recolour, uint32_t colour);

  std::unique_ptr<uint8_t[]> private_pixels_;
};
