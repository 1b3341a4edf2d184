/*
 * Maps screen points to inventory grid cells and sends the requests to wear or remove items.
 * DropCell and CellInGrid are plain arithmetic; EquipItem takes the slot from the main character's
 * look, and both requests go through SendWear.
 */
#include "game/item_actions.h"

#include <cmath>

#include "game/game_context.h"
#include "protocol/item_requests.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "world/equipment_slots.h"
#include "world/inventory.h"
#include "world/world.h"

namespace {

// Rounds halves up by flooring offset/26 + 0.5: an offset of 13 gives cell 1 and -13 gives cell 0.
int32_t NearestCell(int32_t offset) {
  return static_cast<int32_t>(std::floor(static_cast<double>(offset) / kCellSize + 0.5));
}

void SendWear(GameContext& game, uint8_t kind, int32_t item_type, int32_t slot) {
  // A negative type or slot sends nothing, since the casts below would wrap it into a
  // valid-looking value.
  if (item_type < 0 || slot < 0) return;
  WearRequest request;
  request.Type = static_cast<uint16_t>(item_type);
  request.Slot = static_cast<uint8_t>(slot);
  if (auto payload = WearRequestPayload(request)) {
    game.Connection.SendMessage(kind, std::move(payload));
  }
}

}  // namespace

GridCell DropCell(int32_t x, int32_t y, int32_t width, int32_t height) {
  // The image's half-width and the grid's screen corner are taken off first: width 2 at x = 167
  // gives 167 - 26 - 115 = 26, which is cell 1.
  return {NearestCell(x - kCellSize / 2 * width - (kInventoryPageX + kGridLeft)),
          NearestCell(y - kCellSize / 2 * height - (kInventoryPageY + kGridTop))};
}

bool CellInGrid(const GridCell& cell, int32_t width, int32_t height) {
  // The upper bound leaves room for the footprint: the column may reach at most kInventoryColumns
  // - width.
  return cell.Col >= 0 && cell.Col <= kInventoryColumns - width && cell.Row >= 0 &&
         cell.Row <= kInventoryRows - height;
}

void EquipItem(GameContext& game, int32_t item_type) {
  const ZO_PC* main = game.State.MainChar;
  if (main == nullptr) return;
  SendWear(game, client_kind::kEquip, item_type, EquipSlotFor(item_type, main->Look));
}

void UnequipItem(GameContext& game, int32_t item_type, int32_t slot) {
  SendWear(game, client_kind::kUnequip, item_type, slot);
}
