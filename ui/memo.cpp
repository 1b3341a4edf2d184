/*
 * Keeps a multi-line text as a vector of lines and edits only its end. Typed characters go onto
 * the last line, Enter appends an empty line, and Backspace removes the last character or the
 * empty last line. Keys arrive only while the memo has the focus, which a click gives it. Each
 * edit either calls OnChange or moves TopLine itself so the last line stays in view. Update blinks
 * the caret, and Draw paints the rows from TopLine on, plus the caret after the last line.
 */
#include "ui/memo.h"

#include <algorithm>

#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "ui/edit.h"

namespace {
// Pixel pitch of a row; the constructor divides the box height by it, so a 100-pixel box shows 100
// / 15 = 6 lines.
constexpr int32_t kLineHeight = 15;
constexpr int32_t kBlinkPasses = 30;
}  // namespace

ZO_Memo::ZO_Memo(double x, double y, int32_t width, int32_t height) {
  Type = ZO_MEMO;
  SetLook(MakeEditBoxPicture(width, height));
  Sprite->X = x;
  Sprite->Y = y;
  VisibleLines = height / kLineHeight;
}

int32_t ZO_Memo::TextLength() const {
  int32_t length = 0;
  for (const std::string& line : Lines) length += static_cast<int32_t>(line.size());
  // There is one line break fewer than lines, so {"ab", "c"} gives 3 + 2 - 1 = 4; with no lines
  // the sum would be -1, hence the floor of 0.
  return std::max(0, length + static_cast<int32_t>(Lines.size()) - 1);
}

bool ZO_Memo::HandleMouse(const MouseEvent& event) {
  if (event.Kind == kMouseDown && IsActive() && !ReadOnly && Contains(event.X, event.Y)) {
    SetFocus();
    RequestRedraw();
  }
  // The click is never consumed, so controls after the memo still see it.
  return false;
}

void ZO_Memo::HandleKey(const KeyEvent& event) {
  if (ReadOnly || !HasFocus() || !IsActive()) return;
  // Backspace and Enter act on pressed and held events, so holding them repeats; characters come
  // only from typed events.
  if (event.Kind != kKeyPressed && event.Kind != kKeyHeld && event.Kind != kKeyTyped) return;
  if (IsNumericPadKey(event.Key)) return;
  if (event.Kind == kKeyTyped) {
    // Only printable characters type: control characters have no glyph.
    if (event.Char >= 32) {
      TypeCharacter(event.Char);
      RequestRedraw();
    }
    return;
  }
  if (event.Key == kVkBack) {
    EraseCharacter();
    RequestRedraw();
    return;
  }
  if (event.Key == kVkEnter) {
    TypeCharacter('\r');
    RequestRedraw();
  }
}

void ZO_Memo::FollowLastLine() {
  const int32_t d = static_cast<int32_t>(Lines.size()) - VisibleLines;
  if (d == TopLine) return;
  if (OnChange) {
    OnChange(this);
  } else {
    TopLine = std::max(d, 0);
  }
}

void ZO_Memo::TypeCharacter(uint8_t c) {
  if (c == '\r') {
    Lines.emplace_back();
    // With 4 visible rows, the fifth line moves TopLine from 0 to 1.
    if (TopLine > 0 || static_cast<int32_t>(Lines.size()) > VisibleLines) ++TopLine;
    if (OnChange) OnChange(this);
    return;
  }
  if (Lines.empty()) {
    Lines.emplace_back(1, static_cast<char>(c));
    if (OnChange) OnChange(this);
    return;
  }
  // The width is measured before appending, so a line that has reached the box width takes no more
  // characters, and the view is only followed.
  if (Toolkit().TextWidth(0, Lines.back()) < Width()) Lines.back().push_back(static_cast<char>(c));
  FollowLastLine();
}

void ZO_Memo::EraseCharacter() {
  if (Lines.empty()) return;
  if (Lines.back().empty()) {
    Lines.pop_back();
    // Removing an empty last line takes back its line break and scrolls back one row when
    // scrolled.
    if (TopLine > 0) --TopLine;
    if (OnChange) OnChange(this);
    return;
  }
  Lines.back().pop_back();
  FollowLastLine();
}

void ZO_Memo::Draw() {
  if (!Visible || !AncestorsVisible()) return;
  if (!NoBackground) DrawSprite(*this);
  ZO_Toolkit& toolkit = Toolkit();
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  const int32_t count = static_cast<int32_t>(Lines.size());
  const int32_t top = std::max(TopLine, 0);
  // For example, top 2 with 4 visible rows and 5 lines gives min(5, 4) = 4.
  const int32_t last = std::min(top + VisibleLines - 1, count - 1);
  for (int32_t i = top; i <= last; ++i) {
    toolkit.DrawText(x + 6, y + 3 + kLineHeight * (i - top), 0, Lines[i], TextColour, 0);
  }
  // The caret is drawn only when the last line is among the drawn rows, as a 12-pixel vertical
  // bar.
  if (HasFocus() && CaretOn && !ReadOnly && count > 0 && count - 1 >= top && count - 1 <= last) {
    const std::string& line = Lines.back();
    const int32_t caret_x = line.empty() ? x + 5 : x + 7 + toolkit.TextWidth(0, line);
    const int32_t row_top = y + kLineHeight * (count - 1 - top);
    for (int32_t row = 4; row <= 15; ++row) toolkit.PutPixel(caret_x, row_top + row, kCaretColour);
  }
}

void ZO_Memo::Update() {
  if (!HasFocus()) return;
  // Each caret phase lasts kBlinkPasses focused updates; unfocused memos keep their counter.
  if (++BlinkCounter >= kBlinkPasses) {
    CaretOn = !CaretOn;
    BlinkCounter = 0;
    RequestRedraw();
  }
}
