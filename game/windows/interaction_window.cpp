/*
 * Implements the interaction window. The constructor builds the sheet, the scroll bar, Back, two
 * Close buttons and the title, counts the window in InteractionWindowCount and remembers the
 * focused control; the destructor undoes all of this. SetMenu takes ownership of a page's points,
 * resets the scroll to the top and calls Layout, which shows and places only the rows in the
 * scrolled range. Scrolling calls Layout again. HandleMouse maps a position inside the menu area
 * to a row and passes it to that point's Press or Hover. Close and a lost connection both end in
 * delete this.
 */
#include "game/windows/interaction_window.h"

#include <algorithm>

#include "game/windows/feature_windows.h"
#include "library/frame_buffer.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"

namespace {

constexpr uint16_t kSheetGroup = 2, kSheetPicture = 53;
constexpr int32_t kScrollX = 252, kScrollY = 42, kScrollLength = 186;
constexpr int32_t kMenuLeft = 22, kMenuTop = 48, kMenuRight = 245, kMenuBottom = 235;
constexpr int32_t kBackX = 145, kCloseX = 93, kClose2X = 53, kButtonsY = 253;
constexpr int32_t kBackRow = 145, kBackWidth = 91, kBackHeight = 29;
constexpr int32_t kTitleX = 21, kTitleY = 16;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

ZO_NPC_InteractionWindow::ZO_NPC_InteractionWindow(GameContext& game, std::string title,
                                                   uint32_t npc_ref, InteractionPageData page_data,
                                                   MainPageBuilder main_page)
    : ZO_Window(ArchivePicture(kSheetGroup, kSheetPicture), 0, 0),
      Game(game),
      NpcRef(npc_ref),
      PageData(std::move(page_data)),
      MainPage(std::move(main_page)),
      saved_focus_(Toolkit().FocusedControl) {
  Type = ZO_INTERACTIONWINDOW;
  // The destructor decrements this count, so every open window is counted exactly once.
  ++Toolkit().InteractionWindowCount;
  Bounded = true;
  SetLayer(kLayer);
  Center();
  // Every control made below is parented to the window and put on its layer.
  auto child = [this](ZO_Control* control) {
    control->SetParent(this);
    control->SetLayer(kLayer);
  };
  // Positions are absolute and taken after Center, so Center must run first. The scroll callback
  // lays out the rows again each time the bar calls it.
  Scroll = new ZO_ScrollBar(X() + kScrollX, Y() + kScrollY, kScrollLength, true, 0, 0, false,
                            [this](ZO_ScrollBar*) { Layout(); });
  child(Scroll);
  // Back uses two adjacent 91 by 29 cells of the sheet, x 0 to 91 and 91 to 182, on rows 145 to
  // 174.
  BackButton = MakeSheetButton(1, 16, {0, kBackRow, kBackWidth, kBackRow + kBackHeight},
                               {kBackWidth, kBackRow, 2 * kBackWidth, kBackRow + kBackHeight},
                               X() + kBackX, Y() + kButtonsY, [this](ZO_Button*) { GoBack(); });
  child(BackButton);
  auto close = [this](ZO_Button*) { Close(); };
  CloseButton = MakeStripButton(kStripCancelRow, X() + kCloseX, Y() + kButtonsY, close);
  child(CloseButton);
  // There are two Close buttons at different x. CloseButton shows alone on the main page, and
  // CloseButton2 shows beside Back on sub-pages. ShowMainButtons and ShowPageButtons switch
  // between them.
  CloseButton2 = MakeStripButton(kStripCancelRow, X() + kClose2X, Y() + kButtonsY, close);
  child(CloseButton2);
  TitleLabel = new ZO_TextLabel(X() + kTitleX, Y() + kTitleY, 0, std::move(title), kWhite, 0);
  child(TitleLabel);
  // The menu stays empty until a page builder calls SetMenu.
  ShowMainButtons();
  RequestRedraw();
}

ZO_NPC_InteractionWindow::~ZO_NPC_InteractionWindow() {
  // Points go first; each one deletes its owned labels.
  ClearMenu();
  delete Scroll;
  delete BackButton;
  delete CloseButton;
  delete CloseButton2;
  delete TitleLabel;
  --Toolkit().InteractionWindowCount;
  // Focus returns to the control that was focused when the window opened, if the saved reference
  // still yields one.
  if (ZO_Control* focus = saved_focus_.Get()) focus->SetFocus();
  RequestRedraw();
}

void ZO_NPC_InteractionWindow::Close() {
  // After this returns, nothing of the window may be used.
  delete this;
}

void ZO_NPC_InteractionWindow::SetTitle(std::string title) {
  TitleLabel->Text = std::move(title);
  RequestRedraw();
}

void ZO_NPC_InteractionWindow::ClearMenu() {
  // Points are owned by the window and deleted here, so a Menu given to SetMenu must not be kept
  // elsewhere.
  for (ZO_Interaction_MenuPoint* point : Points) delete point;
  Points.clear();
}

void ZO_NPC_InteractionWindow::SetMenu(Menu points, bool small_rows) {
  ClearMenu();
  // The incoming points must be new ones, because the old points were just deleted.
  Points = std::move(points);
  SmallRows = small_rows;
  for (ZO_Interaction_MenuPoint* point : Points) {
    // Owner is what lets Run reach this window; points without it ignore events.
    point->Owner = this;
    point->SetParent(this);
    point->SetLayer(kLayer);
  }
  // SmallRows is set above because RowsShown depends on it. Maximum is the last first-row that
  // still fills the view: 8 small points with 12 shown give 0, and 9 large points with 5 shown
  // give 4.
  Scroll->Maximum = std::max(static_cast<int32_t>(Points.size()) - RowsShown(), 0);
  Scroll->SetValue(0);
  Layout();
}

void ZO_NPC_InteractionWindow::Layout() {
  const int32_t first = Scroll->Value;
  const int32_t end = std::min(first + RowsShown(), static_cast<int32_t>(Points.size()));
  for (int32_t i = 0; i < static_cast<int32_t>(Points.size()); ++i) {
    ZO_Interaction_MenuPoint* point = Points[static_cast<size_t>(i)];
    // Only rows from first to end-1 are visible; the rest are hidden even if they already have a
    // position.
    point->Visible = i >= first && i < end;
    if (point->Visible) {
      // Rows stack one row height apart. With Value 2 and large rows, point 3 goes to the window's
      // y plus 48 plus 38.
      point->MoveTo(X() + kMenuLeft, Y() + kMenuTop + (i - first) * RowHeight());
    }
  }
  RequestRedraw();
}

void ZO_NPC_InteractionWindow::ShowMainButtons() {
  CloseButton2->Visible = false;
  BackButton->Visible = false;
  CloseButton->Visible = true;
  RequestRedraw();
}

void ZO_NPC_InteractionWindow::ShowPageButtons() {
  CloseButton2->Visible = true;
  BackButton->Visible = true;
  CloseButton->Visible = false;
  RequestRedraw();
}

void ZO_NPC_InteractionWindow::GoBack() {
  // Without a builder, nothing happens and the page buttons stay.
  if (!MainPage) return;
  MainPage(*this);
  // Main-page buttons are shown after the builder has installed its menu.
  ShowMainButtons();
}

bool ZO_NPC_InteractionWindow::HandleMouse(const MouseEvent& event) {
  ZO_Window::HandleMouse(event);
  // The base window sees every event first; an inactive window sends nothing on to its rows.
  if (!IsActive()) return false;
  const int32_t left = static_cast<int32_t>(X()), top = static_cast<int32_t>(Y());
  // The menu area is x 22 to 245 and y 48 to 235 from the window's corner, with both edges
  // inclusive.
  if (event.X < left + kMenuLeft || event.X > left + kMenuRight || event.Y < top + kMenuTop ||
      event.Y > top + kMenuBottom) {
    return false;
  }
  const int32_t first = Scroll->Value;
  // For example, with small rows, Value 3 and a y offset of 40, the row is 40 / 16 = 2 and the
  // index is 5. Positions below the last point are rejected next.
  const int32_t index = (event.Y - top - kMenuTop) / RowHeight() + first;
  if (index < 0 || index >= static_cast<int32_t>(Points.size())) return false;
  const int32_t x = event.X - left - kMenuLeft;
  // x and y are relative to the row's top-left corner, as Action documents.
  const int32_t y = event.Y - (top + kMenuTop + (index - first) * RowHeight());
  // The action may replace the menu or close the window: nothing of either is used after.
  ZO_Interaction_MenuPoint* point = Points[static_cast<size_t>(index)];
  // Any event other than a button going down, including moves and releases, becomes a Hover with
  // pressed false.
  if (event.Kind == kMouseDown) {
    point->Press(x, y);
  } else {
    point->Hover(x, y);
  }
  // Returns false on every path.
  return false;
}

void ZO_NPC_InteractionWindow::HandleMessage(ServerMessage&, uint8_t kind) {
  if (kind == kLostConnectionKind) delete this;
}

ZO_NPC_InteractionWindow* InteractionWindow(const GameContext& game) {
  // No window manager means no window.
  return game.Windows != nullptr ? game.Windows->Interaction() : nullptr;
}

ZO_NPC_InteractionWindow* OpenInteractionWindow(GameContext& game, std::string title,
                                                uint32_t npc_ref, InteractionPageData page_data,
                                                ZO_NPC_InteractionWindow::MainPageBuilder main) {
  // Opening is refused, returning null, without a window manager or while one window is open.
  // Otherwise the new window is registered as the open one.
  if (game.Windows == nullptr || game.Windows->Interaction() != nullptr) return nullptr;
  auto* window = new ZO_NPC_InteractionWindow(game, std::move(title), npc_ref, std::move(page_data),
                                              std::move(main));
  game.Windows->SetInteraction(window);
  return window;
}
