#pragma once

// The detailed experience figures: eight captioned numbers the server sends when asked. A new
// set replaces the open window in place, so it stays where the player dragged it.

#include <array>
#include <cstdint>
#include <vector>

#include "game/game_context.h"
#include "protocol/character_services.h"
#include "ui/window.h"

class ZO_TextLabel;

class ZO_DetailExpWindow : public ZO_Window {
 public:
  static constexpr int32_t kLayer = 9;

  ZO_DetailExpWindow(GameContext& game, const ExperienceDetails& details);
  // Deletes its labels and button with it.
  ~ZO_DetailExpWindow() override;

  GameContext& Game;
  std::array<ZO_TextLabel*, kExperienceFigures> Values{};

 private:
  std::vector<ZO_Control*> owned_;
};

// Opens the window with the figures, or replaces the open one where it stands.
void ShowExperienceDetails(GameContext& game, const ExperienceDetails& details);
