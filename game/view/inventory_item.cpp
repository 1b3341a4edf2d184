/*
 * Shows one inventory stack as a draggable picture on the inventory page, with three helpers: a
 * name tip, a cell highlight and an info box. Follow copies a stack's amount, cell and size, then
 * places the picture in its cell, or hides it when it has none. A left press starts a drag and
 * sets the inventory's shared drag marker; while the marker names another stack, this stack
 * ignores the mouse. On release the marker is cleared and the page decides where the stack goes. A
 * right press opens the info box, and releasing the right button closes it; a quick second left
 * press uses and equips the item.
 */
#include "game/view/inventory_item.h"

#include <array>
#include <string>
#include <vector>

#include "data/item_classes.h"
#include "data/item_effects.h"
#include "data/item_table.h"
#include "game/item_actions.h"
#include "game/view/inventory_page.h"
#include "library/frame_buffer.h"
#include "protocol/item_requests.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "ui/labels.h"
#include "ui/tip_box.h"
#include "world/inventory.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

constexpr uint8_t kDraggedTranslucency = 70;
constexpr int32_t kSoundGrab = 20;
constexpr int32_t kTipX = 12, kTipY = -2, kInfoLineStep = 14;
constexpr int32_t kRightButton = 2;

}  // namespace

void ZO_Inventory_ItemName::Draw() {
  // The name tip shows only while the stack is hovered, not dragged, and no info box is open.
  if (!Item.Visible || !Item.AncestorsVisible() || !Item.Hovered || Item.Dragging) return;
  if (Item.Info != nullptr) return;
  const std::array<std::string, 1> lines = {Item.NameText()};
  DrawTipBox(Item.MouseX + kTipX, Item.MouseY + kTipY, lines, kInfoLineStep);
}

void ZO_Inventory_ItemHighlighting::Draw() {
  if (!Item.Visible || !Item.AncestorsVisible()) return;
  GridCell from{Item.Col, Item.Row};
  // While dragging, the cells under the held centre are highlighted, and nothing is drawn off the
  // grid. Otherwise the stack's own cells are highlighted, and only when it is hovered and placed.
  if (Item.Dragging) {
    // The image is held at its centre.
    from = DropCell(Item.MouseX, Item.MouseY, Item.SlotWidth, Item.SlotHeight);
    if (!CellInGrid(from, Item.SlotWidth, Item.SlotHeight)) return;
  } else if (!Item.Hovered || Item.Col < 0) {
    return;
  }
  const int32_t left = static_cast<int32_t>(Item.Page.PageX()) + kGridLeft;
  const int32_t top = static_cast<int32_t>(Item.Page.PageY()) + kGridTop;
  TSprite& cell = Item.Page.HighlightCell();
  // Draws one highlight for each cell the stack covers. For example, a 2 by 3 stack at column 1,
  // row 0 lights columns 1 and 2 of rows 0 to 2, six cells.
  for (int32_t r = from.Row; r < from.Row + Item.SlotHeight; ++r) {
    for (int32_t c = from.Col; c < from.Col + Item.SlotWidth; ++c) {
      cell.Draw(left + kCellSize * c, top + kCellSize * r);
    }
  }
}

void ZO_Inventory_InfoBox::Draw() {
  if (!Item.Visible || !Item.AncestorsVisible()) return;
  // The box shows the name; when the item has effect texts, it adds a blank line, "Effects:" and
  // each effect line.
  std::vector<std::string> lines = {std::string(ItemOrNone(Item.ItemType).Name)};
  auto effects = ItemEffects(Item.ItemType);
  if (effects) {
    auto texts = EffectLines(*effects, true);
    if (texts && texts->NodeCount > 0) {
      lines.emplace_back();
      lines.emplace_back("Effects:");
      for (auto* node = texts->First; node != nullptr; node = node->Next) {
        lines.push_back(*node->Data);
      }
    }
  }
  const ZO_Toolkit& toolkit = Toolkit();
  // Placed at the toolkit's current mouse position, not at the position stored in the item.
  DrawTipBox(toolkit.MouseX() + kTipX, toolkit.MouseY() + kTipY, lines, kInfoLineStep);
}

ZO_Inventory_Item::ZO_Inventory_Item(InventoryPage& page, const ZO_InventoryStack& stack)
    : Page(page), ItemType(stack.ItemType) {
  if (page.Game.Pictures != nullptr) {
    // Uses picture variant 1 of the item, where the hotkey slots use variant 0.
    SetLook(BorrowedPicture(page.Game.Pictures->ItemPictures(ItemType, 1)));
  }
  if (page.Page != nullptr) SetParent(page.Page);
  SetLayer(kLayer);
  Highlight = new ZO_Inventory_ItemHighlighting(*this);
  Highlight->SetParent(this);
  Highlight->SetLayer(kHighlightLayer);
  Name = new ZO_Inventory_ItemName(*this);
  Name->SetParent(this);
  Name->SetLayer(kTipLayer);
  // Placement comes last, after the children exist, so the first redraw finds them.
  Follow(stack);
}

ZO_Inventory_Item::~ZO_Inventory_Item() {
  // Ending a drag first means a deleted stack cannot leave its drag marker behind and block the
  // other stacks.
  CancelDrag();
  // Children are only let go by their parent; these point back at the stack.
  delete Info;
  delete Name;
  delete Highlight;
}

void ZO_Inventory_Item::CancelDrag() {
  if (!Dragging) return;
  Dragging = false;
  ItemDragMarker& marker = Page.Game.State.Inventory.DragMarker;
  // The marker is cleared only while it still names this stack.
  if (marker.Is(ItemDragMarker::kInventoryStack, ItemType)) marker = {};
  RequestRedraw();
}

void ZO_Inventory_Item::Follow(const ZO_InventoryStack& stack) {
  // A redraw is asked for only when the amount or the cell changes; the size is copied without
  // that check.
  if (stack.Amount != Amount || stack.Col != Col || stack.Row != Row) RequestRedraw();
  Amount = stack.Amount;
  Col = stack.Col;
  Row = stack.Row;
  SlotWidth = stack.SlotWidth;
  SlotHeight = stack.SlotHeight;
  PlaceInCell();
}

void ZO_Inventory_Item::PlaceInCell() {
  // A stack without a place is kept out of sight.
  if (Col < 0) {
    Sprite->Visible = false;
    return;
  }
  Sprite->Visible = true;
  // For example, column 2, row 1 is placed at PageX + kGridLeft + 2 × kCellSize, PageY + kGridTop
  // + kCellSize.
  MoveTo(Page.PageX() + kGridLeft + kCellSize * Col, Page.PageY() + kGridTop + kCellSize * Row);
}

std::string ZO_Inventory_Item::NameText() const {
  std::string text(ItemOrNone(ItemType).Name);
  // Every amount but 1 gets a suffix, 0 included. For example, 5 gives "Name x 5".
  if (Amount != 1) text += " x " + std::to_string(Amount);
  return text;
}

int32_t ZO_Inventory_Item::ImageWidth() const {
  return kCellSize * SlotWidth;
}

int32_t ZO_Inventory_Item::ImageHeight() const {
  return kCellSize * SlotHeight;
}

bool ZO_Inventory_Item::InsideImage(int32_t x, int32_t y) const {
  if (Col < 0) return false;
  const double left = X(), top = Y();
  // The bounds are half-open, so a point exactly on the right or bottom edge is outside.
  return x >= left && x < left + ImageWidth() && y >= top && y < top + ImageHeight();
}

bool ZO_Inventory_Item::HandleMouse(const MouseEvent& event) {
  if (!IsActive()) return false;
  const ItemDragMarker& marker = Page.Game.State.Inventory.DragMarker;
  // While another stack is being dragged, every mouse event is passed on untouched.
  if (marker.Active() && !marker.Is(ItemDragMarker::kInventoryStack, ItemType)) return false;
  switch (event.Kind) {
    case kMouseMove: {
      MouseX = event.X;
      MouseY = event.Y;
      if (Dragging) {
        RequestRedraw();
      } else {
        const bool over = InsideImage(event.X, event.Y);
        // Redraws on every move over the picture, so the tip follows the mouse, and once more on
        // leaving it.
        if (over != Hovered || over) RequestRedraw();
        Hovered = over;
      }
      return false;
    }
    case kMouseDown:
      if (!InsideImage(event.X, event.Y)) return false;
      Press(event);
      return true;
    case kMouseUp:
      // The info box opened by a right press lives only until the right button is released.
      if (event.Button == kRightButton && Info != nullptr) {
        delete Info;
        Info = nullptr;
        RequestRedraw();
        return true;
      }
      if (event.Button != kRightButton && Dragging) {
        Release(event);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void ZO_Inventory_Item::Press(const MouseEvent& event) {
  MouseX = event.X;
  MouseY = event.Y;
  if (event.Button == kRightButton) {
    if (Info == nullptr) {
      Info = new ZO_Inventory_InfoBox(*this);
      Info->SetParent(this);
      Info->SetLayer(kTipLayer);
    }
    RequestRedraw();
    return;
  }
  GameContext& game = Page.Game;
  const int32_t frame = Toolkit().Frame();
  // A second press within kDoubleClickPasses frames sends a use request for a usable item and
  // calls EquipItem for every class. The press then goes on to start a drag as usual.
  if (frame - LastPress < kDoubleClickPasses) {
    if (ItemOrNone(ItemType).Class == kClassUsable) {
      if (auto payload = UseItemRequestPayload(static_cast<uint16_t>(ItemType))) {
        game.Connection.SendMessage(client_kind::kUseItem, std::move(payload));
      }
    }
    EquipItem(game, ItemType);
  }
  LastPress = frame;
  if (Dragging) return;
  // The picture is held at its centre, which is the point DropCell works from.
  GrabX = ImageWidth() / 2;
  GrabY = ImageHeight() / 2;
  Dragging = true;
  Hovered = false;
  // From here on, every other stack ignores the mouse until the marker is cleared.
  game.State.Inventory.DragMarker = {ItemDragMarker::kInventoryStack, ItemType};
  game.Interface.PlaySound(kSoundGrab);
  SetLayer(kDraggedLayer);
  Highlight->SetLayer(kHighlightLayer);
  RequestRedraw();
}

void ZO_Inventory_Item::Release(const MouseEvent& event) {
  RequestRedraw();
  Dragging = false;
  Hovered = false;
  // The marker is cleared before the page handles the drop, so the page never sees a drag still
  // under way.
  Page.Game.State.Inventory.DragMarker = {};
  SetLayer(kLayer);
  Highlight->SetLayer(kHighlightLayer);
  Page.Release(*this, event.X, event.Y);
}

void ZO_Inventory_Item::Draw() {
  if (!Visible || !AncestorsVisible() || Col < 0) return;
  if (!Dragging) {
    DrawSprite(*this);
    return;
  }
  // While dragged, the picture is drawn translucent at the dragged position instead of in its
  // cell.
  DrawSpriteAt(*this, DraggedLeft(), DraggedTop(), kDraggedTranslucency);
}
