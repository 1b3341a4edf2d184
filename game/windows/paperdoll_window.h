#pragma once

// The paperdoll: a character's fifteen equipment slots on a figure of its gender, its name and
// seven lines about it. The player's own paperdoll also lets items be taken off, by double
// click, right click or by dragging them onto the inventory grid.

#include <array>
#include <cstdint>
#include <string>

#include "game/game_context.h"
#include "ui/window.h"

struct CharacterInfo;
class ZO_Button;
class ZO_PaperdollWindow;
class ZO_TextLabel;

class ZO_Paperdoll_Item : public ZO_Control {
 public:
  static constexpr int32_t kLayer = 8, kDraggedLayer = 9;

  ZO_Paperdoll_Item(ZO_PaperdollWindow& window, int32_t slot);

  bool HandleMouse(const MouseEvent& event) override;
  void Draw() override;

  // Shows the item type in the slot (the empty item, or a type past the table, shows none).
  void SetItem(int32_t type);
  bool Empty() const;
  // The slot's rectangle on the screen.
  bool InsideSlot(int32_t x, int32_t y) const;
  void CancelDrag();

  ZO_PaperdollWindow& Window;
  int32_t Slot;
  int32_t ItemType;
  int32_t SlotWidth = 1, SlotHeight = 1;
  bool Dragging = false;
  int32_t GrabX = 0, GrabY = 0;
  int32_t MouseX = 0, MouseY = 0;
  int32_t LastPress = -1000;

 private:
  void Centre();
  void Release(int32_t x, int32_t y);
};

class ZO_PaperdollWindow : public ZO_Window {
 public:
  static constexpr int32_t kTextLines = 8;
  static constexpr int32_t kHalfWidth = 380, kHalfHeight = 290;

  ZO_PaperdollWindow(GameContext& game, const CharacterInfo& info);
  ~ZO_PaperdollWindow() override;

  // The window shows the player's own character: its items can be taken off.
  bool ShowsMainChar() const;
  // A slot shows another item type (the empty item for none); slots outside 0..14 are ignored.
  void ShowSlot(int32_t slot, int32_t type);

  GameContext& Game;
  std::string CharacterName;
  uint8_t Gender = 1;
  std::array<ZO_TextLabel*, kTextLines> Lines{};
  std::array<ZO_Paperdoll_Item*, 15> Items{};
  ZO_Button* CloseButton = nullptr;
};

// The seven lines about the player's own character, from its own values.
std::array<std::string, 7> OwnCharacterTexts(const GameContext& game);
// Opens the player's own paperdoll from the client's data, unless a paperdoll is open.
void OpenOwnPaperdoll(GameContext& game);
// Replaces an open paperdoll with one of the character information.
void OpenPaperdoll(GameContext& game, const CharacterInfo& info);
