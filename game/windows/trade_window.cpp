/*
 * Shows a trade as two scrolled columns of ZO_TradeItem rows, the partner's on the left and the
 * player's own on the right. Buttons and right clicks only send TradeAction messages; what is
 * shown changes when HandleMessage reads a trade update. Offer updates rebuild both columns
 * through SetOffers, agreement updates switch one state label, and abort, done or a lost
 * connection delete the window. Both scroll bars and SetOffers end in Layout, which shows
 * kRowsShown rows from each bar's value. Several paths end in delete this, so no member may be
 * touched after them.
 */
#include "game/windows/trade_window.h"

#include <algorithm>

#include "game/windows/feature_windows.h"
#include "game/windows/list_rows.h"
#include "game/windows/trade_item.h"
#include "library/frame_buffer.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/scroll_bar.h"

namespace {

constexpr int32_t kAgreeX = 356, kCancelX = 449, kButtonsY = 252;
constexpr int32_t kPartnerX = 20, kOwnX = 286, kItemsY = 50, kItemHeight = 38;
constexpr int32_t kPartnerNameX = 18, kOwnNameX = 286, kPartnerStateX = 196, kOwnStateX = 462;
constexpr int32_t kLabelsY = 16;
constexpr int32_t kPartnerScrollX = 252, kOwnScrollX = 518, kScrollY = 42, kScrollLength = 186;
constexpr int32_t kOwnRight = 500, kItemsBottom = 240;
constexpr uint8_t kLabelTranslucency = 50;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kOffersSound = 4, kAbortSound = 3, kAgreedSound = 17;

// Each row is deleted and the vector emptied, so it can be refilled from scratch.
void ClearItems(std::vector<ZO_TradeItem*>& items) {
  for (ZO_TradeItem* item : items) delete item;
  items.clear();
}

}  // namespace

void SendTradeAction(GameContext& game, const TradeAction& action) {
  // When no payload can be built, nothing is sent.
  if (auto payload = TradeActionPayload(action)) {
    game.Connection.SendMessage(client_kind::kTradeAction, std::move(payload));
  }
}

ZO_TradeWindow::ZO_TradeWindow(GameContext& game, const std::string& partner,
                               const std::string& own)
    : ZO_Window(ArchivePicture(2, 51), 0, 0), Game(game) {
  // The window and every part are put on kLayer.
  SetLayer(kLayer);
  Draggable = true;
  Bounded = true;
  Center();
  auto child = [this](ZO_Control* control) {
    control->SetParent(this);
    control->SetLayer(kLayer);
  };
  AgreeButton = MakeStripButton(kStripOkRow, X() + kAgreeX, Y() + kButtonsY, [this](ZO_Button*) {
    // Agree carries no item and no amount; the state labels change only when the server's
    // agreement update arrives.
    SendTradeAction(Game, {trade_action::kAgree, 0, 0});
  });
  child(AgreeButton);
  CancelButton = MakeStripButton(kStripCancelRow, X() + kCancelX, Y() + kButtonsY,
                                 [this](ZO_Button*) { Cancel(); });
  child(CancelButton);
  PartnerName =
      new ZO_TextLabel(X() + kPartnerNameX, Y() + kLabelsY, 0, partner, kWhite, kLabelTranslucency);
  OwnName = new ZO_TextLabel(X() + kOwnNameX, Y() + kLabelsY, 0, own, kWhite, kLabelTranslucency);
  PartnerState = new ZO_TextLabel(X() + kPartnerStateX, Y() + kLabelsY, 0, "Trading", kWhite,
                                  kLabelTranslucency);
  OwnState =
      new ZO_TextLabel(X() + kOwnStateX, Y() + kLabelsY, 0, "Trading", kWhite, kLabelTranslucency);
  for (ZO_Control* label : {PartnerName, OwnName, PartnerState, OwnState}) child(label);
  // Moving either bar calls Layout, which re-places both columns.
  PartnerScroll = new ZO_ScrollBar(X() + kPartnerScrollX, Y() + kScrollY, kScrollLength, true, 0, 0,
                                   false, [this](ZO_ScrollBar*) { Layout(); });
  OwnScroll = new ZO_ScrollBar(X() + kOwnScrollX, Y() + kScrollY, kScrollLength, true, 0, 0, false,
                               [this](ZO_ScrollBar*) { Layout(); });
  child(PartnerScroll);
  child(OwnScroll);
  RequestRedraw();
}

ZO_TradeWindow::~ZO_TradeWindow() {
  ClearItems(PartnerItems);
  ClearItems(OwnItems);
  // The list is typed explicitly because it mixes button, label and scroll bar pointers.
  for (ZO_Control* control :
       std::initializer_list<ZO_Control*>{AgreeButton, CancelButton, PartnerName, OwnName,
                                          PartnerState, OwnState, PartnerScroll, OwnScroll}) {
    delete control;
  }
  RequestRedraw();
}

void ZO_TradeWindow::Cancel() {
  SendTradeAction(Game, {trade_action::kAbort, 0, 0});
  // Nothing may follow the delete.
  delete this;
}

void ZO_TradeWindow::SetOffers(const std::vector<StoredStack>& partner,
                               const std::vector<StoredStack>& own) {
  // Fill rebuilds one column: old rows are deleted and one new row per stack is placed kItemHeight
  // apart.
  auto fill = [this](std::vector<ZO_TradeItem*>& items, const std::vector<StoredStack>& stacks,
                     int32_t left, ZO_ScrollBar* scroll) {
    ClearItems(items);
    for (size_t i = 0; i < stacks.size(); ++i) {
      auto* item = new ZO_TradeItem(Game, X() + left, Y() + kItemsY + kItemHeight * i,
                                    stacks[i].Type, stacks[i].Amount);
      item->SetParent(this);
      item->SetLayer(kLayer);
      items.push_back(item);
    }
    // The maximum is the number of stacks beyond kRowsShown: 8 stacks give 3, and up to 5 give 0.
    // The bar then returns to the top.
    scroll->Maximum = std::max(static_cast<int32_t>(stacks.size()) - kRowsShown, 0);
    scroll->SetValue(0);
  };
  fill(PartnerItems, partner, kPartnerX, PartnerScroll);
  fill(OwnItems, own, kOwnX, OwnScroll);
  Layout();
}

void ZO_TradeWindow::Layout() {
  auto place = [this](std::vector<ZO_TradeItem*>& items, int32_t left, const ZO_ScrollBar* scroll) {
    // Rows from Value to Value + kRowsShown - 1 are shown and moved up: with value 2, rows 2..6
    // fill slots 0..4 and row 2 sits at kItemsY.
    const int32_t first = scroll->Value;
    for (int32_t i = 0; i < static_cast<int32_t>(items.size()); ++i) {
      ZO_TradeItem* item = items[static_cast<size_t>(i)];
      // Hidden rows keep their old position; only visible ones are placed.
      item->Visible = i >= first && i < first + kRowsShown;
      if (item->Visible) item->Place(X() + left, Y() + kItemsY + kItemHeight * (i - first));
    }
  };
  place(PartnerItems, kPartnerX, PartnerScroll);
  place(OwnItems, kOwnX, OwnScroll);
  RequestRedraw();
}

void ZO_TradeWindow::SetAgreement(bool own_side, bool trading) {
  ZO_TextLabel* label = own_side ? OwnState : PartnerState;
  label->Text = trading ? "Trading" : "Agreed";
  // The sound plays only when a side becomes Agreed.
  if (!trading) Game.Interface.PlaySound(kAgreedSound);
  RequestRedraw();
}

bool ZO_TradeWindow::HandleMouse(const MouseEvent& event) {
  ZO_Window::HandleMouse(event);
  // Only right presses inside the own column's rectangle count; RightPressedRow maps them to a row
  // using kItemHeight and the own scroll value.
  const std::optional<int32_t> pressed = RightPressedRow(
      *this, event, {kOwnX, kItemsY, kOwnRight, kItemsBottom}, kItemHeight, OwnScroll->Value);
  // A press below the last own stack gives an index past the end and is ignored.
  if (!pressed || static_cast<size_t>(*pressed) >= OwnItems.size()) return false;
  const size_t index = static_cast<size_t>(*pressed);
  // The removal names the item type, narrowed to 16 bits, not the row, and amount 0.
  SendTradeAction(Game,
                  {trade_action::kRemove, static_cast<uint16_t>(OwnItems[index]->ItemType), 0});
  return false;
}

void ZO_TradeWindow::HandleMessage(ServerMessage& message, uint8_t kind) {
  if (kind == kLostConnectionKind) {
    // A lost connection closes the window without sending an abort.
    delete this;
    return;
  }
  if (kind != server_kind::kTradeUpdate) return;
  // An update that cannot be read is ignored.
  const std::optional<TradeUpdate> update = ReadTradeUpdate(*message.Payload);
  if (!update) return;
  switch (update->Code) {
    case trade_update::kAborted:
      Game.Interface.PlaySound(kAbortSound);
      ShowInformation("[Warning] The trade has been aborted");
      delete this;
      return;
    case trade_update::kDone:
      // The window is deleted before the notice is shown.
      delete this;
      ShowNotice("The trade has been successful.", "Trade successful");
      return;
    case trade_update::kOffers:
      Game.Interface.PlaySound(kOffersSound);
      SetOffers(update->Partner, update->Own);
      return;
    case trade_update::kAgreement:
      SetAgreement(update->OwnSide, update->Trading);
      return;
    default:
      return;
  }
}
