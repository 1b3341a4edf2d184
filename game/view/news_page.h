#pragma once

// The news page: the lines the server sends with the welcome, seven at a time, with a scroll
// bar; a bullet line carries a small mark before its text.

#include <cstdint>
#include <vector>

#include "protocol/welcome.h"
#include "ui/control.h"

class ZO_Label;
class ZO_ScrollBar;

class ZO_NewsView : public ZO_Control {
 public:
  static constexpr int32_t kShownLines = 7;
  static constexpr int32_t kLeft = 10, kTop = 22, kLineHeight = 13, kTextIndent = 12;

  explicit ZO_NewsView(ZO_Label* page);

  void Draw() override;
  // Replaces the lines and scrolls to the last seven.
  void SetLines(std::vector<WelcomeNewsLine> lines);
  // The first line shown.
  int32_t FirstShown() const;

  std::vector<WelcomeNewsLine> Lines;
  ZO_ScrollBar* Scroll = nullptr;

 private:
  ZO_Label* page_;
  ZO_Picture bullet_;
};
