/*
 * Two form dialogs: ZO_MultipleInputBox, a column of captioned edit fields showing five at a time
 * with a scroll bar for the rest, and ZO_DropWindow, a quantity prompt whose amount field and
 * slider are kept in step. Both compose their window from pictures of archive sheet 2 and add OK
 * and Cancel strip buttons whose callbacks find their dialog two levels above the button. The drop
 * window's Update compares the field text and slider position with the values it recorded last
 * pass to tell which one the user changed, then rewrites the other to match.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include "library/assertion.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "ui/dialogs.h"
#include "ui/scroll_bar.h"

namespace {

// Fields visible at once; more than this scroll.
constexpr int32_t kFormRows = 5;

// Looks at the button's parent's parent; null for a button with no parent or when that control is
// not a ZO_Dialog.
ZO_Dialog* DialogOf(ZO_Control* button) {
  if (button == nullptr || button->Parent == nullptr) return nullptr;
  return dynamic_cast<ZO_Dialog*>(button->Parent->Parent);
}

// The form's picture for m fields, composed from the sheet 2/58; beyond five fields it also
// carries the scroll-bar track.
ZO_Picture FormPicture(int32_t m) {
  ZO_Picture sheet = ArchivePicture(2, 58);
  // Below five fields the sheet's top is cut to 23 * m + 125 rows and a 60-row footer taken from
  // row 60 * m + 120 covers its last 60 rows; e.g. m = 3 gives 194 rows with the footer from row
  // 300 placed at row 134. Five or more use the full 240 rows, and more than five add the 55-wide
  // strip from column 330 at x 275.
  if (m < kFormRows) {
    const int32_t height = 23 * m + 125;
    return ComposePicture(330, height, kKeyGreen, [&](TSprite& c) {
      PastePicture(c, sheet, 0, 0, 0, 0, 330, height);
      PastePicture(c, sheet, 0, 23 * m + 65, 0, 60 * m + 120, 330, 60);
    });
  }
  return ComposePicture(330, 240, kKeyGreen, [&](TSprite& c) {
    PastePicture(c, sheet, 0, 0, 0, 0, 330, 240);
    if (m > kFormRows) PastePicture(c, sheet, 275, 0, 330, 0, 55, 240);
  });
}

// A checked decimal parse of the digits of a field; values beyond the type saturate.
int64_t ParseAmount(const std::string& text) {
  int64_t value = 0;
  for (char ch : text) {
    // Reading stops at the first non-digit, so "12a5" gives 12 and empty text 0; each step caps at
    // INT32_MAX, so the later int32_t casts cannot overflow.
    if (ch < '0' || ch > '9') break;
    value = std::min<int64_t>(value * 10 + (ch - '0'), INT32_MAX);
  }
  return value;
}

}  // namespace

// --- form with several fields ----------------------------------------------------------------

ZO_MultipleInputBox::ZO_MultipleInputBox(std::string heading, std::string heading2,
                                         const std::vector<std::string>& captions,
                                         ZO_Button::ButtonCallback on_ok, intptr_t caller_value)
    : OnOk(std::move(on_ok)), CallerValue(caller_value) {
  const int32_t count = static_cast<int32_t>(captions.size());
  ZO_ASSERT(count >= 2, "zo_controls");
  // The rows shown; the picture itself is chosen by the full count, which decides the track.
  const int32_t m = std::min(count, kFormRows);
  ZO_Picture picture = FormPicture(count);
  // Centres the picture on the point (320, 154).
  OpenWindow(picture, 320 - picture->Width / 2, 154 - picture->Height / 2);
  AddText(22, 12, std::move(heading), 1, 0xBEFFFF, 30);
  AddText(22, 40, std::move(heading2), 1, 0xFFFFFF, 20);
  for (int32_t i = 0; i < count; ++i) {
    // Fields past the fifth start stacked on the last row; ShowFields moves them or hides them.
    Captions.push_back(AddText(30, 69 + 23 * std::min(i, kFormRows - 1), captions[i]));
    Fields.push_back(AddField(122, 69 + 23 * std::min(i, kFormRows - 1), 150, 12, 30));
  }
  // OK only passes the button to OnOk and leaves closing to that callback; Cancel deletes the
  // dialog.
  AddButton(kStripOkRow, 73, 80 + 23 * m, [](ZO_Button* button) {
    auto* form = static_cast<ZO_MultipleInputBox*>(DialogOf(button));
    if (form->OnOk) form->OnOk(button);
  });
  AddButton(kStripCancelRow, 166, 80 + 23 * m, [](ZO_Button* button) { delete DialogOf(button); });
  if (count > kFormRows) {
    Scroll = Own(new ZO_ScrollBar(Window->X() + 284, Window->Y() + 69, 94, true, 0,
                                  count - kFormRows, false, nullptr));
    Scroll->SetValue(0);
    // The bar's Value is the first field shown: with 8 fields, Value 3 shows fields 3 to 7.
    Scroll->OnChange = [this](ZO_ScrollBar* bar) { ShowFields(bar->Value); };
  }
  ShowFields(0);
  RequestRedraw();
}

// Moves the five fields from `first` on, with their captions, onto rows 23 pixels apart from
// window y + 69 and hides the rest.
void ZO_MultipleInputBox::ShowFields(int32_t first) {
  const int32_t count = static_cast<int32_t>(Fields.size());
  for (int32_t i = 0; i < count; ++i) {
    const bool shown = i >= first && i < first + kFormRows;
    for (ZO_Control* c :
         {static_cast<ZO_Control*>(Fields[i]), static_cast<ZO_Control*>(Captions[i])}) {
      if (shown) {
        c->MoveTo(c->X(), Window->Y() + 69 + 23 * (i - first));
        c->Show();
      } else {
        c->Hide();
      }
    }
  }
  // The clamp keeps a `first` past the last field, or below 0, from indexing outside Fields.
  Fields[std::clamp(first, 0, count - 1)]->SetFocus();
  RequestRedraw();
}

// --- quantity prompt -------------------------------------------------------------------------

namespace {
// The knob's left edge travels from window x 24 over 108 pixels to 132, where its 16-pixel width
// ends at kSliderHigh.
constexpr int32_t kSliderLow = 24, kSliderHigh = 148, kSliderTrack = 108;
}  // namespace

ZO_DropWindow::ZO_DropWindow(std::string line1, std::string line2, int32_t max_amount,
                             ZO_Picture item_picture, int32_t item_number,
                             ZO_Button::ButtonCallback on_ok, intptr_t value1, intptr_t value2)
    : MaxAmount(std::max(max_amount, 1)),
      ItemNumber(item_number),
      OnOk(std::move(on_ok)),
      Value1(value1),
      Value2(value2) {
  OpenWindow(CropArchive(2, 28, 38, 0, 303, 170), 188, 155);
  Window->Bounded = true;
  Window->Center();
  Sprite->X = Window->X();
  Sprite->Y = Window->Y();
  AddText(22, 42, std::move(line1));
  AddText(22, 59, std::move(line2));
  if (item_picture) Own(new ZO_Label(item_picture, Window->X() + 11, Window->Y() + 10));
  AmountField = AddField(154, 94, 70, kAllowDigits, 10);
  // Items 0, 614 and 615 start at 1 with the knob at the left end; any other starts at MaxAmount
  // at the right end.
  const bool one = item_number == 0 || item_number == 614 || item_number == 615;
  const int32_t amount = one ? 1 : MaxAmount;
  AmountField->Text = std::to_string(amount);
  Slider = new ZO_ScrollBarButton(Window->X() + (amount == 1 ? kSliderLow : kSliderHigh - 16),
                                  Window->Y() + 97, 16, 15, kSliderLow, kSliderHigh, true);
  Slider->SetParent(Window);
  owned_.push_back(Slider);
  // Recording the starting text and slider x makes the first Update see no change.
  LastText = AmountField->Text;
  LastSliderX = Slider->X();
  AddButton(kStripOkRow, 60, 125, [](ZO_Button* button) {
    auto* drop = static_cast<ZO_DropWindow*>(DialogOf(button));
    // OnOk may delete the dialog itself; the window is deleted afterwards only when the kill check
    // still finds it.
    ZO_KillCheckRef alive(drop);
    if (drop->OnOk) drop->OnOk(button);
    if (ZO_Control* d = alive.Get()) {
      alive.Release();
      delete d;
    }
  });
  AddButton(kStripCancelRow, 153, 125, [](ZO_Button* button) { delete DialogOf(button); });
  AmountField->SetFocus();
  RequestRedraw();
}

int32_t ZO_DropWindow::Amount() const {
  // Only the leading digits count, capped at INT32_MAX but not at MaxAmount; Update trims the
  // field to MaxAmount on its next pass.
  return static_cast<int32_t>(ParseAmount(AmountField->Text));
}

void ZO_DropWindow::Update() {
  const double left = Window->X() + kSliderLow;
  if (AmountField->Text != LastText) {
    // An emptied field is only recorded, so a new number can be typed; the slider stays put.
    if (!AmountField->Text.empty()) {
      const int32_t amount =
          static_cast<int32_t>(std::min<int64_t>(ParseAmount(AmountField->Text), MaxAmount));
      AmountField->Text = std::to_string(amount);
      double x = left;
      if (MaxAmount > 1)
        x = left + (amount - 1) / ((MaxAmount - 1) / static_cast<double>(kSliderTrack));
      x = std::clamp(x, left, left + kSliderTrack);
      Slider->MoveBy(x - Slider->X(), 0);
      RequestRedraw();
    }
    LastText = AmountField->Text;
    LastSliderX = Slider->X();
  } else if (Slider->X() != LastSliderX) {
    // The inverse mapping, rounded to nearest: MaxAmount 55 with the knob 54 pixels in gives 54 *
    // 54 / 108 + 1 = 28.
    const double share = (Slider->X() - left) * (MaxAmount - 1) / kSliderTrack + 1;
    AmountField->Text = std::to_string(static_cast<int64_t>(std::floor(share + 0.5)));
    LastText = AmountField->Text;
    LastSliderX = Slider->X();
    RequestRedraw();
  }
}
