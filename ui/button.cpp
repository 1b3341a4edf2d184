/*
 * An image button that shows one of two looks. On mouse move it swaps between its normal and hover
 * looks and asks for a redraw when the look changes. On a press inside it, it records where the
 * click fell relative to its corner and runs its click action. When hidden, it falls back to the
 * normal look. The two factory functions cut both looks from one archive picture and return a new
 * button the caller takes.
 */
#include "ui/button.h"

#include "library/frame_buffer.h"
#include "library/sprite.h"

ZO_Button::ZO_Button(ZO_Picture hover, ZO_Picture normal, double x, double y,
                     ButtonCallback on_click)
    : HoverImage(std::move(hover)), NormalImage(std::move(normal)), OnClick(std::move(on_click)) {
  Type = ZO_BUTTON;
  SetLook(NormalImage);
  Sprite->X = x;
  Sprite->Y = y;
}

bool ZO_Button::HandleMouse(const MouseEvent& event) {
  // A disabled or hidden button, or one under an inactive parent, ignores the mouse and lets
  // others handle it.
  if (!Enabled || !Visible || !AncestorsActive()) return false;
  const bool inside = Contains(event.X, event.Y);
  if (event.Kind == kMouseMove) {
    if (inside && Look() != HoverImage) {
      ShowHover();
      RequestRedraw();
    } else if (!inside && Look() != NormalImage && !KeepsHover()) {
      ShowNormal();
      RequestRedraw();
    }
    // Moves are never consumed, so other controls also see them and can update their own hover
    // looks.
    return false;
  }
  if (event.Kind == kMouseDown && inside) {
    // The click offset from the button's left and top. The chat tab uses ClickX to tell a click on
    // its close mark from a click on the rest.
    ClickX = event.X - static_cast<int32_t>(X());
    ClickY = event.Y - static_cast<int32_t>(Y());
    if (OnClick) {
      OnClick(this);  // may delete this button
      // Returns at once without touching any member, because OnClick may have deleted the button.
      return true;
    }
  }
  return false;
}

void ZO_Button::Draw() {
  if (Visible && AncestorsVisible()) {
    DrawSprite(*this);
  } else {
    // A hidden button drops its hover look, so it reappears normal even if the mouse left while it
    // was hidden.
    ShowNormal();
  }
}

void ZO_Button::Update() {
  if (OnUpdate) OnUpdate(this);
}

ZO_Button* MakeStripButton(int32_t row_y, double x, double y, ZO_Button::ButtonCallback on_click) {
  ZO_Picture strip = ArchivePicture(1, 16);
  // Each look is 91 x 29. The normal look is cut from x 0..91 and the hover look from x 91..182 of
  // the row. kStripOkRow 116 takes rows 116..145.
  return new ZO_Button(CropPicture(strip, 91, row_y, 182, row_y + 29),
                       CropPicture(strip, 0, row_y, 91, row_y + 29), x, y, std::move(on_click));
}

ZO_Button* MakeSheetButton(uint16_t group, uint16_t id, ZO_Rect normal, ZO_Rect hover, double x,
                           double y, ZO_Button::ButtonCallback on_click) {
  ZO_Picture sheet = ArchivePicture(group, id);
  // The constructor takes the hover look first, so the hover rectangle is cropped first.
  return new ZO_Button(CropPicture(sheet, hover.Left, hover.Top, hover.Right, hover.Bottom),
                       CropPicture(sheet, normal.Left, normal.Top, normal.Right, normal.Bottom), x,
                       y, std::move(on_click));
}
