/*
 * Shows a chest's stacks in kChestRows trade-item rows, which stay hidden until SetItems fills
 * them. A right press on a row sends a transfer request for that row, and the server's new
 * contents come back through ShowChest. While the window lives it counts as an interaction window.
 * Its destructor restores the focus saved at opening and tells the server the chest is closed. The
 * destructor runs on the close button, on a lost connection or on the server's close message for
 * this container.
 */
#include "game/windows/chest_window.h"

#include <algorithm>

#include "game/windows/feature_windows.h"
#include "game/windows/list_rows.h"
#include "game/windows/trade_item.h"
#include "library/frame_buffer.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/button.h"

namespace {

constexpr uint16_t kSheetGroup = 2, kSheetPicture = 52;
constexpr int32_t kMadeX = 178, kMadeY = 95;
constexpr int32_t kRowX = 20, kRowTop = 20, kRowHeight = 38;
constexpr int32_t kRowsRight = 245, kRowsBottom = 210;
constexpr int32_t kCloseX = 92, kCloseY = 227;

}  // namespace

ZO_ContainerWindow::ZO_ContainerWindow(GameContext& game, uint16_t container)
    : ZO_Window(ArchivePicture(kSheetGroup, kSheetPicture), kMadeX, kMadeY),
      Game(game),
      ContainerID(container),
      saved_focus_(Toolkit().FocusedControl) {
  // Paired with the decrement in the destructor.
  ++Toolkit().InteractionWindowCount;
  SetLayer(kLayer);
  Draggable = true;
  Bounded = true;
  Center();
  for (int32_t i = 0; i < kChestRows; ++i) {
    auto* row = new ZO_TradeItem(game, X() + kRowX, Y() + kRowTop + kRowHeight * i, 0, 0);
    row->SetParent(this);
    row->SetLayer(kLayer);
    row->Visible = false;
    Rows[static_cast<size_t>(i)] = row;
  }
  CloseButton = MakeStripButton(kStripCancelRow, X() + kCloseX, Y() + kCloseY,
                                [this](ZO_Button*) { delete this; });
  CloseButton->SetParent(this);
  CloseButton->SetLayer(kLayer);
  RequestRedraw();
}

ZO_ContainerWindow::~ZO_ContainerWindow() {
  if (ZO_Control* focus = saved_focus_.Get()) focus->SetFocus();
  // The server lets the player go from the chest however the window closes.
  Game.Connection.SendMessage(client_kind::kChestClosed, ContainerIdPayload(ContainerID));
  delete CloseButton;
  for (ZO_TradeItem* row : Rows) delete row;
  --Toolkit().InteractionWindowCount;
  RequestRedraw();
}

void ZO_ContainerWindow::SetItems(const std::vector<StoredStack>& stacks) {
  // All rows are hidden first, so rows beyond a shorter list drop their old stacks. For example,
  // three stacks after five hide rows 3 and 4.
  for (ZO_TradeItem* row : Rows) row->Visible = false;
  const size_t shown = std::min(stacks.size(), Rows.size());
  for (size_t i = 0; i < shown; ++i) {
    Rows[i]->SetItem(stacks[i].Type, stacks[i].Amount);
    Rows[i]->Visible = true;
  }
  RequestRedraw();
}

bool ZO_ContainerWindow::HandleMouse(const MouseEvent& event) {
  ZO_Window::HandleMouse(event);
  const std::optional<int32_t> row =
      RightPressedRow(*this, event, {kRowX, kRowTop, kRowsRight, kRowsBottom}, kRowHeight, 0);
  // A press outside the rows, or past the last row, sends nothing.
  if (!row || *row >= kChestRows) return false;
  ChestTransfer take;
  take.Container = ContainerID;
  take.Row = static_cast<uint8_t>(*row);
  if (auto payload = ChestTransferPayload(take)) {
    Game.Connection.SendMessage(client_kind::kChestTransfer, std::move(payload));
  }
  return false;
}

void ZO_ContainerWindow::HandleMessage(ServerMessage& message, uint8_t kind) {
  if (kind == kLostConnectionKind) {
    delete this;
    return;
  }
  if (kind != server_kind::kChestClosed) return;
  // The one chest window reads this kind; the dispatcher leaves it alone.
  const std::optional<uint16_t> container = ReadContainerId(*message.Payload);
  // A close message for another container leaves this window open.
  if (container && *container == ContainerID) delete this;
}

void ShowChest(GameContext& game, const ChestContents& contents) {
  if (game.Windows == nullptr) return;
  ZO_ContainerWindow* window = game.Windows->Chest();
  if (window == nullptr) {
    window = new ZO_ContainerWindow(game, contents.Container);
    game.Windows->SetChest(window);
  }
  window->SetItems(contents.Stacks);
  // A reused window takes the new container id after its rows are filled.
  window->ContainerID = contents.Container;
}
