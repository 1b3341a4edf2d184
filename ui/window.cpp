/*
 * Window frames and the on-screen password keypad. A window moves only when its free surface is
 * dragged with button 1, and it stays inside the game area or the 640 x 480 screen; it never
 * consumes mouse events. The keypad owns 36 disabled child buttons, and the hover look of one of
 * them marks the cursor. HandleKey moves the cursor and types on key presses, Update blinks the
 * cursor and repeats held arrows, and Draw shows the caption and one asterisk per typed character.
 */
#include "ui/window.h"

#include <algorithm>

#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "ui/button.h"
#include "ui/edit.h"

ZO_Window::ZO_Window(ZO_Picture background, double x, double y) {
  Type = ZO_WINDOW;
  SetLook(std::move(background));
  Sprite->X = x;
  Sprite->Y = y;
}

// Returns false even while dragging, so routing goes on offering the event to other controls.
bool ZO_Window::HandleMouse(const MouseEvent& event) {
  if (Enabled && Visible && Draggable) HandleDrag(event);
  return false;
}

void ZO_Window::Center() {
  const ZO_Rect& area = Toolkit().GameArea;
  // These are integer halves of the game area: with the area 0, 0, 640, 309 the centre is (320,
  // 154).
  const double cx = Bounded ? (area.Left + area.Right) / 2 : 320;
  const double cy = Bounded ? (area.Top + area.Bottom) / 2 : 240;
  MoveTo(cx - Width() / 2, cy - Height() / 2);
}

void ZO_Window::HandleDrag(const MouseEvent& event) {
  // A drag starts only on the window's own surface; a press on a child is left to that child.
  if (event.Kind == kMouseDown && event.Button == 1 && Contains(event.X, event.Y) &&
      !ChildAt(event.X, event.Y)) {
    Dragging = true;
    DragX = event.X;
    DragY = event.Y;
  } else if (event.Kind == kMouseMove && Dragging) {
    // While dragging, each move shifts the window by the mouse's travel since the previous event,
    // cut so that no edge passes the limit.
    const ZO_Rect limit = Bounded ? Toolkit().GameArea : ZO_Rect{0, 0, 640, 480};
    double dx = event.X - DragX, dy = event.Y - DragY;
    // An edge that would pass its limit is placed on it.
    if (X() + dx < limit.Left) dx = limit.Left - X();
    if (Y() + dy < limit.Top) dy = limit.Top - Y();
    // Example: a 200-wide window at X 400 with a 640 limit, moved by dx 60, gets dx 40 and ends at
    // 440..640.
    if (X() + Width() + dx > limit.Right) dx = limit.Right - (X() + Width());
    if (Y() + Height() + dy > limit.Bottom) dy = limit.Bottom - (Y() + Height());
    MoveBy(dx, dy);
    // The anchor follows the mouse even when the move was cut, so the window does not catch up on
    // travel lost against an edge.
    DragX = event.X;
    DragY = event.Y;
  } else if (event.Kind == kMouseUp) {
    // A release anywhere ends the drag, even outside the window or with another button.
    Dragging = false;
  }
  RequestRedraw();
}

// --- password keypad -------------------------------------------------------------------------

namespace {
// These are the sound played on each cursor step, the milliseconds between repeated steps while an
// arrow is held, and the update passes per blink phase.
constexpr int32_t kKeySound = 20;
constexpr uint64_t kHeldMoveMs = 100;
constexpr int32_t kBlinkPasses = 30;
}  // namespace

ZO_Password_Window::ZO_Password_Window(ZO_Picture background, double x, double y)
    : ZO_Window(background, x, y) {
  // Key (c, r) sits at window offset (28 + 22c, 66 + 20r). Its hover look is the matching cell of
  // this picture, and its normal look is the same cell of the background.
  ZO_Picture highlight = ArchivePicture(1, 47);
  for (int32_t c = 0; c < 6; ++c) {
    for (int32_t r = 0; r < 6; ++r) {
      const int32_t kx = 28 + 22 * c, ky = 66 + 20 * r;
      ZO_Button* key =
          new ZO_Button(CropPicture(highlight, 22 * c, 20 * r, 21 + 22 * c, 19 + 20 * r),
                        CropPicture(background, kx, ky, kx + 21, ky + 19), x + kx, y + ky, nullptr);
      key->Enabled = false;
      key->Sprite->Opaque = true;
      key->SetParent(this);
      // Keys are stored column by column (index c * 6 + r), which is the order CursorKey reads;
      // KeyCharacter counts row by row instead.
      Keys[c * 6 + r] = key;
    }
  }
  // The cursor starts on a random key.
  CursorColumn = Toolkit().RandomBelow(6);
  CursorRow = Toolkit().RandomBelow(6);
  CursorKey()->ShowHover();
}

ZO_Password_Window::~ZO_Password_Window() {
  for (ZO_Button*& key : Keys) {
    delete key;
    key = nullptr;
  }
}

char ZO_Password_Window::KeyCharacter(int32_t column, int32_t row) {
  // Example: column 2, row 1 gives n = 8, which is 'i'. n 26..35 give '0'..'9', so row 4, column 2
  // is '0' and the last key is '9'.
  const int32_t n = 6 * row + column;
  return static_cast<char>(n < 26 ? 'a' + n : '0' + (n - 26));
}

void ZO_Password_Window::MoveCursor(int32_t column, int32_t row) {
  column = std::clamp(column, 0, 5);
  row = std::clamp(row, 0, 5);
  // Pressing against the grid's edge clamps back to the same key, so no sound plays.
  if (column == CursorColumn && row == CursorRow) return;
  Toolkit().PlaySound(kKeySound);
  CursorKey()->ShowNormal();
  CursorColumn = column;
  CursorRow = row;
  CursorKey()->ShowHover();
}

void ZO_Password_Window::HandleKey(const KeyEvent& event) {
  if (!IsActive() || !HasFocus()) return;
  // Held events only keep the cursor lit; repeated moves come from Update polling the arrow keys.
  if (event.Kind != kKeyPressed && event.Kind != kKeyHeld) return;
  CursorOn = true;
  BlinkCounter = 0;
  if (event.Kind == kKeyPressed) {
    const int32_t dx = event.Key == kVkLeft ? -1 : event.Key == kVkRight ? 1 : 0;
    const int32_t dy = event.Key == kVkUp ? -1 : event.Key == kVkDown ? 1 : 0;
    if (dx != 0 || dy != 0) {
      // Stamping the move time makes Update wait more than 100 ms before repeating a held arrow.
      LastMoveTick = Toolkit().NowMs();
      MoveCursor(CursorColumn + dx, CursorRow + dy);
    } else if (event.Key == kVkEnter) {
      if (static_cast<int32_t>(Entered.size()) < kMaxEntered) {
        Entered.push_back(KeyCharacter(CursorColumn, CursorRow));
        // JumpNext starts true and flips on every accepted character, so the first, third, fifth
        // and later odd characters send the cursor to a random key. Once 15 characters are typed,
        // Enter changes nothing.
        if (JumpNext) {
          MoveCursor(Toolkit().RandomBelow(6), Toolkit().RandomBelow(6));
        }
        JumpNext = !JumpNext;
      }
    } else if (event.Key == kVkBack && !Entered.empty()) {
      Entered.pop_back();
    }
  }
  RequestRedraw();
}

void ZO_Password_Window::Update() {
  if (!HasFocus()) return;
  ZO_Toolkit& toolkit = Toolkit();
  if (++BlinkCounter >= kBlinkPasses) {
    CursorOn = !CursorOn;
    BlinkCounter = 0;
    RequestRedraw();
  }
  const uint64_t now = toolkit.NowMs();
  // A move is repeated once more than 100 ms have passed since the last press or repeat; with
  // LastMoveTick still 0, the first held arrow moves at once.
  if (now - LastMoveTick > kHeldMoveMs) {
    static constexpr int16_t kArrows[4] = {kVkLeft, kVkUp, kVkRight, kVkDown};
    // Every held arrow steps in the same pass, in the order left, up, right, down, so two held
    // arrows move the cursor diagonally.
    for (int16_t arrow : kArrows) {
      if (!toolkit.IsKeyDown(arrow)) continue;
      LastMoveTick = now;
      MoveCursor(CursorColumn + (arrow == kVkLeft    ? -1
                                 : arrow == kVkRight ? 1
                                                     : 0),
                 CursorRow + (arrow == kVkUp     ? -1
                              : arrow == kVkDown ? 1
                                                 : 0));
      CursorOn = true;
      RequestRedraw();
    }
  }
  // Runs every focused pass and shows the current blink phase on the cursor's key.
  if (CursorOn) {
    CursorKey()->ShowHover();
  } else {
    CursorKey()->ShowNormal();
  }
}

void ZO_Password_Window::Draw() {
  if (!Visible || !AncestorsVisible()) return;
  DrawSprite(*this);
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  Toolkit().DrawText(x + 182, y + 77, 0, Caption, 0xFFFFFF, 0);
  // One asterisk per typed character, so the entry itself is never drawn.
  Toolkit().DrawText(x + 182, y + 121, 0, std::string(Entered.size(), '*'), 0xFFFFFF, 0);
}
