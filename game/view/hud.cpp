/*
 * Builds and drives the HUD controls under the game screen's root. Build creates, in order, a
 * per-pass ticker, the pages, the page buttons, the value bars, the top and side buttons, the
 * clock, the hotkey slots and the page contents. The sub-pages are built only after Pages is
 * filled. ShowPage keeps at most one page visible by hiding all pages first. Enter fills
 * everything from the player's values and opens the news page. Leave closes the player menu and
 * empties the spell bar, the inventory, the online list and the party. Refresh and
 * InventoryChanged push changed values into the bars, the hotkeys and the statistics page.
 */
#include "game/view/hud.h"

#include <algorithm>

#include "data/experience_curve.h"
#include "game/view/news_page.h"
#include "game/view/player_menu.h"
#include "game/windows/friend_list_window.h"
#include "library/frame_buffer.h"
#include "protocol/kinds.h"
#include "protocol/player_requests.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "world/world.h"

namespace {

constexpr int32_t kPageX = 102, kPageY = 330;
// Indexed by the Page enum; the chat page's entry is never used, because Build takes the screen's
// own chat page instead.
constexpr uint16_t kPagePictures[GameHud::kPageCount] = {45, 29, 35, 63, 43, 37, 49};
constexpr int32_t kBarX[4] = {101, 210, 321, 430};
constexpr int32_t kClockX = 568, kClockY = 456, kClockFont = 13;
constexpr uint32_t kClockColour = 0xFFFFFF;
constexpr int32_t kHotkeyX = 14, kHotkeyTop = 331, kHotkeyStep = 47;
constexpr char kForumAddress[] = "https://morvane.example/forum";

// Keeps the HUD's per-pass work in the toolkit's update walk.
class HudTicker : public ZO_BlankLabel {
 public:
  explicit HudTicker(GameHud& hud) : hud_(hud) {}
  void Update() override {
    // Runs only while the ticker and all its ancestors are visible, so the clock is updated only
    // while the game screen shows.
    if (AncestorsVisible() && Visible) hud_.EveryPass();
  }

 private:
  GameHud& hud_;
};

// For example, Figures(35, 80) gives "35 / 80".
std::string Figures(int64_t current, int64_t maximum) {
  return std::to_string(current) + " / " + std::to_string(maximum);
}

}  // namespace

void GameHud::Build(ZO_BlankLabel* root, ZO_Label* chat_page) {
  auto* ticker = new HudTicker(*this);
  ticker->SetParent(root);
  for (int32_t page = 0; page < kPageCount; ++page) {
    // Every page, the chat page included, becomes a child of the root, so hiding the root hides
    // all of them.
    ZO_Label* label = page == kChatPage
                          ? chat_page
                          : new ZO_Label(ArchivePicture(2, kPagePictures[page]), kPageX, kPageY);
    label->SetParent(root);
    Pages[static_cast<size_t>(page)] = label;
  }
  for (int32_t j = 0; j < kPageButtons; ++j) {
    const int32_t x = j <= 5 ? 62 : 590;
    // Buttons 0 to 5 stand at x 62, y = 330 + 20j; buttons 6 to 10 stand at x 590, y = 230 + 20j.
    // For example, j = 6 is placed at y 350 and j = 10 at y 430.
    const int32_t y = j <= 5 ? 330 + 20 * j : 230 + 20 * j;
    auto* button =
        MakeSheetButton(2, 26, {0, 19 * j, 36, 19 * j + 19}, {36, 19 * j, 72, 19 * j + 19}, x, y,
                        [this, j](ZO_Button*) { PressPageButton(j); });
    button->SetParent(root);
    PageButtons[static_cast<size_t>(j)] = button;
  }
  for (int32_t i = 0; i < 4; ++i) {
    auto* bar = new ZO_PointBar(i, kBarX[i], 0);
    bar->SetParent(root);
    Bars[static_cast<size_t>(i)] = bar;
  }
  TServerConnection& connection = Game.Connection;
  // The handlers hold a reference to the connection, which must outlive the buttons.
  auto empty_request = [&connection](uint8_t kind) {
    return [&connection, kind](ZO_Button*) { connection.SendMessage(kind, nullptr); };
  };
  ZO_Control* top_right = MakeSheetButton(2, 59, {331, 29, 353, 43}, {331, 29, 353, 43}, 77, 0,
                                          empty_request(client_kind::kTopBarRightButton));
  ZO_Control* top_left = MakeSheetButton(2, 59, {353, 29, 375, 43}, {353, 29, 375, 43}, 55, 0,
                                         empty_request(client_kind::kTopBarLeftButton));
  ZO_Control* log_out =
      MakeSheetButton(1, 23, {2, 11, 34, 32}, {2, 64, 34, 85}, 591, 11, [this](ZO_Button*) {
        Game.Connection.Disconnect(false);
        // The start screen opens only when a screen manager is present; the disconnect happens
        // either way.
        if (Game.Screens != nullptr) Game.Screens->ShowStartScreen();
      });
  ZO_Control* mail = MakeSheetButton(2, 69, {0, 0, 17, 16}, {0, 16, 17, 32}, 575, 310,
                                     empty_request(client_kind::kMailList));
  // Without a kept copy of a list its stamp is 0, and the server sends the whole list.
  auto fetch_list = [this](uint8_t list) {
    return [this, list](ZO_Button*) {
      Game.Connection.SendMessage(client_kind::kFetchList,
                                  ListFetchPayload(list, KeptListStamp(Game, list)));
    };
  };
  ZO_Control* friends =
      MakeSheetButton(2, 28, {4, 260, 18, 274}, {4, 276, 18, 290}, 596, 312, fetch_list(0));
  ZO_Control* ignored =
      MakeSheetButton(2, 28, {20, 260, 34, 274}, {20, 276, 34, 290}, 612, 312, fetch_list(1));
  for (ZO_Control* control : {top_right, top_left, log_out, mail, friends, ignored}) {
    control->SetParent(root);
  }
  // Must follow the page loop, since it needs Pages[kInventoryPage] to be set.
  Inventory.Build(Pages[kInventoryPage]);
  Clock = new ZO_TextLabel(kClockX, kClockY, kClockFont, "", kClockColour, 0);
  Clock->SetParent(root);
  for (int32_t i = 0; i < ZO_HotkeyUsable::kSlots; ++i) {
    // i % 3 gives slots 3 to 5 the same positions as slots 0 to 2. For example, i = 4 lands at 331
    // + 47 = 378, like slot 1. Hiding 3 to 5 leaves only the first row showing.
    auto* slot = new ZO_HotkeyUsable(Game, kHotkeyX, kHotkeyTop + kHotkeyStep * (i % 3), i);
    slot->SetParent(root);
    if (i >= 3) slot->Hide();
    Hotkeys[static_cast<size_t>(i)] = slot;
  }
  Spells.Build(Pages[kSpellsPage]);
  Stats.Build(Pages[kStatsPage]);
  Online.Build(Pages[kOnlineListPage]);
  Party.Build(Pages[kPartyPage]);
  News = new ZO_NewsView(Pages[kNewsPage]);
  // The HUD starts with every page hidden; Enter later shows the news page.
  HidePages();
}

void GameHud::HidePages() {
  for (ZO_Label* page : Pages) {
    if (page != nullptr) page->Hide();
  }
  RequestRedraw();
}

void GameHud::ShowPage(int32_t page) {
  // A page number out of range is ignored, and the shown page stays as it was.
  if (page < 0 || page >= kPageCount) return;
  HidePages();
  Pages[static_cast<size_t>(page)]->Show();
  // The statistics page is recalculated each time it is shown.
  if (page == kStatsPage) Stats.RefreshStats();
}

int32_t GameHud::ShownPage() const {
  // Returns the first visible page, or -1 when none shows.
  for (int32_t page = 0; page < kPageCount; ++page) {
    const ZO_Label* label = Pages[static_cast<size_t>(page)];
    if (label != nullptr && label->Visible) return page;
  }
  return -1;
}

void GameHud::PressPageButton(int32_t button) {
  switch (button) {
    case 0:
      ShowPage(kInventoryPage);
      break;
    case 1:
      Game.Connection.SendMessage(client_kind::kPageButton1, nullptr);
      break;
    case 2:
      ShowPage(kSpellsPage);
      break;
    case 4:
      ShowPage(kChatPage);
      break;
    case 5:
      ShowPage(kStatsPage);
      break;
    case 6: {
      ShowPage(kOnlineListPage);
      const uint32_t now = Game.TickCount();
      auto recent = [now](std::optional<uint32_t> at) {
        // Even across a wrap of the tick count, the difference stays small. For example, at =
        // 0xFFFFF000 and now = 0x1000 give 8192, which counts as recent.
        return at && now - *at <= kOnlineListRefreshMs;  // unsigned: survives the wrap
      };
      const ZO_OnlineList& list = Game.State.OnlineList;
      const std::optional<uint32_t> received =
          list.Exists() ? std::optional<uint32_t>(list.ReceivedAt()) : std::nullopt;
      // The page is shown either way. A new request is sent only when neither a received list nor
      // an earlier request is recent, and the time of the request is then stored.
      if (recent(received) || recent(OnlineListRequestedAt)) break;
      Game.Connection.SendMessage(client_kind::kOnlineList, nullptr);
      OnlineListRequestedAt = now;
      break;
    }
    case 7:
      ShowPage(kPartyPage);
      break;
    case 8:
      Game.Connection.SendMessage(client_kind::kPageButton8, nullptr);
      break;
    case 10:
      Game.Shell.OpenWebPage(kForumAddress);
      break;
    default:  // 3 and 9 do nothing
      break;
  }
}

void GameHud::Enter() {
  // Refresh comes first, so the bars, the inventory and the hotkey counts match the new player
  // values.
  Refresh();
  Spells.Fill();
  const PlayerValues& player = Game.State.Player;
  for (size_t i = 0; i < Hotkeys.size(); ++i) {
    // No request is sent, since the slots are filled from the welcome values.
    Hotkeys[i]->SetHotkeyItem(player.Hotkeys[i], false);
    if (i < 3) {
      Hotkeys[i]->Show();
    } else {
      Hotkeys[i]->Hide();
    }
  }
  News->SetLines(player.News);
  // Forgets the last online-list request, so the first press after entering asks again unless a
  // recent list is held.
  OnlineListRequestedAt.reset();
  Online.Refresh();
  Party.PartyChanged();
  ShowPage(kNewsPage);
}

void GameHud::Leave() {
  // Deletes any open menu before releasing the reference that tracks it.
  delete PlayerMenu();
  menu_.Release();
  Spells.Clear();
  Inventory.Clear();
  Game.State.OnlineList.Clear();
  Online.Refresh();
  Game.State.CurrentParty.reset();
  Game.State.OwnMemberID = -1;
  Party.PartyChanged();
  // Clears each bar's Popup flag.
  for (ZO_PointBar* bar : Bars) bar->Popup = false;
}

void GameHud::Refresh() {
  const PlayerValues& player = Game.State.Player;
  Bars[ZO_PointBar::kHp]->SetValues(player.Hp, player.HpMax, Figures(player.Hp, player.HpMax));
  Bars[ZO_PointBar::kTp]->SetValues(player.Tp, player.TpMax, Figures(player.Tp, player.TpMax));
  Bars[ZO_PointBar::kSp]->SetValues(player.Sp, player.SpMax, Figures(player.Sp, player.SpMax));
  UpdateExpBar();
  // Ends with the inventory step, so the hotkey counts and the statistics follow as well.
  InventoryChanged();
}

void GameHud::InventoryChanged() {
  Inventory.Sync();
  for (ZO_HotkeyUsable* slot : Hotkeys) slot->UpdateHotkeyCount();
  Stats.RefreshStats();
}

void GameHud::UpdateExpBar() {
  const PlayerValues& player = Game.State.Player;
  // The bar shows progress within the current level; the text shows the total experience and how
  // much is left to the next level. For example, level start 100, next 250 and experience 160 give
  // a bar of 60 of 150 and the text "160 / 90".
  const int64_t start = ExpForLevel(player.Level);
  const int64_t next = ExpForLevel(player.Level + 1);
  const int64_t experience = player.Experience;
  Bars[ZO_PointBar::kExperience]->SetValues(experience - start, next - start,
                                            Figures(experience, next - experience));
}

void GameHud::EveryPass() {
  std::string time = Game.Shell.ClockText();
  // A redraw is asked for only when the clock text changes.
  if (time != Clock->Text) {
    Clock->Text = std::move(time);
    RequestRedraw();
  }
}

void GameHud::OpenPlayerMenu(const ZO_PC& target) {
  // Only one menu exists at a time: the previous one is deleted before the new one is stored.
  delete PlayerMenu();
  menu_ = ZO_KillCheckRef(new ZO_PlayerMenu(Game, Chat, target));
}

ZO_PlayerMenu* GameHud::PlayerMenu() const {
  return static_cast<ZO_PlayerMenu*>(menu_.Get());
}
