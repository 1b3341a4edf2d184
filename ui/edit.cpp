/*
 * A one-line text field: TypedCharacter turns key events into a character, AdmitCharacter filters
 * it through the Allowed mask, and TypeCharacter appends it, while HandleKey also handles
 * backspace, Enter and Tab. Draw paints the box, ShownText and, while focused, a blinking caret
 * that Update toggles. OnChange and OnEnter run inside key handling and may delete the field, so
 * callers check a ZO_KillCheckRef before touching members again.
 */
#include "ui/edit.h"

#include "library/frame_buffer.h"
#include "library/sprite.h"

namespace {
// Update calls per caret phase, so a full on-off blink of a focused field takes 60 calls.
constexpr int32_t kBlinkPasses = 30;
constexpr int32_t kTextFont = 0;
}  // namespace

ZO_Picture MakeEditBoxPicture(int32_t width, int32_t height) {
  return ComposePicture(width, height, kKeyGreen, [](TSprite& c) {
    const int32_t w = c.Width, h = c.Height;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        uint32_t colour = RGB(165, 130, 107);
        // The frame test runs first, so x == 1 or y == 1 only darkens pixels inside the black
        // frame, giving a darker inner top and left edge.
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
          colour = 0;
        } else if (x == 1 || y == 1) {
          colour = RGB(123, 85, 33);
        }
        c.SetPixel(x, y, colour);
      }
    }
    c.SetPixel(0, 0, kKeyGreen);
    c.SetPixel(w - 1, 0, kKeyGreen);
    c.SetPixel(0, h - 1, kKeyGreen);
    c.SetPixel(w - 1, h - 1, kKeyGreen);
  });
}

bool IsNumericPadKey(int32_t key) {
  return (key >= 96 && key <= 105) || key == 110;
}

uint8_t TypedCharacter(const KeyEvent& event) {
  ZO_Toolkit& toolkit = Toolkit();
  // With Alt also down the Ctrl rule does not apply, so Ctrl+Alt combinations keep their typed
  // text.
  const bool ctrl_only = toolkit.IsKeyDown(kVkCtrl) && !toolkit.IsKeyDown(kVkAlt);
  if (event.Kind == kKeyTyped) {
    const bool letter =
        (event.Char >= 'a' && event.Char <= 'z') || (event.Char >= 'A' && event.Char <= 'Z');
    return ctrl_only && letter ? 0 : event.Char;
  }
  if ((event.Kind == kKeyPressed || event.Kind == kKeyHeld) && event.Key >= 'A' &&
      event.Key <= 'Z' && ctrl_only) {
    const bool shift = toolkit.IsKeyDown(kVkShift);
    // Case comes from Shift alone: Key 'Q' yields 'q', or 'Q' with Shift held.
    return static_cast<uint8_t>(shift ? event.Key : event.Key - 'A' + 'a');
  }
  return 0;
}

// Case rules may rewrite the character, and kAllowNothing overrides every other bit. Example: the
// default mask 30 (digits, lower, upper, space) admits 'h', 'H', '7' and ' ' unchanged and refuses
// '@'.
bool AdmitCharacter(uint8_t allowed, const std::string& text, uint8_t c, uint8_t& out) {
  out = c;
  bool admitted = (allowed & kAllowAll) != 0;
  const bool lower = c >= 'a' && c <= 'z';
  const bool upper = c >= 'A' && c <= 'Z';
  if (!admitted && lower) {
    if (allowed & kAllowLower) admitted = true;
    // For the first character Capitalise wins even when kAllowLower would admit 'h' as it is: 'h'
    // becomes 'H'.
    if ((allowed & kAllowCapitalise) && text.empty()) {
      out = static_cast<uint8_t>(c - 'a' + 'A');
      admitted = true;
    }
  }
  if (!admitted && upper) {
    if ((allowed & kAllowUpper) || ((allowed & kAllowCapitalise) && text.empty())) {
      admitted = true;
    } else if (allowed & kAllowLower) {
      out = static_cast<uint8_t>(c - 'A' + 'a');
      admitted = true;
    }
  }
  if (!admitted && c >= '0' && c <= '9' && (allowed & kAllowDigits)) admitted = true;
  if (!admitted && c == ' ' && (allowed & kAllowSpace)) admitted = true;
  if (!admitted && (c == '-' || c == '.' || c == '@' || c == '_') && (allowed & kAllowSymbols)) {
    admitted = true;
  }
  if (allowed & kAllowNothing) admitted = false;
  return admitted;
}

ZO_Edit::ZO_Edit(double x, double y, int32_t width, int32_t height) {
  Type = ZO_EDIT;
  SetLook(MakeEditBoxPicture(width, height));
  Sprite->X = x;
  Sprite->Y = y;
}

bool ZO_Edit::HandleMouse(const MouseEvent& event) {
  // Returns false even after taking focus.
  if (event.Kind == kMouseDown && IsActive() && !ReadOnly && Contains(event.X, event.Y)) {
    SetFocus();
    RequestRedraw();
  }
  return false;
}

bool ZO_Edit::TypeCharacter(uint8_t c, int16_t key) {
  // A full field swallows the key without looking at it, so the width check below is skipped too.
  if (static_cast<int32_t>(Text.size()) >= MaxLength) return true;
  // The callback may close the dialog that holds this field.
  ZO_KillCheckRef self(this);
  const std::string old = Text;
  uint8_t typed = 0;
  // Characters below 32, which include backspace, Enter and the 0 from TypedCharacter, are never
  // appended; HandleKey acts on backspace and Enter itself.
  if (c >= 32 && !IsNumericPadKey(key) && AdmitCharacter(Allowed, Text, c, typed)) {
    Text.push_back(static_cast<char>(typed));
    if (OnChange) OnChange(this);
    RequestRedraw();
    if (self.Get() == nullptr) return false;
  }
  // Too wide for the box: refused, although OnChange has already run.
  if (!ScrollText && Toolkit().TextWidth(kTextFont, Text) + 5 >= Width()) Text = old;
  return true;
}

void ZO_Edit::HandleKey(const KeyEvent& event) {
  if (ReadOnly || !HasFocus() || !IsActive()) return;
  ZO_Toolkit& toolkit = Toolkit();
  // The callbacks may close the dialog that holds this field.
  ZO_KillCheckRef self(this);
  if (event.Kind == kKeyTyped) {
    TypeCharacter(TypedCharacter(event), event.Key);
  } else if (event.Kind == kKeyPressed || event.Kind == kKeyHeld) {
    // Press and repeat events can type a Ctrl+letter; once TypeCharacter reports the field deleted
    // nothing may touch it.
    if (!TypeCharacter(TypedCharacter(event), event.Key)) return;
    if (event.Key == kVkBack && !Text.empty()) {
      Text.pop_back();
      if (OnChange) OnChange(this);
      RequestRedraw();
      if (self.Get() == nullptr) return;
    }
    if (event.Key == kVkEnter) {
      if (OnEnter) OnEnter(this);
      RequestRedraw();
    }
  } else if (event.Kind == kKeyReleased && event.Key == kVkTab) {
    // Tab moves focus on release, at most once per frame: LastTabFrame lives in the toolkit, so a
    // second release handled in the same frame, by this or another field, is ignored.
    if (toolkit.Frame() > toolkit.LastTabFrame) {
      FocusNextSibling(true);
      toolkit.LastTabFrame = toolkit.Frame();
      RequestRedraw();
    }
  }
}

std::string ZO_Edit::ShownText() const {
  std::string shown = Password ? std::string(Text.size(), '*') : Text;
  if (ScrollText) {
    // Cuts from the front so the end being typed stays visible; with Width() 100, characters go
    // until the text measures under 95.
    while (!shown.empty() && Toolkit().TextWidth(kTextFont, shown) >= Width() - 5) {
      shown.erase(0, 1);
    }
  }
  return shown;
}

void ZO_Edit::Draw() {
  if (!Visible || !AncestorsVisible()) return;
  if (!NoBackground) DrawSprite(*this);
  ZO_Toolkit& toolkit = Toolkit();
  const std::string shown = ShownText();
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  toolkit.DrawText(x + 6, y + 3, kTextFont, shown, TextColour, 0);
  if (HasFocus() && CaretOn && !ReadOnly) {
    // Text starts at x + 6, so the caret stands one pixel past its end, or at x + 5 when nothing
    // is shown.
    const int32_t caret_x = shown.empty() ? x + 5 : x + 7 + toolkit.TextWidth(kTextFont, shown);
    for (int32_t row = y + 4; row <= y + Height() - 5; ++row) {
      toolkit.PutPixel(caret_x, row, kCaretColour);
    }
  }
}

void ZO_Edit::Update() {
  if (!HasFocus()) return;
  // The counter is not reset when focus is lost, so the first toggle after refocusing may come
  // early.
  if (++BlinkCounter >= kBlinkPasses) {
    CaretOn = !CaretOn;
    BlinkCounter = 0;
    RequestRedraw();
  }
}
