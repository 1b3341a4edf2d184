#pragma once

#include "game/game_context.h"
#include "game/screens/screens.h"

// The start screens with the game screen's visibility set by the test, for the kinds that wait
// for the game screen.
class GameVisibleFlow : public ScreenFlow {
 public:
  explicit GameVisibleFlow(StartScreens& screens) : Screens(screens) {}
  void ShowStartScreen() override { Screens.ShowStartScreen(); }
  StartScreenActions HelloActions() override { return Screens.HelloActions(); }
  void OnLoginRefused(uint32_t code) override { Screens.OnLoginRefused(code); }
  bool OnLoginAccepted(TBitStream& payload) override { return Screens.OnLoginAccepted(payload); }
  bool GameScreenVisible() const override { return Visible; }

  StartScreens& Screens;
  bool Visible = false;
};
