#pragma once

// The HUD around and below the world: four value bars along the top edge, seven pages of which
// one shows at a time with eleven buttons beside them, the spell bar, the hotkey slots, the
// news, the clock and the menu over another player. Built once under the game screen's root and
// shown with it; entering the game fills it from the player's values, leaving empties it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "game/game_context.h"
#include "game/view/hotkey_slot.h"
#include "game/view/inventory_page.h"
#include "game/view/online_list_page.h"
#include "game/view/party_page.h"
#include "game/view/point_bar.h"
#include "game/view/spell_bar.h"
#include "game/view/stats_page.h"
#include "ui/toolkit.h"

class ChatInput;
class ZO_BlankLabel;
class ZO_Button;
class ZO_Label;
class ZO_NewsView;
class ZO_PC;
class ZO_PlayerMenu;
class ZO_TextLabel;

class GameHud {
 public:
  enum Page : int32_t {
    kInventoryPage,
    kChatPage,
    kStatsPage,
    kSpellsPage,
    kPartyPage,
    kOnlineListPage,
    kNewsPage,
    kPageCount
  };
  static constexpr int32_t kPageButtons = 11;
  // An online list younger than this, or a request younger than this, is not asked for again.
  static constexpr uint32_t kOnlineListRefreshMs = 20000;

  GameHud(GameContext& game, ChatInput& chat)
      : Game(game),
        Chat(chat),
        Inventory(game, *this),
        Spells(game),
        Stats(game),
        Online(game),
        Party(game) {}
  GameHud(const GameHud&) = delete;
  GameHud& operator=(const GameHud&) = delete;

  // Every control under the root; the chat page is the game screen's own.
  void Build(ZO_BlankLabel* root, ZO_Label* chat_page);
  void HidePages();
  void ShowPage(int32_t page);
  int32_t ShownPage() const;
  // After the welcome: the bars, the spell bar, the hotkeys and the news from the player's
  // values; the news page shows.
  void Enter();
  // Leaving the game: the menu closes and the spell icons go.
  void Leave();
  // The player's values changed: the bars and the statistics page follow.
  void Refresh();
  // The inventory changed: its page, the weight, the statistics page and the hotkey counts
  // follow.
  void InventoryChanged();
  void UpdateExpBar();
  // Every pass while the game screen shows: the clock.
  void EveryPass();
  // A page button's action.
  void PressPageButton(int32_t button);
  // Closes an open menu and opens one over the player.
  void OpenPlayerMenu(const ZO_PC& target);
  ZO_PlayerMenu* PlayerMenu() const;

  GameContext& Game;
  ChatInput& Chat;
  std::array<ZO_Label*, kPageCount> Pages{};
  std::array<ZO_Button*, kPageButtons> PageButtons{};
  std::array<ZO_PointBar*, 4> Bars{};
  std::array<ZO_HotkeyUsable*, ZO_HotkeyUsable::kSlots> Hotkeys{};
  ZO_TextLabel* Clock = nullptr;
  ZO_NewsView* News = nullptr;
  InventoryPage Inventory;
  SpellBar Spells;
  StatsPage Stats;
  OnlineListPage Online;
  PartyPage Party;
  std::optional<uint32_t> OnlineListRequestedAt;

 private:
  ZO_KillCheckRef menu_;
};
