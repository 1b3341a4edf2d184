/*
 * Shows an NPC's quest text split into pages and, on the last page, a list of answers to click.
 * The constructor splits the lines at page-break lines into Pages. SetPage picks the page, sets
 * the scroll range and shows the buttons that fit it, and FillRows writes the six row labels from
 * the scroll position. HandleMouse turns a left click on an answer row into a quest answer sent
 * with ReplyContext, once per window. OpenQuestDialogue replaces any open dialogue and
 * CloseQuestDialogue deletes it.
 */
#include "game/windows/quest_dialogue_window.h"

#include <algorithm>

#include "game/windows/feature_windows.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/pictures.h"
#include "ui/scroll_bar.h"
#include "ui/toolkit.h"

namespace {

constexpr uint16_t kPictureGroup = 2, kPicture = 85;
constexpr int32_t kTitleX = 20, kTitleY = 16;
// Row i's top is 48 + 15 * i, so the six rows cover 48 to 138, and kPickBottom, 137, is the sixth
// row's last pixel.
constexpr int32_t kRowX = 22, kRowY = 48, kRowHeight = 15;
// The bar's starting maximum of 10 lasts only until SetPage sets the real range.
constexpr int32_t kScrollX = 252, kScrollY = 42, kScrollLength = 86, kScrollStartMaximum = 10;
constexpr int32_t kButtonsY = 152;
constexpr int32_t kStripNextRow = 203, kStripBackRow = 145;
// Where a click may pick an answer, relative to the window (bounds included).
constexpr int32_t kPickLeft = 20, kPickRight = 200, kPickTop = 48, kPickBottom = 137;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint8_t kTranslucency = 50;
const std::string kPageBreak = "\n";

}  // namespace

ZO_QuestDialogueWindow::ZO_QuestDialogueWindow(GameContext& game, std::string title,
                                               std::vector<std::string> lines,
                                               std::vector<std::string> answers)
    : ZO_Window(ArchivePicture(kPictureGroup, kPicture), 178, 95),
      Game(game),
      Title(std::move(title)),
      Answers(std::move(answers)) {
  SetLayer(kLayer);
  Sprite->Opaque = true;
  Draggable = true;
  Bounded = true;
  Center();
  auto adopt = [this](auto* control) {
    control->SetParent(this);
    control->SetLayer(kLayer);
    return control;
  };
  const double x = X(), y = Y();
  ScrollBar = adopt(new ZO_ScrollBar(x + kScrollX, y + kScrollY, kScrollLength, true, 0,
                                     kScrollStartMaximum, false,
                                     [this](ZO_ScrollBar* bar) { FillRows(Page, bar->Value); }));
  // Close and OK share the left place, Next and Back the right; SetPage shows one of each pair.
  CloseButton = adopt(MakeStripButton(kStripCancelRow, x + kLeftButtonX, y + kButtonsY,
                                      [this](ZO_Button*) { delete this; }));
  OkButton = adopt(MakeStripButton(kStripOkRow, x + kLeftButtonX, y + kButtonsY,
                                   [this](ZO_Button*) { delete this; }));
  NextButton = adopt(MakeStripButton(kStripNextRow, x + kRightButtonX, y + kButtonsY,
                                     [this](ZO_Button*) { SetPage(Page + 1); }));
  BackButton = adopt(MakeStripButton(kStripBackRow, x + kRightButtonX, y + kButtonsY,
                                     [this](ZO_Button*) { SetPage(0); }));
  for (int32_t i = 0; i < kRows; ++i) {
    Rows[static_cast<size_t>(i)] = adopt(
        new ZO_TextLabel(x + kRowX, y + kRowY + kRowHeight * i, 0, "", kWhite, kTranslucency));
  }
  TitleLabel = adopt(new ZO_TextLabel(x + kTitleX, y + kTitleY, 0, Title, kWhite, kTranslucency));
  // The focus at opening, given back by the destructor if its control still exists.
  SavedFocus = ZO_KillCheckRef(Toolkit().FocusedControl);

  // A break is appended unless the lines already end with one, so the last page is always stored
  // and Pages is never empty, which SetPage's lookups rely on. For example, a, break, b gives
  // pages {a} and {b}; no lines give one empty page; and two breaks in a row give an empty page.
  if (lines.empty() || lines.back() != kPageBreak) lines.push_back(kPageBreak);
  std::vector<std::string> page;
  for (std::string& line : lines) {
    if (line == kPageBreak) {
      Pages.push_back(std::move(page));
      page.clear();
    } else {
      page.push_back(std::move(line));
    }
  }
  SetPage(0);
  FillRows(0, 0);
}

ZO_QuestDialogueWindow::~ZO_QuestDialogueWindow() {
  for (ZO_TextLabel* row : Rows) delete row;
  delete TitleLabel;
  delete ScrollBar;
  delete CloseButton;
  delete OkButton;
  delete NextButton;
  delete BackButton;
  if (ZO_Control* focus = SavedFocus.Get()) focus->SetFocus();
  SavedFocus.Release();
  RequestRedraw();
}

// On the last page with answers this is one gap row plus each answer, so three answers give 4;
// every other page gives 0.
int32_t ZO_QuestDialogueWindow::ExtraRows(int32_t page) const {
  const bool last = page == static_cast<int32_t>(Pages.size()) - 1;
  return last && !Answers.empty() ? static_cast<int32_t>(Answers.size()) + 1 : 0;
}

void ZO_QuestDialogueWindow::SetPage(int32_t page) {
  // The page is clamped into Pages, so an out-of-range request shows the nearest end page.
  Page = std::clamp(page, 0, static_cast<int32_t>(Pages.size()) - 1);
  const int32_t lines = static_cast<int32_t>(Pages[static_cast<size_t>(Page)].size());
  // The bar covers what six rows cannot show: 4 lines and 3 answers need 8 rows, which gives a
  // maximum of 2.
  ScrollBar->Maximum = std::max(lines + ExtraRows(Page) - kRows, 0);
  ScrollBar->SetValue(0);
  FillRows(Page, ScrollBar->Value);
  const double x = X(), y = Y() + kButtonsY;
  CloseButton->MoveTo(x + kLeftButtonX, y);
  OkButton->MoveTo(x + kLeftButtonX, y);
  // Before the last page, Next and Close show. On the last page Back (which returns to page 0)
  // shows only when there are several pages; Close shows when there are answers, so the player
  // picks one or closes, and OK shows otherwise.
  if (!OnLastPage()) {
    BackButton->Hide();
    OkButton->Hide();
    NextButton->Show();
    CloseButton->Show();
  } else {
    if (Pages.size() == 1) {
      CloseButton->MoveTo(x + kCentredButtonX, y);
      OkButton->MoveTo(x + kCentredButtonX, y);
      BackButton->Hide();
    } else {
      BackButton->Show();
    }
    NextButton->Hide();
    if (!Answers.empty()) {
      CloseButton->Show();
      OkButton->Hide();
    } else {
      OkButton->Show();
      CloseButton->Hide();
    }
  }
  RequestRedraw();
}

void ZO_QuestDialogueWindow::FillRows(int32_t page, int32_t first) {
  // A page outside Pages leaves the rows as they are.
  if (page < 0 || page >= static_cast<int32_t>(Pages.size())) return;
  const std::vector<std::string>& text = Pages[static_cast<size_t>(page)];
  const int32_t lines = static_cast<int32_t>(text.size());
  const int32_t extra = ExtraRows(page);
  first = std::max(first, 0);
  for (int32_t i = 0; i < kRows; ++i) {
    ZO_TextLabel* row = Rows[static_cast<size_t>(i)];
    const int32_t j = first + i;
    row->Underline = false;
    if (j >= lines + extra) {
      row->Text.clear();
    } else if (j < lines) {
      row->Text = text[static_cast<size_t>(j)];
    } else if (j == lines) {
      row->Text.clear();
    } else {
      row->Text = Answers[static_cast<size_t>(j - lines - 1)];
      row->Underline = true;
    }
  }
  RequestRedraw();
}

bool ZO_QuestDialogueWindow::HandleMouse(const MouseEvent& event) {
  ZO_Window::HandleMouse(event);
  // The base class sees the event first. Only a left press counts, and only before an answer has
  // been sent, on the last page, when there are answers.
  if (event.Kind != kMouseDown || event.Button != 1 || Answered || Answers.empty() ||
      !OnLastPage()) {
    return false;
  }
  const int32_t x = event.X - static_cast<int32_t>(X()), y = event.Y - static_cast<int32_t>(Y());
  if (x < kPickLeft || x > kPickRight || y < kPickTop || y > kPickBottom) return false;
  // The row index within the page: a press 100 below the window's top with the bar at 2 gives (100
  // - 48) / 15 + 2 = 5. With 4 lines that row is past the gap at row 4, so it picks answer 5 - 4 -
  // 1 = 0.
  const int32_t row = (y - kPickTop) / kRowHeight + ScrollBar->Value;
  const int32_t lines = static_cast<int32_t>(Pages[static_cast<size_t>(Page)].size());
  const int32_t answers = static_cast<int32_t>(Answers.size());
  if (row <= lines || row >= lines + 1 + answers) return false;
  QuestAnswer answer;
  answer.Context = ReplyContext;
  answer.Answer = static_cast<uint8_t>(row - lines - 1);
  Game.Connection.SendMessage(client_kind::kQuestAnswer, QuestAnswerPayload(answer));
  // Further clicks are ignored from here on, and the window stays open.
  Answered = true;
  return false;
}

void ZO_QuestDialogueWindow::HandleMessage(ServerMessage&, uint8_t kind) {
  if (kind == kLostConnectionKind) delete this;
}

void OpenQuestDialogue(GameContext& game, QuestDialogue dialogue) {
  if (game.Windows == nullptr) return;
  // Any open dialogue is deleted first; with none, deleting null does nothing.
  delete game.Windows->QuestDialogue();
  auto* window = new ZO_QuestDialogueWindow(game, std::move(dialogue.Title),
                                            std::move(dialogue.Lines), std::move(dialogue.Answers));
  // The reply context is set after construction, replacing the all-ones default, and goes back
  // with the answer.
  window->ReplyContext = dialogue.Context;
  game.Windows->SetQuestDialogue(window);
}

void CloseQuestDialogue(GameContext& game) {
  if (game.Windows != nullptr) delete game.Windows->QuestDialogue();
}
