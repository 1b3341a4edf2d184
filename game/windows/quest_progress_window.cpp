/*
 * Shows the player's quests in a modal window that owns its QuestRecord copies and keeps pointer
 * lists of the in-progress and finished ones. ShowList picks a list, resets the scroll bar and
 * calls FillQuestRows, which binds the 13 row controls to quests from the scroll value on;
 * scrolling calls FillQuestRows too. Each ZO_QuestControl draws its quest's texts and icons from
 * the owner's icon array. OK deletes the window, and the destructor frees every child and lowers
 * the interaction count.
 */
#include "game/windows/quest_progress_window.h"

#include <algorithm>

#include "game/windows/feature_windows.h"
#include "game/windows/letter_list_window.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/pictures.h"
#include "ui/scroll_bar.h"
#include "ui/toolkit.h"
#include "world/pc.h"
#include "world/world.h"

namespace {

constexpr uint16_t kIconGroup = 2, kIconPicture = 86;
constexpr int32_t kIconSize = 15;
constexpr int32_t kTitleX = 20, kTitleY = 16;
constexpr int32_t kEmptyX = 20, kEmptyY = 46;
constexpr int32_t kRowX = 14, kRowY = 46, kRowHeight = 15;
constexpr int32_t kScrollX = 449, kScrollY = 42, kScrollLength = 186;
constexpr int32_t kToggleX = 285, kOkX = 380, kButtonsY = 251;
constexpr int32_t kStripFinishedRow = 232, kStripInProgressRow = 261;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint8_t kEmptyTranslucency = 30, kRowTranslucency = 50;

// Row columns: state icon, name, quest icon, description, progress mark, progress.
constexpr int32_t kStateIconX = 8, kNameX = 28, kNameWidth = 125, kQuestIconX = 154;
constexpr int32_t kDescriptionX = 174, kDescriptionWidth = 163, kMarkX = 339;
constexpr int32_t kProgressX = 361, kProgressWidth = 72;
constexpr size_t kProgressMark = 1;

// Maps a quest state to an index into the icon array: 0 to the in-progress icon 2, 1 and 2 to the
// finished icons 6 and 7, and any other state to the unknown-state icon 0.
size_t StateIcon(uint8_t state) {
  switch (state) {
    case 0:
      return 2;
    case 1:
      return 6;
    case 2:
      return 7;
    default:
      return 0;
  }
}

void DrawIcon(const ZO_Picture& icon, int32_t x, int32_t y) {
  if (!icon) return;
  TSprite sprite(Toolkit().Screen);
  sprite.SetBitmap(icon.get(), false);
  sprite.Draw(x, y);
}

}  // namespace

// Cuts all eight icons from one archive sheet. Icons 0 and 1 come from fixed cells lower on the
// sheet. Each icon k from 2 on is taken from the top strip at x from 15 * (k - 2) to 15 * (k - 1),
// so k = 2 spans 0 to 15 and k = 7 spans 75 to 90.
std::array<ZO_Picture, kQuestIcons> CutQuestIcons() {
  const ZO_Picture sheet = ArchivePicture(kIconGroup, kIconPicture);
  std::array<ZO_Picture, kQuestIcons> icons;
  icons[0] = CropPicture(sheet, 30, 15, 45, 30);
  icons[1] = CropPicture(sheet, 0, 15, 15, 30);
  for (int32_t k = 2; k < static_cast<int32_t>(kQuestIcons); ++k) {
    icons[static_cast<size_t>(k)] =
        CropPicture(sheet, kIconSize * (k - 2), 0, kIconSize * (k - 1), kIconSize);
  }
  return icons;
}

ZO_QuestControl::ZO_QuestControl(ZO_QuestProgressWindow* owner, double x, double y) : Owner(owner) {
  Sprite->X = x;
  Sprite->Y = y;
}

void ZO_QuestControl::Draw() {
  // A row with no quest draws nothing; FillQuestRows sets Quest to null for rows past the end of
  // the shown list.
  if (!Visible || !AncestorsVisible() || Quest == nullptr) return;
  ZO_Toolkit& toolkit = Toolkit();
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  toolkit.DrawText(x + kNameX, y, 0, FitText(Quest->Name, 0, kNameWidth), kWhite, kRowTranslucency);
  toolkit.DrawText(x + kDescriptionX, y, 0, FitText(Quest->Description, 0, kDescriptionWidth),
                   kWhite, kRowTranslucency);
  toolkit.DrawText(x + kProgressX, y, 0, FitText(Quest->Progress, 0, kProgressWidth), kWhite,
                   kRowTranslucency);
  const auto& icons = Owner->Icons;
  DrawIcon(icons[StateIcon(Quest->State)], x + kStateIconX, y);
  // The quest's own icon comes from the record, so it is checked against the array size. The state
  // icon needs no check, since StateIcon only returns 0, 2, 6 or 7.
  if (Quest->Icon < kQuestIcons) DrawIcon(icons[Quest->Icon], x + kQuestIconX, y);
  DrawIcon(icons[kProgressMark], x + kMarkX, y);
}

ZO_QuestProgressWindow::ZO_QuestProgressWindow(GameContext& game, std::vector<QuestRecord> quests)
    : ZO_Window(ListSheetPicture(), 0, 0),
      Game(game),
      AllQuests(std::move(quests)),
      Icons(CutQuestIcons()) {
  ++Toolkit().InteractionWindowCount;
  SetLayer(kLayer);
  Sprite->Opaque = true;
  Bounded = true;
  Center();
  auto adopt = [this](auto* control) {
    control->SetParent(this);
    control->SetLayer(kLayer);
    return control;
  };
  const double x = X(), y = Y();
  // The in-progress and finished buttons share one spot, and ShowList shows exactly one of them.
  // This one starts hidden because the window opens on the in-progress list.
  ShowInProgressButton = adopt(MakeStripButton(kStripInProgressRow, x + kToggleX, y + kButtonsY,
                                               [this](ZO_Button*) { ShowList(false); }));
  ShowInProgressButton->Hide();
  OkButton = adopt(
      MakeStripButton(kStripOkRow, x + kOkX, y + kButtonsY, [this](ZO_Button*) { delete this; }));
  ShowFinishedButton = adopt(MakeStripButton(kStripFinishedRow, x + kToggleX, y + kButtonsY,
                                             [this](ZO_Button*) { ShowList(true); }));
  const std::string owner = Game.State.MainChar != nullptr ? Game.State.MainChar->Name : "";
  TitleLabel =
      adopt(new ZO_TextLabel(x + kTitleX, y + kTitleY, 0, owner + "'s Quest Progress", kWhite, 0));
  // InProgress and Finished hold pointers into AllQuests, so AllQuests must not be resized or
  // reassigned while the window lives. State 0 goes to the in-progress list and every other state
  // to the finished list.
  for (const QuestRecord& quest : AllQuests) {
    (quest.State == 0 ? InProgress : Finished).push_back(&quest);
  }
  EmptyLabel = adopt(new ZO_TextLabel(x + kEmptyX, y + kEmptyY, 0, "", kWhite, kEmptyTranslucency));
  // The initial maximum is the number of in-progress quests beyond the 13 rows, never below zero.
  // For 20 quests it is 7, and value 7 shows quests 7 to 19.
  ScrollBar = adopt(new ZO_ScrollBar(x + kScrollX, y + kScrollY, kScrollLength, true, 0,
                                     std::max(static_cast<int32_t>(InProgress.size()) - kRows, 0),
                                     false, [this](ZO_ScrollBar*) { FillQuestRows(); }));
  for (int32_t i = 0; i < kRows; ++i) {
    auto* row = adopt(new ZO_QuestControl(this, x + kRowX, y + kRowY + kRowHeight * i));
    row->Hide();
    Rows[static_cast<size_t>(i)] = row;
  }
  Toolkit().ModalControl = this;
  SetFocus();
  ShowList(false);
}

ZO_QuestProgressWindow::~ZO_QuestProgressWindow() {
  for (ZO_QuestControl* row : Rows) delete row;
  delete EmptyLabel;
  delete ScrollBar;
  delete ShowFinishedButton;
  delete ShowInProgressButton;
  delete OkButton;
  delete TitleLabel;
  --Toolkit().InteractionWindowCount;
  modal_.Restore();
  RequestRedraw();
}

void ZO_QuestProgressWindow::ShowList(bool finished) {
  ShowingInProgress = !finished;
  const std::vector<const QuestRecord*>& shown = Shown();
  if (shown.empty()) {
    EmptyLabel->Text =
        finished ? "You haven't finished any quests yet" : "You haven't started any quests yet";
    EmptyLabel->Show();
  } else {
    EmptyLabel->Hide();
  }
  if (finished) {
    ShowInProgressButton->Show();
    ShowFinishedButton->Hide();
  } else {
    ShowInProgressButton->Hide();
    ShowFinishedButton->Show();
  }
  // Resetting the value to 0 starts each newly shown list at its top.
  ScrollBar->Maximum = std::max(static_cast<int32_t>(shown.size()) - kRows, 0);
  ScrollBar->SetValue(0);
  FillQuestRows();
}

void ZO_QuestProgressWindow::FillQuestRows() {
  const std::vector<const QuestRecord*>& shown = Shown();
  // A negative scroll value is read as 0. Row i shows quest first + i: with 15 finished quests and
  // value 2, rows 0 to 12 show quests 2 to 14, and with 5 quests rows 5 to 12 are hidden.
  const size_t first = static_cast<size_t>(std::max(ScrollBar->Value, 0));
  for (size_t i = 0; i < Rows.size(); ++i) {
    ZO_QuestControl* row = Rows[i];
    row->Quest = first + i < shown.size() ? shown[first + i] : nullptr;
    if (row->Quest != nullptr) {
      row->Show();
    } else {
      row->Hide();
    }
  }
  RequestRedraw();
}

void OpenQuestProgress(GameContext& game, std::vector<QuestRecord> quests) {
  // Opens nothing when there is no window registry or a quest list is already open; the quests
  // passed in are then dropped.
  if (game.Windows == nullptr || game.Windows->QuestProgress() != nullptr) return;
  game.Windows->SetQuestProgress(new ZO_QuestProgressWindow(game, std::move(quests)));
}
