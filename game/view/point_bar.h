#pragma once

// One of the four value bars along the top edge (HP, TP, SP, experience): twenty segments
// filled by the share of current to maximum, and a box with the exact figures that a click
// opens and that closes by itself after a while.

#include <cstdint>
#include <string>

#include "ui/control.h"

class ZO_PointBar : public ZO_Control {
 public:
  enum : int32_t { kHp = 0, kTp = 1, kSp = 2, kExperience = 3 };
  static constexpr int32_t kSegments = 20;
  static constexpr int32_t kPopupPasses = 180;

  ZO_PointBar(int32_t index, double x, double y);

  bool HandleMouse(const MouseEvent& event) override;
  void Update() override;
  void Draw() override;

  // Sets the figures; a redraw is asked for only when something shown changes.
  void SetValues(int64_t current, int64_t maximum, std::string text);
  // Filled segments: the share of current to maximum in twentieths, rounded down; none
  // without a maximum.
  int32_t Segments() const;

  std::string Text;
  int64_t Current = 0;
  int64_t Maximum = 0;
  bool Popup = false;
  int32_t PopupAge = 0;

 private:
  void Compose(int32_t segments);

  ZO_Picture empty_, full_, box_;
  int32_t composed_segments_ = -1;
};
