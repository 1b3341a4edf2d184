#pragma once

#include <functional>

#include "ui/control.h"

// An image button: its normal look, a hover look while the mouse is over it, a click action.
class ZO_Button : public ZO_Control {
 public:
  using ButtonCallback = std::function<void(ZO_Button*)>;

  ZO_Button(ZO_Picture hover, ZO_Picture normal, double x, double y, ButtonCallback on_click);

  bool HandleMouse(const MouseEvent& event) override;
  void Draw() override;
  void Update() override;

  // Shows the normal or hover look.
  void ShowNormal() { SetLook(NormalImage); }
  void ShowHover() { SetLook(HoverImage); }

  ZO_Picture HoverImage;
  ZO_Picture NormalImage;
  int32_t ClickX = 0, ClickY = 0;
  ButtonCallback OnClick;
  ButtonCallback OnUpdate;
};

// Dialog button looks, cut from the button strip 1/16: 91 x 29, normal on the left, hover on
// the right of the row starting at `row_y`.
constexpr int32_t kStripOkRow = 116;
constexpr int32_t kStripCancelRow = 29;
ZO_Button* MakeStripButton(int32_t row_y, double x, double y, ZO_Button::ButtonCallback on_click);
// A button whose two looks are cut from one archive picture.
ZO_Button* MakeSheetButton(uint16_t group, uint16_t id, ZO_Rect normal, ZO_Rect hover, double x,
                           double y, ZO_Button::ButtonCallback on_click);
