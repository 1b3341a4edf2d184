/*
 * Shared drawing helpers for the interface pictures. Grain, Rim, Inset and Button paint into
 * rectangles of an existing TArtCanvas, with right and bottom exclusive. Panel, Window and
 * WindowFace apply grain, then the title bar, then the rim, so the rim lands on top. KeyedItem and
 * InterfaceItem turn a finished canvas into an ArtItem keyed on kKeyGreen. The text helpers place
 * DrawText by measured width, except TextCrisp, which renders each glyph itself with mono hinting.
 */
#include "tools/artkit/interface_style.h"

#include <algorithm>

ArtItem KeyedItem(const TArtCanvas& canvas, uint16_t group, uint16_t id, bool compress,
                  std::string purpose) {
  ArtItem item;
  // Empty name; the key is always kKeyGreen.
  item.Entry = canvas.ToEntry(group, id, "", kKeyGreen);
  item.Compress = compress;
  item.Purpose = std::move(purpose);
  return item;
}

ArtItem InterfaceItem(const TArtCanvas& canvas, uint16_t id, bool compress, std::string purpose) {
  return KeyedItem(canvas, 2, id, compress, std::move(purpose));
}

void Grain(TArtCanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb base,
           uint32_t seed) {
  // Clipped to the canvas, so the rectangle may reach past its edges; noise shifts the shade
  // argument around 100 by up to a twelfth of its spread.
  for (int32_t y = std::max(top, 0); y < std::min(bottom, c.Height()); ++y)
    for (int32_t x = std::max(left, 0); x < std::min(right, c.Width()); ++x)
      c.Set(x, y, Shade(base, 100 + (ValueNoise(x, y, 4, 256, seed) - 128) / 12));
}

void Rim(TArtCanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Three nested one-pixel frames, each one pixel further in: dark outline, gold, then dimmed
  // gold.
  c.Frame(left, top, right, bottom, kUiRimDark);
  c.Frame(left + 1, top + 1, right - 1, bottom - 1, kUiRim);
  c.Frame(left + 2, top + 2, right - 2, bottom - 2, Shade(kUiRim, 60));
}

void WindowFace(TArtCanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom,
                int32_t title_height, uint32_t seed) {
  Grain(c, left, top, right, bottom, kUiPanel, seed);
  if (title_height > 0) {
    // The title rows are regrained with seed + 1 over the body grain, then a one-pixel gold line
    // follows 3 pixels in from each side.
    Grain(c, left, top, right, top + title_height, kUiTitleBar, seed + 1);
    c.FillRect(left + 3, top + title_height, right - 3, top + title_height + 1, kUiRim);
  }
  Rim(c, left, top, right, bottom);
}

TArtCanvas Panel(int32_t width, int32_t height, int32_t title_height, uint32_t seed) {
  TArtCanvas c(width, height, kUiPanel);
  // Unlike WindowFace, the title uses the body's seed; with title_height 0 this call covers no
  // rows.
  Grain(c, 0, 0, width, title_height, kUiTitleBar, seed);
  Grain(c, 0, title_height, width, height, kUiPanel, seed);
  if (title_height > 0) c.FillRect(3, title_height, width - 3, title_height + 1, kUiRim);
  Rim(c, 0, 0, width, height);
  return c;
}

TArtCanvas Window(int32_t width, int32_t height, int32_t title_height, uint32_t seed) {
  TArtCanvas c(width, height, kUiPanel);
  WindowFace(c, 0, 0, width, height, title_height, seed);
  return c;
}

void Inset(TArtCanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb fill) {
  c.FillRect(left, top, right, bottom, fill);
  // The fill comes first so the edges overwrite it. Dark top and left against a lit bottom and
  // right read as sunken.
  c.FillRect(left, top, right, top + 1, kUiRimDark);
  c.FillRect(left, top, left + 1, bottom, kUiRimDark);
  c.FillRect(left, bottom - 1, right, bottom, Shade(kUiRim, 50));
  c.FillRect(right - 1, top, right, bottom, Shade(kUiRim, 50));
}

void Slot(TArtCanvas& c, int32_t x, int32_t y, int32_t width, int32_t height) {
  Inset(c, x, y, x + width, y + height);
}

void ParchmentInset(TArtCanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    uint32_t seed) {
  // Inset's edges stay; only the interior one pixel in becomes parchment, with half of Grain's
  // noise spread.
  Inset(c, left, top, right, bottom);
  // Faint, so black text stays the strongest thing on it.
  for (int32_t y = top + 1; y < bottom - 1; ++y)
    for (int32_t x = left + 1; x < right - 1; ++x)
      c.Set(x, y, Shade(kUiParchment, 100 + (ValueNoise(x, y, 6, 256, seed) - 128) / 24));
}

void Button(TArtCanvas& c, TFontFace& face, int32_t left, int32_t top, int32_t right,
            int32_t bottom, std::string_view caption, ButtonLook look, int32_t text_size) {
  const Rgb fill = look == ButtonLook::kHover      ? Rgb{130, 96, 52}
                   : look == ButtonLook::kDisabled ? Rgb{70, 64, 60}
                                                   : Rgb{84, 64, 48};
  // At least 1, so the gradient below never divides by zero.
  const int32_t h = std::max(bottom - top, 1);
  // The shade falls from 120 at the top; for h 19, row 18 gets 120 − 720/19 = 83.
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) c.Set(x, y, Shade(fill, 120 - (y - top) * 40 / h));
  c.Frame(left, top, right, bottom, look == ButtonLook::kHover ? Rgb{240, 210, 120} : kUiRimDark);
  if (caption.empty()) return;
  // Capped to h − 2 so the text fits. For example, the 10-pixel remove buttons keep size 7 =
  // min(7, 8).
  face.SetPixelSize(std::min(text_size, h - 2));
  const Rgb ink = look == ButtonLook::kHover      ? Rgb{255, 240, 170}
                  : look == ButtonLook::kDisabled ? Rgb{140, 132, 124}
                                                  : Rgb{232, 222, 200};
  const int32_t baseline = top + (h + face.Ascent() - face.Descent()) / 2;
  // Chosen by the requested size, not the capped one.
  if (text_size <= 9) {
    // Small captions read better hinted to whole pixels than smoothed.
    TextCrisp(c, face, (left + right) / 2 - face.TextWidth(caption) / 2, baseline, caption, ink);
  } else {
    TextCentred(c, face, (left + right) / 2, baseline, caption, ink);
  }
}

void TextLeft(TArtCanvas& c, TFontFace& face, int32_t x, int32_t baseline, std::string_view text,
              Rgb colour) {
  face.DrawText(c, x, baseline, text, colour);
}

void TextRight(TArtCanvas& c, TFontFace& face, int32_t x, int32_t baseline, std::string_view text,
               Rgb colour) {
  face.DrawText(c, x - face.TextWidth(text), baseline, text, colour);
}

void TextCentred(TArtCanvas& c, TFontFace& face, int32_t x, int32_t baseline, std::string_view text,
                 Rgb colour) {
  face.DrawText(c, x - face.TextWidth(text) / 2, baseline, text, colour);
}

void TextCrisp(TArtCanvas& c, TFontFace& face, int32_t x, int32_t baseline, std::string_view text,
               Rgb colour) {
  RenderedGlyph glyph;
  for (char ch : text) {
    // Each byte is read as a Windows-1252 code. A glyph that fails to render is skipped without
    // advancing x.
    if (!face.Render(Cp1252ToUnicode(static_cast<uint8_t>(ch)), Hinting::kMono, glyph)) continue;
    for (int32_t j = 0; j < glyph.Rows; ++j)
      for (int32_t i = 0; i < glyph.Width; ++i)
        if (glyph.Coverage[static_cast<size_t>(j) * glyph.Width + i] != 0)
          c.Set(x + glyph.Left + i, baseline - glyph.Top + j, colour);
    x += glyph.Advance;
  }
}
