#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/control.h"

// Shows a picture.
class ZO_Label : public ZO_Control {
 public:
  ZO_Label(ZO_Picture image, double x, double y);
};

// Draws nothing: an invisible root or container.
class ZO_BlankLabel : public ZO_Label {
 public:
  ZO_BlankLabel(double x = 0, double y = 0) : ZO_Label(nullptr, x, y) {}
  void Draw() override {}
};

// The text shortened from its end with "..." to fit `width` in the font; empty when not even
// "..." fits.
std::string FitText(std::string_view text, int32_t font, int32_t width);

// One line of text, optionally bold, underlined, shortened to a width and clickable.
class ZO_TextLabel : public ZO_Control {
 public:
  using LabelCallback = std::function<void(ZO_TextLabel*)>;

  ZO_TextLabel(double x, double y, int32_t font, std::string text, uint32_t colour,
               uint8_t translucency, LabelCallback on_click = nullptr);

  bool HandleMouse(const MouseEvent& event) override;
  void Draw() override;

  int32_t Font;
  std::string Text;
  uint32_t Colour;
  uint8_t Translucency;
  bool Bold = false;
  bool Underline = false;
  int16_t MaxWidth = -1;
  LabelCallback OnClick;
};

// A character preview of the look it points to; nothing while it points to none.
class ZO_PlayerLabel : public ZO_Control {
 public:
  ZO_PlayerLabel(double x, double y, const VPlayerInformation* look);
  void Draw() override;

  const VPlayerInformation* Look = nullptr;
};

// A frame of four labels composed from the border pieces of group 2.
class ZO_Border : public ZO_Control {
 public:
  ZO_Border(int32_t left, int32_t top, int32_t right, int32_t bottom);
  ~ZO_Border() override;

  ZO_Label* Edges[4] = {};
};
