#pragma once

// One stack of the inventory grid as the player sees and handles it: its icon in its cells,
// its name while the mouse is over it, its description while the right button is held, the
// highlight of the cells it covers or would cover, dragging, double clicks to use or wear it.

#include <cstdint>

#include <string>
#include "ui/control.h"

class InventoryPage;
class ZO_Inventory_Item;
struct ZO_InventoryStack;

// The name (and amount) beside the mouse while it is over the stack.
class ZO_Inventory_ItemName : public ZO_Control {
 public:
  explicit ZO_Inventory_ItemName(ZO_Inventory_Item& item) : Item(item) {}
  void Draw() override;
  ZO_Inventory_Item& Item;
};

// The cells the stack covers while the mouse is over it, or those it would take while dragged.
class ZO_Inventory_ItemHighlighting : public ZO_Control {
 public:
  explicit ZO_Inventory_ItemHighlighting(ZO_Inventory_Item& item) : Item(item) {}
  void Draw() override;
  ZO_Inventory_Item& Item;
};

// The description shown while the right button is held: the name and the item's effects.
class ZO_Inventory_InfoBox : public ZO_Control {
 public:
  explicit ZO_Inventory_InfoBox(ZO_Inventory_Item& item) : Item(item) {}
  void Draw() override;
  ZO_Inventory_Item& Item;
};

class ZO_Inventory_Item : public ZO_Control {
 public:
  static constexpr int32_t kLayer = 7, kDraggedLayer = 9, kHighlightLayer = 5, kTipLayer = 10;
  // Presses closer together than this many passes make a double click.
  static constexpr int32_t kDoubleClickPasses = 15;

  ZO_Inventory_Item(InventoryPage& page, const ZO_InventoryStack& stack);
  ~ZO_Inventory_Item() override;

  bool HandleMouse(const MouseEvent& event) override;
  void Draw() override;

  // Takes the stack's place and amount.
  void Follow(const ZO_InventoryStack& stack);
  // The name, and " x " and the amount unless it is 1.
  std::string NameText() const;
  // Where the image's corner is while it is dragged.
  int32_t DraggedLeft() const { return MouseX - GrabX; }
  int32_t DraggedTop() const { return MouseY - GrabY; }
  int32_t ImageWidth() const;
  int32_t ImageHeight() const;
  bool InsideImage(int32_t x, int32_t y) const;
  // Ends a drag without dropping (the stack went away or the game was left).
  void CancelDrag();

  InventoryPage& Page;
  int32_t Col = -1, Row = -1;
  int32_t ItemType = 0;
  uint32_t Amount = 0;
  int32_t LastPress = -1000;
  bool Hovered = false;
  int32_t MouseX = 0, MouseY = 0;
  int32_t SlotWidth = 1, SlotHeight = 1;
  bool Dragging = false;
  int32_t GrabX = 0, GrabY = 0;
  ZO_Inventory_ItemName* Name = nullptr;
  ZO_Inventory_ItemHighlighting* Highlight = nullptr;
  ZO_Inventory_InfoBox* Info = nullptr;

 private:
  void PlaceInCell();
  void Press(const MouseEvent& event);
  void Release(const MouseEvent& event);
};
