#pragma once

// The NPC interaction window: a titled, scrollable menu of points that the NPC's service
// fills (a shop, the skill master, the locker). Choosing a point may install a sub-page; the
// Back button rebuilds the main page. At most one is open; while it is, the world takes no
// play input.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "game/game_context.h"
#include "game/windows/interaction_menu.h"
#include "protocol/shop_messages.h"
#include "protocol/skill_messages.h"
#include "ui/window.h"

class ZO_Button;
class ZO_ScrollBar;
class ZO_TextLabel;

// What the window shows, owned by it: a shop's offer, a skill master's, the locker's stacks.
using InteractionPageData =
    std::variant<std::monostate, ShopInfo, SkillMasterInfo, std::vector<StoredStack>>;

class ZO_NPC_InteractionWindow : public ZO_Window {
 public:
  using MainPageBuilder = std::function<void(ZO_NPC_InteractionWindow&)>;
  using Menu = std::vector<ZO_Interaction_MenuPoint*>;

  static constexpr int32_t kLayer = 9;
  static constexpr int32_t kSmallRowHeight = 16, kLargeRowHeight = 38;
  static constexpr int32_t kSmallRowsShown = 12, kLargeRowsShown = 5;

  ZO_NPC_InteractionWindow(GameContext& game, std::string title, uint32_t npc_ref,
                           InteractionPageData page_data, MainPageBuilder main_page);
  ~ZO_NPC_InteractionWindow() override;

  bool HandleMouse(const MouseEvent& event) override;
  void HandleMessage(ServerMessage& message, uint8_t kind) override;

  // Deletes the current menu and shows the new one from its first row.
  void SetMenu(Menu points, bool small_rows);
  void ShowMainButtons();
  void ShowPageButtons();
  // Back to a freshly built main page; nothing without a builder (the locker).
  void GoBack();
  // Closes the window as its close button does (the window is deleted).
  void Close();
  void SetTitle(std::string title);

  int32_t RowsShown() const { return SmallRows ? kSmallRowsShown : kLargeRowsShown; }
  int32_t RowHeight() const { return SmallRows ? kSmallRowHeight : kLargeRowHeight; }

  GameContext& Game;
  uint32_t NpcRef = 0;
  InteractionPageData PageData;
  MainPageBuilder MainPage;
  Menu Points;
  bool SmallRows = false;
  ZO_ScrollBar* Scroll = nullptr;
  ZO_Button* BackButton = nullptr;
  ZO_Button* CloseButton = nullptr;
  ZO_Button* CloseButton2 = nullptr;
  ZO_TextLabel* TitleLabel = nullptr;

 private:
  void Layout();
  void ClearMenu();
  ZO_KillCheckRef saved_focus_;
};

// The open interaction window, or none.
ZO_NPC_InteractionWindow* InteractionWindow(const GameContext& game);
// Opens one unless one is open; none when it could not.
ZO_NPC_InteractionWindow* OpenInteractionWindow(GameContext& game, std::string title,
                                                uint32_t npc_ref, InteractionPageData page_data,
                                                ZO_NPC_InteractionWindow::MainPageBuilder main);
