#pragma once

// The HUD's online list page: seven rows of the list the server last sent (name, info, guild
// tag, standing and an icon), a scroll bar, the count and a button that cycles the four views.

#include <array>
#include <cstdint>

#include "game/game_context.h"
#include "ui/control.h"

class ZO_Button;
class ZO_Label;
class ZO_ScrollBar;
class ZO_TextLabel;
struct ZO_OnlineListPlayer;

class ZO_OLPlayerControl : public ZO_Control {
 public:
  ZO_OLPlayerControl(const GameContext& game, double x, double y);
  void Draw() override;

  const ZO_OnlineListPlayer* Player = nullptr;

 private:
  const GameContext& game_;
};

class OnlineListPage {
 public:
  static constexpr int32_t kRows = 7;

  explicit OnlineListPage(GameContext& game) : Game(game) {}
  OnlineListPage(const OnlineListPage&) = delete;
  OnlineListPage& operator=(const OnlineListPage&) = delete;

  void Build(ZO_Label* page);
  // A new list arrived (or the list was dropped): view 0 from the top.
  void ListChanged();
  void SelectView(int32_t view);
  // Fills the rows from the current view at the scroll position.
  void Refresh();

  GameContext& Game;
  std::array<ZO_OLPlayerControl*, kRows> Rows{};
  ZO_TextLabel* CountLabel = nullptr;
  ZO_ScrollBar* Scroll = nullptr;
  ZO_Button* ViewButton = nullptr;
};
