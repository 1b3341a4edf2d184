/*
 * Builds a scroll bar out of child controls: two arrow buttons, a draggable thumb and an optional
 * track picture. The thumb moves by itself while dragged. Each Update reads the value back from
 * the thumb's offset in the bar, repeats a held arrow and reports changes through OnChange.
 * SetValue and the arrow steps go the other way, placing the thumb from the value. The value stays
 * within Minimum..Maximum and the thumb within LowOffset..HighOffset minus its size.
 */
#include "ui/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "library/frame_buffer.h"
#include "library/sprite.h"

namespace {
// Minimum time between two steps of a held arrow.
constexpr uint64_t kRepeatMs = 150;
constexpr uint32_t kTrackBorder = 0x080808;
}  // namespace

ZO_Picture MakeThumbPicture(int32_t width, int32_t height) {
  return ComposePicture(width, height, kKeyGreen, [](TSprite& c) {
    // These are the sizes after ComposePicture's clamping.
    const int32_t w = c.Width, h = c.Height;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        // The outermost pixel on each side forms the black ring, and the rest takes the box
        // colour.
        const bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        c.SetPixel(x, y, ring ? 0 : RGB(165, 130, 107));
      }
    }
    // Rounded corners: the ring's corner and its two neighbours are transparent, the pixel
    // diagonally inside is black.
    const int32_t xs[2] = {0, w - 1}, ys[2] = {0, h - 1};
    for (int32_t cx : xs) {
      for (int32_t cy : ys) {
        // ix and iy point inward, so the corner at (w - 1, 0) also clears (w - 2, 0) and (w - 1,
        // 1) and blackens (w - 2, 1).
        const int32_t ix = cx == 0 ? 1 : -1, iy = cy == 0 ? 1 : -1;
        c.SetPixel(cx, cy, kKeyGreen);
        c.SetPixel(cx + ix, cy, kKeyGreen);
        c.SetPixel(cx, cy + iy, kKeyGreen);
        c.SetPixel(cx + ix, cy + iy, 0);
      }
    }
  });
}

ZO_ScrollBarButton::ZO_ScrollBarButton(double x, double y, int32_t width, int32_t height,
                                       int32_t low_offset, int32_t high_offset, bool horizontal)
    : LowOffset(low_offset), HighOffset(high_offset), Horizontal(horizontal) {
  SetLook(MakeThumbPicture(width, height));
  Sprite->X = x;
  Sprite->Y = y;
}

double ZO_ScrollBarButton::ParentAxisPosition() const {
  if (Parent == nullptr) return 0;
  return Horizontal ? Parent->X() : Parent->Y();
}

bool ZO_ScrollBarButton::HandleMouse(const MouseEvent& event) {
  if (!Enabled || !Visible) return false;
  // A press on the thumb starts a drag and records where the mouse and thumb were, so later moves
  // are measured from there.
  if (event.Kind == kMouseDown && Contains(event.X, event.Y)) {
    Dragging = true;
    StartMouseX = event.X;
    StartMouseY = event.Y;
    StartX = static_cast<int32_t>(X());
    StartY = static_cast<int32_t>(Y());
  } else if (event.Kind == kMouseMove && Dragging) {
    // Any fraction is dropped from the position first, so the clamped target lands on whole
    // pixels.
    const double x = std::trunc(X()), y = std::trunc(Y());
    MoveBy(x - X(), y - Y());
    const double low = ParentAxisPosition() + LowOffset;
    // For a parent at y 100, offsets 18 and 100 and a thumb 15 high, the thumb stays within
    // 118..185; high never drops below low.
    const double high = std::max(low, ParentAxisPosition() + HighOffset - AxisSize());
    if (Horizontal) {
      const double target = std::clamp<double>(StartX + (event.X - StartMouseX), low, high);
      MoveBy(target - X(), 0);
    } else {
      const double target = std::clamp<double>(StartY + (event.Y - StartMouseY), low, high);
      MoveBy(0, target - Y());
    }
    RequestRedraw();
  } else if (event.Kind == kMouseUp) {
    // A release anywhere ends the drag; mouse events are never consumed.
    Dragging = false;
  }
  return false;
}

// Maximum is raised to Minimum when below it, so the later clamps always get a valid range.
ZO_ScrollBar::ZO_ScrollBar(double x, double y, int32_t length, bool vertical, int32_t minimum,
                           int32_t maximum, bool with_track, ScrollCallback on_change)
    : Minimum(minimum),
      Maximum(std::max(minimum, maximum)),
      X(static_cast<int32_t>(x)),
      Y(static_cast<int32_t>(y)),
      Length(length),
      Vertical(vertical),
      OnChange(std::move(on_change)) {
  Sprite->X = x;
  Sprite->Y = y;
  if (with_track) {
    ZO_Picture source = vertical ? ArchivePicture(2, 82) : ArchivePicture(2, 83);
    // A vertical track is 20 wide and length + 16 tall; a horizontal one is length + 16 wide and
    // 19 tall.
    const int32_t w = vertical ? 20 : length + 16, h = vertical ? length + 16 : 19;
    ZO_Picture track = ComposePicture(w, h, kKeyGreen, [&](TSprite& c) {
      PastePicture(c, source, 0, 0, 0, 0, w, h);
      // A one-pixel kTrackBorder frame is drawn around the pasted track.
      for (int32_t i = 0; i < w; ++i) {
        c.SetPixel(i, 0, kTrackBorder);
        c.SetPixel(i, h - 1, kTrackBorder);
      }
      for (int32_t j = 0; j < h; ++j) {
        c.SetPixel(0, j, kTrackBorder);
        c.SetPixel(w - 1, j, kTrackBorder);
      }
    });
    // The track sits 2 pixels left of a vertical bar or above a horizontal one.
    Track = new ZO_Label(track, vertical ? x - 2 : x, vertical ? y : y - 2);
    Track->SetParent(this);
  }
  if (vertical) {
    ZO_Picture arrows = ArchivePicture(2, 30);
    ButtonBack =
        new ZO_Button(CropPicture(arrows, 0, 60, 16, 75), CropPicture(arrows, 0, 45, 16, 60), x,
                      y + 2, [this](ZO_Button*) { StepBack(); });
    ButtonForward =
        new ZO_Button(CropPicture(arrows, 0, 30, 16, 45), CropPicture(arrows, 0, 15, 16, 30), x,
                      y + length, [this](ZO_Button*) { StepForward(); });
  } else {
    ZO_Picture arrows = ArchivePicture(2, 84);
    ButtonBack =
        new ZO_Button(CropPicture(arrows, 30, 0, 45, 15), CropPicture(arrows, 45, 0, 60, 15), x + 2,
                      y, [this](ZO_Button*) { StepBack(); });
    ButtonForward =
        new ZO_Button(CropPicture(arrows, 0, 0, 15, 15), CropPicture(arrows, 15, 0, 30, 15),
                      x + length, y, [this](ZO_Button*) { StepForward(); });
  }
  ButtonBack->SetParent(this);
  ButtonForward->SetParent(this);
  // The thumb is 16×15 either way and starts 18 pixels in. It travels from LowOffset 18 to length,
  // and its horizontal flag is the opposite of vertical.
  Thumb = new ZO_ScrollBarButton(vertical ? x : x + 18, vertical ? y + 18 : y, 16, 15, 18, length,
                                 !vertical);
  Thumb->SetParent(this);
  Value = Maximum;
  // ReportedValue already matches before SetValue, so construction never calls OnChange.
  ReportedValue = Value;
  SetValue(Maximum);
}

ZO_ScrollBar::~ZO_ScrollBar() {
  delete Thumb;
  delete ButtonBack;
  delete ButtonForward;
  delete Track;
}

int32_t ZO_ScrollBar::Range() const {
  // For example, length 100 with the vertical 15-pixel thumb gives 100 - 18 - 15 = 67 pixels.
  return std::max(0, Thumb->HighOffset - Thumb->LowOffset - Thumb->AxisSize());
}

void ZO_ScrollBar::MoveThumbTo(double coordinate) {
  if (Vertical) {
    Thumb->MoveBy(0, coordinate - Thumb->Y());
  } else {
    Thumb->MoveBy(coordinate - Thumb->X(), 0);
  }
}

void ZO_ScrollBar::Report() {
  if (Value == ReportedValue) return;
  ReportedValue = Value;
  if (OnChange) OnChange(this);
}

void ZO_ScrollBar::Update() {
  const int32_t range = Range();
  if (range > 0 && Maximum > 0) {
    const double pos = Thumb->AxisPosition() - BarPosition();
    // Pixels map to the value through Maximum / range. With range 67 and Maximum 10, a thumb 34
    // pixels past LowOffset gives 5.07, which rounds to 5.
    const double v = (pos - Thumb->LowOffset) * (static_cast<double>(Maximum) / range);
    Value = std::clamp(static_cast<int32_t>(std::floor(v + 0.5)), Minimum, Maximum);
  } else {
    // A bar without travel, or with Maximum of 0 or less, stays at Minimum.
    Value = Minimum;
  }
  // Held arrows repeat, at most once per repeat time.
  ZO_Toolkit& toolkit = Toolkit();
  if (toolkit.IsMouseButtonDown(1) && toolkit.NowMs() - LastRepeatTick >= kRepeatMs) {
    // An arrow click steps and reports the value, and OnChange may delete this bar, so after that
    // no member is touched.
    ZO_KillCheckRef self(this);
    for (ZO_Button* arrow : {ButtonBack, ButtonForward}) {
      if (arrow->IsActive() && arrow->Contains(toolkit.MouseX(), toolkit.MouseY())) {
        arrow->OnClick(arrow);
        RequestRedraw();
        break;
      }
    }
    if (self.Get() == nullptr) return;
  }
  Report();
}

void ZO_ScrollBar::SetValue(int32_t value) {
  Value = std::clamp(value, Minimum, Maximum);
  const int32_t range = Range();
  double offset = Thumb->LowOffset;
  // This is the inverse of Update's mapping: Value 5 with Maximum 10 and range 67 puts the thumb
  // 33.5 pixels past LowOffset.
  if (Maximum > 0 && range > 0) offset += Value / (static_cast<double>(Maximum) / range);
  MoveThumbTo(BarPosition() + offset);
  Report();
}

void ZO_ScrollBar::StepBack() {
  if (Maximum - Minimum <= 0 || Value <= Minimum) return;
  // Step is the number of pixels per unit: a range of 67 over 0..10 gives 6.7. The thumb stops at
  // its low end.
  const double step = static_cast<double>(Range()) / (Maximum - Minimum);
  const double lowest = BarPosition() + Thumb->LowOffset;
  MoveThumbTo(std::max(lowest, Thumb->AxisPosition() - step));
  // The value moves by exactly one here; the next Update derives it from the thumb again.
  --Value;
  // Stamping the time makes a held arrow wait kRepeatMs before its next step.
  LastRepeatTick = Toolkit().NowMs();
  Report();
}

void ZO_ScrollBar::StepForward() {
  if (Maximum - Minimum <= 0 || Value >= Maximum) return;
  const double step = static_cast<double>(Range()) / (Maximum - Minimum);
  const double highest = BarPosition() + Thumb->LowOffset + Range();
  // The thumb stops at the far end of its travel, LowOffset + Range past the bar.
  MoveThumbTo(std::min(highest, Thumb->AxisPosition() + step));
  ++Value;
  LastRepeatTick = Toolkit().NowMs();
  Report();
}
