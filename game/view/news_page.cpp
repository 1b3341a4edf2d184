/*
 * Draws the news lines of the welcome on top of its page label, seven at a time. A vertical scroll
 * bar's value gives the index of the first line shown. SetLines replaces the lines and scrolls to
 * the end. Draw reads the scroll value through FirstShown on every pass, so the scroll callback
 * only has to request a redraw.
 */
#include "game/view/news_page.h"

#include <algorithm>

#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"

namespace {

constexpr int32_t kScrollLeft = 467, kScrollTop = 18, kScrollLength = 84;
constexpr uint32_t kBlack = 0x000000;
// The bullet is the chat window's icon 1.
constexpr uint16_t kChatIconGroup = 2, kChatIconSheet = 33;
constexpr int32_t kIconSize = 13;

}  // namespace

ZO_NewsView::ZO_NewsView(ZO_Label* page) : page_(page) {
  Sprite->X = page->X();
  Sprite->Y = page->Y();
  SetParent(page);
  // The bullet is a 13 by 13 crop of the chat icon sheet, from the second row of cells (y 13 to
  // 26).
  bullet_ = CropArchive(kChatIconGroup, kChatIconSheet, 0, kIconSize, kIconSize, 2 * kIconSize);
  Scroll = new ZO_ScrollBar(page->X() + kScrollLeft, page->Y() + kScrollTop, kScrollLength, true, 0,
                            0, false, [](ZO_ScrollBar*) { RequestRedraw(); });
  Scroll->SetParent(page);
}

int32_t ZO_NewsView::FirstShown() const {
  const int32_t last_start = std::max(static_cast<int32_t>(Lines.size()) - kShownLines, 0);
  return std::clamp(Scroll != nullptr ? Scroll->Value : 0, 0, last_start);
}

void ZO_NewsView::SetLines(std::vector<WelcomeNewsLine> lines) {
  Lines = std::move(lines);
  // Fewer than seven lines gives a maximum of 0 and keeps the view at the top.
  const int32_t last_start = std::max(static_cast<int32_t>(Lines.size()) - kShownLines, 0);
  Scroll->Maximum = last_start;
  Scroll->SetValue(last_start);
  RequestRedraw();
}

void ZO_NewsView::Draw() {
  if (!Visible || !AncestorsVisible()) return;
  ZO_Toolkit& toolkit = Toolkit();
  const int32_t first = FirstShown();
  const int32_t count = static_cast<int32_t>(Lines.size());
  for (int32_t k = 0; k < kShownLines && first + k < count; ++k) {
    const WelcomeNewsLine& line = Lines[static_cast<size_t>(first + k)];
    const int32_t x = static_cast<int32_t>(page_->X()) + kLeft;
    const int32_t y = static_cast<int32_t>(page_->Y()) + kTop + kLineHeight * k;
    toolkit.DrawText(x + kTextIndent, y, 0, line.Text, kBlack, 0);
    if (line.Bullet && bullet_) {
      TSprite icon(toolkit.Screen);
      icon.SetBitmap(bullet_.get(), false);
      // The bullet is drawn 4 pixels left of the row, inside the kTextIndent gap before the text.
      icon.Draw(x - 4, y + 1);
    }
  }
}
