#pragma once

// The menu over another player, opened by a right click on it: character information, party,
// trade, whisper, friend and ignore lists, and the three reputation buttons. At most one is
// open; it closes after any choice, when its player dies or leaves, and a second after the
// player moved away from under it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/game_context.h"
#include "ui/control.h"

class ChatInput;
class ZO_Button;
class ZO_PC;

class ZO_PlayerMenu : public ZO_Control {
 public:
  static constexpr int32_t kEntries = 8;
  static constexpr int32_t kSmallButtons = 3;
  static constexpr int32_t kShiftX = 33;
  static constexpr uint64_t kMovedCloseMs = 1000;

  ZO_PlayerMenu(GameContext& game, ChatInput& chat, const ZO_PC& target);
  ~ZO_PlayerMenu() override;

  void Update() override;
  void Draw() override {}

  // Whether the target still exists in the world.
  bool TargetAlive() const;
  void Choose(int32_t entry);

  GameContext& Game;
  ChatInput& Chat;
  const ZO_PC* Target;
  std::string TargetName;
  int32_t OriginX = 0, OriginY = 0;
  std::optional<uint64_t> MovedAt;
  std::array<ZO_Button*, kEntries> Entries{};
  std::array<ZO_Button*, kSmallButtons> SmallButtons{};
};

// Yes-or-no prompts for rating another player's reputation: 2 raise, 1 neutral, 0 lower.
void AskReputation(GameContext& game, const std::string& name, int32_t rating);
