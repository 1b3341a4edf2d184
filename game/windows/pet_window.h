#pragma once

// The pet window: the player's pets, five rows at a time (a scroll bar from six on). A press on
// a row asks whether to summon that pet, or to dismiss the one that is out, and sends the
// answer. The server may also ask for a pet's new name: an input box that stays open until the
// server approves a name.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/game_context.h"
#include "protocol/pet_messages.h"
#include "ui/window.h"

class ZO_Button;
class ZO_Label;
class ZO_ScrollBar;
class ZO_TextLabel;

// One row: the pet's picture on a slot background, its name, level and percentage.
class ZO_PetItem : public ZO_Control {
 public:
  ZO_PetItem(const GameContext& game, double x, double y);
  ~ZO_PetItem() override;

  // None hides the row's parts.
  void SetPet(const PetInfo* pet);

  const PetInfo* Pet = nullptr;
  ZO_Label* Picture = nullptr;
  ZO_TextLabel* NameLabel = nullptr;
  ZO_TextLabel* LevelLabel = nullptr;
  ZO_TextLabel* PercentLabel = nullptr;

 private:
  const GameContext& game_;
  ZO_Picture slot_;
};

class ZO_PetWindow : public ZO_Window {
 public:
  static constexpr int32_t kLayer = 9;
  static constexpr int32_t kRows = 5;

  ZO_PetWindow(GameContext& game, std::vector<PetInfo> pets);
  ~ZO_PetWindow() override;

  bool HandleMouse(const MouseEvent& event) override;
  void HandleMessage(ServerMessage& message, uint8_t kind) override;

  void RefreshPets();
  // The pet a press at screen (x, y) falls on, if any.
  std::optional<size_t> PetAt(int32_t x, int32_t y) const;
  // Asks to summon the pet, or to dismiss it when it is out.
  void AskAbout(const PetInfo& pet);

  GameContext& Game;
  std::vector<PetInfo> Pets;
  std::array<ZO_PetItem*, kRows> Items{};
  int32_t First = 0;
  ZO_ScrollBar* ScrollBar = nullptr;
  ZO_Button* OkButton = nullptr;

 private:
  ZO_KillCheckRef saved_focus_;
};

// A pet list arrived: the window opens unless one is open already (then the list is dropped).
void OpenPetWindow(GameContext& game, std::vector<PetInfo> pets);
// The server asks for a pet's new name.
void AskPetName(GameContext& game);
