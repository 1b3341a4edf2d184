/*
 * Builds seven row controls, a count label, a scroll bar and a view button on the online list
 * page. Each row holds a pointer to an entry of Game.State.OnlineList. Refresh repoints the rows
 * at the entries starting from the scroll value, and it is what SelectView and ListChanged end
 * with. SelectView changes the list's view, rescales the scroll bar to the list's size and swaps
 * the button picture for the view now selected.
 */
#include "game/view/online_list_page.h"

#include <algorithm>

#include "library/frame_buffer.h"
#include "library/number_utils.h"
#include "library/sprite.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

constexpr int32_t kRowX = 10, kRowY = 22, kRowHeight = 13;
constexpr int32_t kCountX = 458, kCountY = 2;
constexpr int32_t kScrollX = 467, kScrollY = 18, kScrollLength = 84;
constexpr int32_t kViewX = 4, kViewY = 3;
constexpr int32_t kNameX = 12, kInfoX = 125, kInfoWidth = 130, kTagX = 260, kStandingX = 353;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
// Maps Player->Icon() to a chat icon cell. The table has eight entries, so Icon() has to lie in 0
// to 7.
constexpr int32_t kIconOfFlags[8] = {9, 10, 12, 13, 23, 23, 24, 24};
// The view pictures, 12 x 13 pieces of 2/28.
constexpr ZO_Rect kViewPictures[kOnlineViews] = {
    {0, 233, 12, 246}, {12, 233, 24, 246}, {12, 246, 24, 259}, {0, 246, 12, 259}};

// view indexes kViewPictures directly and has to lie below kOnlineViews.
ZO_Picture ViewPicture(int32_t view) {
  const ZO_Rect& r = kViewPictures[static_cast<size_t>(view)];
  return CropArchive(2, 28, r.Left, r.Top, r.Right, r.Bottom);
}

}  // namespace

ZO_OLPlayerControl::ZO_OLPlayerControl(const GameContext& game, double x, double y) : game_(game) {
  Sprite->X = x;
  Sprite->Y = y;
}

void ZO_OLPlayerControl::Draw() {
  if (!Visible || !AncestorsVisible() || Player == nullptr) return;
  ZO_Toolkit& toolkit = Toolkit();
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  toolkit.DrawText(x + kNameX, y, 0, Player->Name, kBlack, 0);
  // Empty info shows "-"; other info is cut by FitText to kInfoWidth (130) pixels so it does not
  // run into the guild tag column.
  const std::string info = Player->Info.empty() ? "-" : FitText(Player->Info, 0, kInfoWidth);
  toolkit.DrawText(x + kInfoX, y, 0, info, kBlack, 0);
  toolkit.DrawText(x + kTagX, y, 0, Player->GuildTag.empty() ? "-" : Player->GuildTag, kBlack, 0);
  // Any nonzero Standing shows the same word.
  toolkit.DrawText(x + kStandingX, y, 0, Player->Standing != 0 ? "Peasant" : "-", kBlack, 0);
  if (game_.Pictures != nullptr) {
    // The icon is drawn only when the picture tables are loaded and have that cell.
    if (TSpriteBitmap* icon = game_.Pictures->ChatIconCells(kIconOfFlags[Player->Icon()])) {
      TSprite sprite(toolkit.Screen);
      sprite.SetBitmap(icon, false);
      sprite.Draw(x - 4, y);
    }
  }
}

void OnlineListPage::Build(ZO_Label* page) {
  const double px = page->X(), py = page->Y();
  for (int32_t k = 0; k < kRows; ++k) {
    auto* row = new ZO_OLPlayerControl(Game, px + kRowX, py + kRowY + kRowHeight * k);
    row->SetParent(page);
    row->Visible = false;
    Rows[static_cast<size_t>(k)] = row;
  }
  CountLabel = new ZO_TextLabel(px + kCountX, py + kCountY, 0, "0", kWhite, 0);
  CountLabel->SetParent(page);
  // The maximum of 10 set here is replaced by SelectView once a list exists.
  Scroll = new ZO_ScrollBar(px + kScrollX, py + kScrollY, kScrollLength, true, 0, 10, false,
                            [this](ZO_ScrollBar*) { Refresh(); });
  Scroll->SetParent(page);
  ZO_Picture first = ViewPicture(0);
  ViewButton = new ZO_Button(first, first, px + kViewX, py + kViewY,
                             [this](ZO_Button*) { SelectView(Game.State.OnlineList.View() + 1); });
  ViewButton->SetParent(page);
}

void OnlineListPage::ListChanged() {
  SelectView(0);
  Refresh();
}

void OnlineListPage::SelectView(int32_t view) {
  ZO_OnlineList& list = Game.State.OnlineList;
  // Without a list, the view, the scroll bar and the rows are all left as they were.
  if (!list.Exists()) return;
  list.SelectView(view);
  // With 20 players, the maximum is 20 - 7 = 13, so the last page shows entries 13 to 19.
  Scroll->Maximum = std::max(static_cast<int32_t>(list.Count()) - kRows, 0);
  // Applies the current value again against the new Maximum.
  Scroll->SetValue(Scroll->Value);
  ZO_Picture picture = ViewPicture(list.View());
  ViewButton->HoverImage = picture;
  ViewButton->NormalImage = picture;
  ViewButton->SetLook(picture);
  Refresh();
}

void OnlineListPage::Refresh() {
  // Every row is hidden first, so rows beyond the end of the list stay hidden.
  for (ZO_OLPlayerControl* row : Rows) {
    row->Player = nullptr;
    row->Visible = false;
  }
  const ZO_OnlineList& list = Game.State.OnlineList;
  if (!list.Exists()) {
    CountLabel->Text = "   0";
  } else {
    const size_t first = static_cast<size_t>(std::max(Scroll->Value, 0));
    for (size_t k = 0; k < Rows.size() && first + k < list.Count(); ++k) {
      Rows[k]->Player = &list.At(first + k);
      Rows[k]->Visible = true;
    }
    // The count is padded to four characters with spaces, for example 27 becomes "  27", matching
    // the "   0" shown without a list.
    CountLabel->Text = PadWith(static_cast<int64_t>(list.Count()), 4, ' ');
  }
  RequestRedraw();
}
