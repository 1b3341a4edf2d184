/*
 * Each bar is built from one archive sheet: a full strip and an empty strip cut at the bar's
 * columns, plus a figures box shared by all bars. Draw recomposes the look only when the filled
 * segment count differs from the count last composed, pasting empty cells over the full strip from
 * the first unfilled segment onward. A left click toggles the box, Update closes it after
 * kPopupPasses passes, and SetValues asks for a redraw only when the count or the text of an open
 * box changes.
 */
#include "game/view/point_bar.h"

#include <algorithm>

#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"

namespace {

constexpr uint16_t kBarSheetGroup = 2, kBarSheet = 59;
// The columns of each bar's pictures on the sheet: (left, right).
constexpr int32_t kColumns[4][2] = {{0, 110}, {109, 219}, {220, 330}, {329, 439}};
constexpr int32_t kSegmentLeft = 24, kSegmentWidth = 4, kSegmentTop = 5, kSegmentHeight = 4;
constexpr int32_t kOpenSound = 13;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

ZO_PointBar::ZO_PointBar(int32_t index, double x, double y) {
  // An index outside 0..3 takes the columns of the nearest bar.
  const auto* columns = kColumns[std::clamp(index, 0, 3)];
  empty_ = CropArchive(kBarSheetGroup, kBarSheet, columns[0], 0, columns[1], 14);
  full_ = CropArchive(kBarSheetGroup, kBarSheet, columns[0], 14, columns[1], 28);
  box_ = CropArchive(kBarSheetGroup, kBarSheet, 220, 29, 330, 50);
  // Starts with every segment empty and sets composed_segments_ to 0.
  Compose(0);
  Sprite->X = x;
  Sprite->Y = y;
}

int32_t ZO_PointBar::Segments() const {
  if (Maximum <= 0) return 0;
  // Current is clamped first, so a negative value gives 0 segments and an overflowing one gives
  // 20. For example, 37 of 100 gives 37*20/100 = 7.
  const int64_t share = std::clamp<int64_t>(Current, 0, Maximum) * kSegments / Maximum;
  return static_cast<int32_t>(share);
}

void ZO_PointBar::SetValues(int64_t current, int64_t maximum, std::string text) {
  const int32_t before = Segments();
  const bool text_changed = text != Text;
  Current = current;
  Maximum = maximum;
  Text = std::move(text);
  if (Segments() != before || (Popup && text_changed)) RequestRedraw();
}

void ZO_PointBar::Compose(int32_t segments) {
  // If the crop failed, composed_segments_ keeps its old value and Draw tries again on every call.
  if (!full_) return;
  const int32_t width = full_->Width, height = full_->Height;
  SetLook(ComposePicture(width, height, kKeyGreen, [&](TSprite& canvas) {
    PastePicture(canvas, full_, 0, 0, 0, 0, width, height);
    for (int32_t k = segments; k < kSegments; ++k) {
      // Segment k's cell begins 24+4k px in, so the last segment (k=19) starts at 100.
      const int32_t left = kSegmentLeft + kSegmentWidth * k;
      PastePicture(canvas, empty_, left, kSegmentTop, left, kSegmentTop, kSegmentWidth,
                   kSegmentHeight);
    }
  }));
  composed_segments_ = segments;
}

bool ZO_PointBar::HandleMouse(const MouseEvent& event) {
  if (!Visible || !AncestorsActive() || event.Kind != kMouseDown || event.Button != 1) return false;
  if (!Contains(event.X, event.Y)) return false;
  Popup = !Popup;
  // Every toggle restarts the count, so a reopened box gets the full kPopupPasses.
  PopupAge = 0;
  if (Popup) Toolkit().PlaySound(kOpenSound);
  RequestRedraw();
  return true;
}

void ZO_PointBar::Update() {
  if (!Popup) return;
  // At one increment per Update, the box closes on the 180th pass after it opened.
  if (++PopupAge >= kPopupPasses) {
    Popup = false;
    RequestRedraw();
  }
}

void ZO_PointBar::Draw() {
  if (!Visible || !AncestorsVisible()) return;
  const int32_t segments = Segments();
  if (segments != composed_segments_) Compose(segments);
  DrawSprite(*this);
  if (!Popup || !box_) return;
  TSprite box(Toolkit().Screen);
  box.SetBitmap(box_.get(), false);
  // The box sits 10 px below the bar's top, and the text goes 5 px in and 14 px down.
  box.Draw(X(), Y() + 10);
  Toolkit().DrawText(static_cast<int32_t>(X()) + 5, static_cast<int32_t>(Y()) + 14, 0, Text, kWhite,
                     0);
}
