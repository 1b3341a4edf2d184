// The trade window in the client: the request prompt, the window the server opens, both
// offers as the server sends them, agreements, removing an own stack, offering one from the
// inventory, and the ways a trade ends (MORVANE_UPDATE_GOLDEN=1 rewrites the picture).

#include <gtest/gtest.h>

#include "game/item_actions.h"
#include "game/view/hud.h"
#include "game/windows/feature_windows.h"
#include "game/windows/trade_item.h"
#include "game/windows/trade_window.h"
#include "library/frame_buffer.h"
#include "protocol/trade_messages.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/scroll_bar.h"

namespace {

// Item type codes as this test sends them in stacks and offers; 0 is the gold stack.
constexpr uint16_t kGold = 0, kPotion = 20, kWoodenSword = 31, kOre = 12;

class TradeWindowTest : public InWorldTest {
 protected:
  void BeforeEntering() override {
    welcome.Name = "Mira";
    // Each stack's first two values are its type and amount; the drag test takes 3 of the 5 ore.
    welcome.Items = {{kGold, 100, 1}, {kOre, 5, 3}};
  }
  ZO_TradeWindow* Window() { return client->View->Windows.Trade(); }
  // Bram's request with code 1 opens the trade window at once, unlike code 0, which asks through a
  // prompt.
  void Open() {
    Deliver(server_kind::kTradeRequest, TradeQuestionPayload({1, "Bram"}));
    ASSERT_NE(Window(), nullptr);
  }
  // All trade actions the server has received so far, in order, so the counts below grow across a
  // test.
  std::vector<TradeAction> Actions() {
    return Requests(client_kind::kTradeAction, ReadTradeAction);
  }
  std::string Information() {
    ZO_InformationBar* bar = client->Interface->InformationBar;
    return bar != nullptr ? bar->Text : "";
  }
};

TEST_F(TradeWindowTest, ARequestIsAnsweredByThePrompt) {
  // Declines first, then accepts, so answers[0] and answers[1] follow that order.
  for (bool accept : {false, true}) {
    Deliver(server_kind::kTradeRequest, TradeQuestionPayload({0, "Bram"}));
    auto* prompt = Newest<ZO_PromptWindow>(*client);
    ASSERT_NE(prompt, nullptr);
    // The prompt's answer is given by calling its callback directly, then the prompt is deleted by
    // hand; the following Pass sends the answer.
    prompt->OnResult(prompt, accept);
    delete prompt;
    Pass();
  }
  auto answers = Requests(client_kind::kTradeRequest, ReadTradeAnswer);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].Code, trade_answer::kDecline);
  EXPECT_EQ(answers[1].Code, trade_answer::kAccept);
  EXPECT_EQ(answers[1].Name, "Bram");
  // Each refusal code maps to its own warning in the information bar: 3 to "currently trading", 9
  // to "can't trade".
  Deliver(server_kind::kTradeRefused, TradeRefusalPayload(3));
  EXPECT_EQ(Information(), "[Warning] This player is currently trading with someone else");
  Deliver(server_kind::kTradeRefused, TradeRefusalPayload(9));
  EXPECT_EQ(Information(), "[Warning] You can't trade with this player");
}

TEST_F(TradeWindowTest, OffersShowFiveAtATimeAndAnOwnStackIsTakenBackByRightClick) {
  Open();
  EXPECT_EQ(Window()->PartnerName->Text, "Bram");
  EXPECT_EQ(Window()->OwnName->Text, "Mira");
  std::vector<StoredStack> own;
  // Six own stacks, types 20 to 25 with amounts 21 to 26; five rows show, so the scroll bar's
  // maximum is 6 - 5 = 1 and the sixth row starts hidden.
  for (uint16_t t = 20; t < 26; ++t) own.push_back({t, 1u + t});
  Deliver(server_kind::kTradeUpdate,
          TradeUpdatePayload({trade_update::kOffers, {{kWoodenSword, 1}}, own, false, true}));
  ASSERT_EQ(Window()->OwnItems.size(), 6u);
  EXPECT_EQ(Window()->OwnScroll->Maximum, 1);
  EXPECT_FALSE(Window()->OwnItems[5]->Visible);
  Deliver(server_kind::kTradeUpdate,
          TradeUpdatePayload({trade_update::kAgreement, {}, {}, false, false}));
  EXPECT_EQ(Window()->PartnerState->Text, "Agreed");
  Draw();
  // The top 640 x 309 pixels are compared with the stored picture; an empty string means they
  // match.
  EXPECT_EQ(CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "trade"), "");
  // Scrolled down by one, the last row holds the sixth stack.
  Window()->OwnScroll->SetValue(1);
  EXPECT_TRUE(Window()->OwnItems[5]->Visible);
  // A point 300 pixels into the window, where the right clicks below land on own stacks.
  const int x = static_cast<int>(Window()->X()) + 300;
  // Rows start 50 pixels down and are 38 apart, so 50 + 38*4 + 10 hits the fifth row, which after
  // scrolling by one holds type 25.
  RightClick(x, static_cast<int>(Window()->Y()) + 50 + 38 * 4 + 10);
  auto actions = Actions();
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].Code, trade_action::kRemove);
  EXPECT_EQ(actions[0].Type, 25);
  // A right click on an empty row of a short offer sends nothing.
  Deliver(server_kind::kTradeUpdate,
          TradeUpdatePayload({trade_update::kOffers, {}, {{kPotion, 2}}, false, true}));
  // The third row lies below the single potion stack, so the click finds nothing to remove.
  RightClick(x, static_cast<int>(Window()->Y()) + 50 + 38 * 2 + 10);
  EXPECT_EQ(Actions().size(), 1u);
  // The agreement labels change only with the server's word.
  EXPECT_EQ(Window()->PartnerState->Text, "Agreed");
  Deliver(server_kind::kTradeUpdate,
          TradeUpdatePayload({trade_update::kAgreement, {}, {}, false, true}));
  // The last flag of an agreement update decides the label: false gives "Agreed", true "Trading".
  EXPECT_EQ(Window()->PartnerState->Text, "Trading");
}

TEST_F(TradeWindowTest, AStackDraggedOntoTheWorldIsOfferedAndAgreeingAsks) {
  Open();
  client->View->Hud.ShowPage(GameHud::kInventoryPage);
  Pass();
  const int cx = kInventoryPageX + kGridLeft + kCellSize * 2 + kCellSize / 2;
  const int cy = kInventoryPageY + kGridTop + kCellSize / 2;
  // The inventory's third cell of the top row, dropped on the world while trading, becomes a trade
  // offer rather than a drop, as the empty drop list confirms.
  DragTo(cx, cy, 560, 290);
  ConfirmAmount(Newest<ZO_DropWindow>(*client), "3");
  ClickCentre(Window()->AgreeButton);
  auto actions = Actions();
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].Code, trade_action::kAdd);
  EXPECT_EQ(actions[0].Type, kOre);
  EXPECT_EQ(actions[0].Amount, 3u);
  EXPECT_EQ(actions[1].Code, trade_action::kAgree);
  EXPECT_TRUE(received[client_kind::kDrop].empty());
}

TEST_F(TradeWindowTest, ATradeEndsByCancelAbortOrSuccess) {
  Open();
  // An open trade blocks the world; cancelling frees it and sends an abort.
  EXPECT_TRUE(client->View->WorldBlocked());
  ClickCentre(Window()->CancelButton);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(client->View->WorldBlocked());
  auto actions = Actions();
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].Code, trade_action::kAbort);

  Open();
  Deliver(server_kind::kTradeUpdate,
          TradeUpdatePayload({trade_update::kAborted, {}, {}, false, true}));
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Information(), "[Warning] The trade has been aborted");

  Open();
  Deliver(server_kind::kTradeUpdate,
          TradeUpdatePayload({trade_update::kDone, {}, {}, false, true}));
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(NoticeTitle(), "Trade successful");
}

}  // namespace
