#pragma once

// The barber: the hair style, hair colour and skin to buy, stepped through by pressing their
// rows and the preview, the price and a button to close. Buying asks first and sends the
// choice; the new look arrives from the server. Modal while it is open.

#include <array>
#include <cstdint>

#include "game/game_context.h"
#include "protocol/barber_messages.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "world/character_look.h"

class ZO_Button;
class ZO_Label;
class ZO_PlayerLabel;
class ZO_TextLabel;

extern const std::array<const char*, kBarberColours> HairColourNames;

class ZO_BarberWindow : public ZO_Window {
 public:
  static constexpr int32_t kLayer = 9;

  explicit ZO_BarberWindow(GameContext& game);
  ~ZO_BarberWindow() override;

  bool HandleMouse(const MouseEvent& event) override;
  void HandleMessage(ServerMessage& message, uint8_t kind) override;
  // The price line follows the player's look, which the server may change at any time.
  void Update() override;

  // The player's current hair and skin, and the price of the choice against it.
  HairChoice Current() const;
  HairChoice Choice() const { return {StyleChoice, ColourChoice, SkinChoice}; }
  uint64_t Price() const;
  void RefreshBarber();
  void Buy();

  GameContext& Game;
  std::array<ZO_TextLabel*, 6> Labels{};
  std::array<ZO_Label*, 3> Icons{};
  ZO_Button* CloseButton = nullptr;
  ZO_PlayerLabel* PreviewLabel = nullptr;
  VPlayerInformation Preview;
  int32_t StyleChoice = 0;
  int32_t ColourChoice = 0;
  int32_t SkinChoice = 0;
  uint64_t ShownPrice = 0;

 private:
  ZO_ModalScope scope_;
};

// The barber's answer to talking: the window opens unless one is open already.
void OpenBarber(GameContext& game);
