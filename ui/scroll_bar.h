#pragma once

#include <functional>

#include "ui/button.h"
#include "ui/control.h"
#include "ui/labels.h"

// A thumb dragged along one axis between its parent's position + LowOffset and + HighOffset
// minus its own size; also a slider on its own.
class ZO_ScrollBarButton : public ZO_Control {
 public:
  ZO_ScrollBarButton(double x, double y, int32_t width, int32_t height, int32_t low_offset,
                     int32_t high_offset, bool horizontal);

  bool HandleMouse(const MouseEvent& event) override;

  // The thumb's coordinate along its axis, and its parent's (0 without a parent).
  double AxisPosition() const { return Horizontal ? X() : Y(); }
  double ParentAxisPosition() const;
  int32_t AxisSize() const { return Horizontal ? Width() : Height(); }

  bool Dragging = false;
  int32_t LowOffset = 0, HighOffset = 0;
  int32_t StartMouseX = 0, StartMouseY = 0;
  int32_t StartX = 0, StartY = 0;
  bool Horizontal = false;
};

// The thumb picture: the box colours with a black ring and rounded corners.
ZO_Picture MakeThumbPicture(int32_t width, int32_t height);

// A scroll bar: two arrow buttons, a thumb and optionally a track; its value follows the thumb.
class ZO_ScrollBar : public ZO_Control {
 public:
  using ScrollCallback = std::function<void(ZO_ScrollBar*)>;

  ZO_ScrollBar(double x, double y, int32_t length, bool vertical, int32_t minimum, int32_t maximum,
               bool with_track, ScrollCallback on_change);
  ~ZO_ScrollBar() override;

  void Update() override;
  // Clamps the value, places the thumb and reports a change.
  void SetValue(int32_t value);
  void StepBack();
  void StepForward();

  ZO_ScrollBarButton* Thumb = nullptr;
  ZO_Label* Track = nullptr;
  ZO_Button* ButtonBack = nullptr;
  ZO_Button* ButtonForward = nullptr;
  int32_t Minimum = 0;
  int32_t Maximum = 0;
  int32_t Value = 0;
  int32_t ReportedValue = 0;
  int32_t X = 0, Y = 0, Length = 0;
  bool Vertical = true;
  ScrollCallback OnChange;
  uint64_t LastRepeatTick = 0;

 private:
  // Thumb travel in pixels; 0 when the bar is too short for its thumb.
  int32_t Range() const;
  double BarPosition() const { return Vertical ? Sprite_Y() : Sprite_X(); }
  double Sprite_X() const { return ZO_Control::X(); }
  double Sprite_Y() const { return ZO_Control::Y(); }
  void MoveThumbTo(double coordinate);
  void Report();
};
