#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/artkit/art_canvas.h"
#include "tools/artkit/art_item.h"
#include "tools/artkit/font_face.h"

// The look shared by the HUD pages and the feature windows: grained dark panels with a gold
// rim, sunken insets, parchment where the client writes black text, and brown buttons.

constexpr Rgb kUiPanel{52, 40, 34};
constexpr Rgb kUiPanelLight{92, 72, 56};
constexpr Rgb kUiRim{196, 160, 96};
constexpr Rgb kUiRimDark{24, 16, 10};
constexpr Rgb kUiInset{28, 22, 20};
constexpr Rgb kUiTitleBar{78, 50, 34};
constexpr Rgb kUiParchment{228, 214, 180};
constexpr Rgb kUiCaption{235, 220, 190};
constexpr Rgb kUiGold{236, 200, 120};
constexpr Rgb kUiInk{60, 44, 30};

// A picture keyed on pure green.
ArtItem KeyedItem(const TArtCanvas& canvas, uint16_t group, uint16_t id, bool compress,
                  std::string purpose);

// A framed panel: grained face, a title bar of `title_height` rows grained from the same seed,
// and the gold rim.
TArtCanvas Panel(int32_t width, int32_t height, int32_t title_height, uint32_t seed);

// A sunken slot of width x height at (x, y), where a field without background lies.
void Slot(TArtCanvas& c, int32_t x, int32_t y, int32_t width, int32_t height);

// An interface picture of group 2, keyed on pure green.
ArtItem InterfaceItem(const TArtCanvas& canvas, uint16_t id, bool compress, std::string purpose);

// Fills the rectangle [left, right) x [top, bottom) with a grained tone.
void Grain(TArtCanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb base,
           uint32_t seed);
// The three-line rim of a window or page around the rectangle.
void Rim(TArtCanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom);
// A framed window face: grain, a title bar of `title_height` rows (none when 0) and the rim.
void WindowFace(TArtCanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom,
                int32_t title_height, uint32_t seed);
TArtCanvas Window(int32_t width, int32_t height, int32_t title_height, uint32_t seed);
// A sunken area, light edge below and right.
void Inset(TArtCanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom,
           Rgb fill = kUiInset);
// A sunken parchment area for black text.
void ParchmentInset(TArtCanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    uint32_t seed);

enum class ButtonLook { kNormal, kHover, kDisabled };
// A brown button filling the rectangle with its caption centred (no caption when empty).
void Button(TArtCanvas& c, TFontFace& face, int32_t left, int32_t top, int32_t right,
            int32_t bottom, std::string_view caption, ButtonLook look, int32_t text_size = 12);

// Text at the current size: left-aligned at x, right-aligned ending at x, or centred on x.
void TextLeft(TArtCanvas& c, TFontFace& face, int32_t x, int32_t baseline, std::string_view text,
              Rgb colour);
void TextRight(TArtCanvas& c, TFontFace& face, int32_t x, int32_t baseline, std::string_view text,
               Rgb colour);
// Hinted one-bit text for captions of 9 pixels and less.
void TextCrisp(TArtCanvas& c, TFontFace& face, int32_t x, int32_t baseline, std::string_view text,
               Rgb colour);
void TextCentred(TArtCanvas& c, TFontFace& face, int32_t x, int32_t baseline, std::string_view text,
                 Rgb colour);
