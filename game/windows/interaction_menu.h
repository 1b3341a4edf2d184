#pragma once

// The rows of an NPC interaction window's menu: large points with an icon and two lines, and
// single text rows. A point's action hears every mouse event over its row: pressed for a
// button going down, not pressed for anything else (actions act only on presses).

#include <cstdint>
#include <functional>
#include <string>

#include "ui/control.h"

class ZO_NPC_InteractionWindow;
class ZO_TextLabel;

class ZO_Interaction_MenuPoint : public ZO_Control {
 public:
  // x and y are relative to the point's row.
  using Action =
      std::function<void(bool pressed, int32_t x, int32_t y, ZO_NPC_InteractionWindow& owner)>;
  // Draws a point in place of its labels, at the point's position.
  using CustomDraw = std::function<void(ZO_Interaction_MenuPoint& point)>;

  explicit ZO_Interaction_MenuPoint(Action action);
  ~ZO_Interaction_MenuPoint() override;

  virtual void Press(int32_t x, int32_t y);
  virtual void Hover(int32_t x, int32_t y);
  // A child shown with the point and deleted with it (labels, pictures).
  void Own(ZO_Control* child);

  ZO_NPC_InteractionWindow* Owner = nullptr;
  Action OnAction;

 private:
  std::vector<ZO_Control*> owned_;
};

// One 16-pixel text row.
class ZO_SmallMenuPoint : public ZO_Interaction_MenuPoint {
 public:
  ZO_SmallMenuPoint(std::string text, CustomDraw custom_draw, Action action);
  void Draw() override;

  ZO_TextLabel* Label = nullptr;
  CustomDraw Custom;
};

// One 38-pixel row: an icon (or none) and two lines, or what the custom draws put there.
class ZO_SymbolMenuPoint : public ZO_Interaction_MenuPoint {
 public:
  ZO_SymbolMenuPoint(ZO_Picture icon, std::string line1, std::string line2, CustomDraw custom_draw,
                     Action action, CustomDraw custom_draw2 = nullptr);
  void Draw() override;

  ZO_Control* IconLabel = nullptr;
  ZO_TextLabel* Line1 = nullptr;
  ZO_TextLabel* Line2 = nullptr;
  CustomDraw Custom, Custom2;
};

// The link row of information pages: the text in white, underlined, clickable by its row.
ZO_Interaction_MenuPoint::CustomDraw LinkLineDraw(std::string text);
// Underlines a text drawn in font 0 at (x, y) with white pixels over its width.
void UnderlineText(int32_t x, int32_t y, const std::string& text);
