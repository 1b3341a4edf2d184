// The market in the client against a scripted server: the window the server opens, the types
// on offer by category, a type's offers by stack size and price, buying, retrieving, the sell
// form's checks and the results (MORVANE_UPDATE_GOLDEN=1 rewrites the picture).

#include <gtest/gtest.h>

#include "data/item_table.h"
#include "game/windows/feature_windows.h"
#include "game/windows/market_model.h"
#include "game/windows/market_window.h"
#include "library/frame_buffer.h"
#include "library/text_utils.h"
#include "protocol/market_messages.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/overlays.h"
#include "ui/scroll_bar.h"
#include "ui/toolkit.h"

namespace {

// Tests the client market against a scripted server. Two plain MarketModel tests check how a
// type's offers are grouped into stack-size buckets, sorted by price and how the type lists follow
// added and removed offers. The MarketWindowTest fixture enters Mira with 500 gold and 30 potions.
// Its Open sends the open code, then the whole list, then the own offers, so the window exists
// before any other helper reads Market(). The window tests press controls, read the client's
// outgoing requests back with Requests, and deliver server replies to check the prompts, results,
// warnings and a golden picture.
constexpr uint16_t kGold = 0, kPotion = 20, kWoodenSword = 31;

// The first `count` item types of a category, in table order.
std::vector<uint16_t> TypesOf(size_t category, size_t count) {
  std::vector<uint16_t> types;
  for (int32_t t = 1; t < ZO_ItemCount && types.size() < count; ++t) {
    if (t != kMarketNoType && !ItemOrNone(t).Name.empty() && MarketCategoryOf(t) == category) {
      types.push_back(static_cast<uint16_t>(t));
    }
  }
  return types;
}

TEST(MarketModel, OffersFallIntoBucketsByPriceAndTheChosenBucketStaysUnlessEmpty) {
  MarketModel model;
  // Sizes 1 and 25 only, two of equal price in the order sent, and a size never shown.
  model.SetTypeOffers(kWoodenSword, {{kWoodenSword, 25, 90},
                                     {kWoodenSword, 1, 300},
                                     {kWoodenSword, 1, 250},
                                     {kWoodenSword, 25, 80},
                                     {kWoodenSword, 25, 80},
                                     {kWoodenSword, 7, 1}});
  EXPECT_EQ(model.SelectedType, kWoodenSword);
  EXPECT_EQ(model.SelectedBucket, 0u);
  ASSERT_EQ(model.Buckets[0].size(), 2u);
  // Size 1 holds prices 300 and 250 as sent, and the cheaper 250 comes first.
  EXPECT_EQ(model.Buckets[0][0].Price, 250u);
  ASSERT_EQ(model.Buckets[2].size(), 3u);
  // Size 25 holds 90, 80 and 80; sorted by rising price, the third entry is 90.
  EXPECT_EQ(model.Buckets[2][2].Price, 90u);
  // Bucket 25 chosen; a type with sizes 5 and 100 only falls back to 5.
  model.SelectedBucket = 2;
  model.SetTypeOffers(kPotion, {{kPotion, 25, 3}});
  EXPECT_EQ(model.SelectedBucket, 2u);
  // There is no size-25 offer now, so the choice falls back to bucket 1, where size 5 lands.
  model.SetTypeOffers(kPotion, {{kPotion, 100, 3}, {kPotion, 5, 4}});
  EXPECT_EQ(model.SelectedBucket, 1u);
  EXPECT_EQ(MarketBucketOf(500), 4u);
  // Size 7 has no bucket: MarketBucketOf returns one past the last index, so that offer was never
  // shown.
  EXPECT_EQ(MarketBucketOf(7), kMarketStackSizes.size());
}

TEST(MarketModel, TypesKeepNameOrderAndLeaveWithTheirLastOffer) {
  MarketModel model;
  const std::vector<uint16_t> weapons = TypesOf(1, 3);
  ASSERT_EQ(weapons.size(), 3u);
  model.SetItems({{weapons[2], 1}, {weapons[0], 2}, {kPotion, 4}});
  for (size_t i = 1; i < model.All.size(); ++i) {
    // Checks that no entry sorts after its successor by name, whatever order SetItems received
    // them in.
    EXPECT_NE(
        Compare(ItemOrNone(model.All[i - 1].ItemType).Name, ItemOrNone(model.All[i].ItemType).Name),
        kCompareAfter);
  }
  EXPECT_EQ(model.Categories[1].size(), 2u);
  model.OfferAdded(weapons[1]);
  // weapons[0] is already listed, so this second add leaves the category at three rather than
  // four.
  model.OfferAdded(weapons[0]);
  EXPECT_EQ(model.Categories[1].size(), 3u);
  model.OfferRemoved(weapons[2]);
  EXPECT_EQ(model.Categories[1].size(), 2u);
  // All went from 3 to 4 with weapons[1] and back to 3 when weapons[2] lost its last offer.
  EXPECT_EQ(model.All.size(), 3u);
  model.SelectedCategory = 1;
  EXPECT_EQ(&model.ShownItems(), &model.Categories[1]);
  // Fewer than five after the first row: the list starts earlier.
  EXPECT_EQ(MarketFirstRow(3, 6, 5), 1);
  EXPECT_EQ(MarketFirstRow(3, 9, 5), 3);
  EXPECT_EQ(MarketFirstRow(2, 3, 5), 0);
}

class MarketWindowTest : public InWorldTest {
 protected:
  void BeforeEntering() override {
    welcome.Name = "Mira";
    // The 30 potions are what make an amount of 100 fail in the sell-form test.
    welcome.Items = {{kGold, 500, 1}, {kPotion, 30, 3}};
  }
  ZO_MarketWindow* Market() { return client->View->Windows.Market(); }
  // The market opens with its list and the own offers in one batch.
  void Open(const std::vector<MarketItem>& items) {
    MarketItems open;
    open.Code = market_list::kOpen;
    MarketItems whole;
    whole.Code = market_list::kWhole;
    whole.Items = items;
    Send(server_kind::kMarketItems, MarketItemsPayload(open));
    Send(server_kind::kMarketItems, MarketItemsPayload(whole));
    // Each test relies on this: Own[0] is the potion offer of 5 at 12, and the gold slot holds
    // 1250.
    Send(server_kind::kMarketOwnOffers,
         MarketOwnOffersPayload({1250, {{kPotion, 5, 12}, {kWoodenSword, 1, 300}}}));
    Pass();
    Pass();
    ASSERT_NE(Market(), nullptr);
  }
  void ClickBox(const ZO_Control* c, bool left = true) {
    // Presses 30 right of and 20 below the control's top-left corner, with the left or right
    // button.
    const int x = static_cast<int>(c->X()) + 30, y = static_cast<int>(c->Y()) + 20;
    if (left) {
      Click(x, y);
    } else {
      RightClick(x, y);
    }
  }
  std::string PromptText() {
    auto* prompt = Newest<ZO_PromptWindow>(*client);
    std::string text;
    // Joins the text labels of the newest prompt, each followed by '|', and stops at the first
    // empty node. It returns an empty string when no prompt is open.
    for (auto* node = prompt != nullptr ? prompt->Window->Children->First : nullptr;
         node != nullptr && node->Data != nullptr; node = node->Next) {
      if (auto* label = dynamic_cast<ZO_TextLabel*>(node->Data)) text += label->Text + "|";
    }
    return text;
  }
  void Fill(const std::vector<std::string>& texts) {
    auto* form = Newest<ZO_MultipleInputBox>(*client);
    ASSERT_NE(form, nullptr);
    for (size_t i = 0; i < texts.size(); ++i) {
      // Clearing is needed because one sell form is reused across cases after each refused check,
      // and typing would otherwise append.
      form->Fields[i]->Text.clear();
      {
        ZO_ToolkitScope scope(*client->Interface);
        form->Fields[i]->SetFocus();
      }
      Type(texts[i]);
    }
    ClickCentre(OkButton(form));
  }
};

TEST_F(MarketWindowTest, TheWindowShowsWhatArrivedWithItsOpening) {
  const std::vector<uint16_t> weapons = TypesOf(1, 3);
  Open({{weapons[0], 3}, {weapons[1], 1}, {weapons[2], 1200}, {kPotion, 2}});
  EXPECT_EQ(Market()->Model.All.size(), 4u);
  EXPECT_EQ(Market()->Model.Gold, 1250u);
  // One row per type: four types fill rows 0 to 3 and leave row 4 hidden.
  EXPECT_TRUE(Market()->Items[3]->Visible);
  EXPECT_FALSE(Market()->Items[4]->Visible);
  // A second opening leaves the open window as it is.
  Deliver(server_kind::kMarketItems, MarketItemsPayload({market_list::kOpen, {}, 0}));
  EXPECT_EQ(Market()->Model.All.size(), 4u);
  // The weapons: three rows and a scroll bar without range.
  Click(static_cast<int>(Market()->CategoryLabels[1]->X()) + 5,
        static_cast<int>(Market()->CategoryLabels[1]->Y()) + 5);
  EXPECT_EQ(Market()->Model.SelectedCategory, 1u);
  EXPECT_TRUE(Market()->Items[2]->Visible);
  EXPECT_FALSE(Market()->Items[3]->Visible);
  // All three weapons fit in the visible rows, so the scroll bar has nothing to scroll.
  EXPECT_EQ(Market()->ItemScroll->Maximum, 0);
  // A press on a type asks for its offers.
  ClickBox(Market()->Items[0]);
  const auto asked = Requests(client_kind::kMarketOffers, ReadMarketOffersRequest);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], Market()->Items[0]->Item.ItemType);
  const uint16_t chosen = asked[0];
  Deliver(server_kind::kMarketOffers,
          MarketTypeOffersPayload({chosen, {{chosen, 1, 240}, {chosen, 5, 200}}}));
  EXPECT_TRUE(Market()->Items[0]->Selected);
  // Bucket 0 (size 1) is still selected, so the first sale slot shows the 240 offer, not the
  // size-5 one.
  EXPECT_EQ(Market()->Sale[0]->Offer.Price, 240u);
  Draw();
  // An empty string means the frame matched the stored picture.
  EXPECT_EQ(CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 480), "market"),
            "");
  // The last offer of a type goes: the type leaves the list.
  Deliver(server_kind::kMarketItems, MarketItemsPayload({market_list::kRemoved, {}, weapons[1]}));
  // The weapons view shrinks from three rows to two.
  EXPECT_FALSE(Market()->Items[2]->Visible);
  ClickCentre(Market()->CloseButton);
  EXPECT_EQ(Market(), nullptr);
  // Closing the window sends exactly one leave request.
  EXPECT_EQ(received[client_kind::kLeaveMarket].size(), 1u);
}

TEST_F(MarketWindowTest, BuyingAndRetrievingAskFirst) {
  Open({{kWoodenSword, 1}});
  Deliver(server_kind::kMarketOffers,
          MarketTypeOffersPayload({kWoodenSword, {{kWoodenSword, 5, 250}}}));
  ClickBox(Market()->Sale[0]);
  // The total is amount times unit price: 5 × 250 = 1250.
  EXPECT_EQ(PromptText(), "Buy Wooden Sword|Buy 5 Wooden Sword for 1250 gold?|");
  ClickCentre(OkButton(Newest<ZO_PromptWindow>(*client)));
  const auto bought = Requests(client_kind::kMarketBuy, ReadMarketBuy);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0].Amount, 5u);
  EXPECT_EQ(bought[0].Price, 250u);
  // A long name breaks the question before the total.
  EXPECT_EQ(BuyQuestion({kPotion, 4, 250}).find('\n') != std::string::npos,
            ItemOrNone(kPotion).Name.size() > 13);

  // A right press on an own offer, then on the gold.
  ClickBox(Market()->Own[0], false);
  EXPECT_NE(PromptText().find("The sale of this item will be cancelled."), std::string::npos);
  ClickCentre(OkButton(Newest<ZO_PromptWindow>(*client)));
  ClickBox(Market()->Gold, false);
  EXPECT_EQ(PromptText(), "Retrieve Gold|Retrieve 1250 Gold?|");
  ClickCentre(OkButton(Newest<ZO_PromptWindow>(*client)));
  const auto retrieved = Requests(client_kind::kMarketRetrieve, ReadMarketRetrieve);
  // The cancelled potion offer and the gold each send one retrieve request, in the order they were
  // pressed.
  ASSERT_EQ(retrieved.size(), 2u);
  EXPECT_EQ(retrieved[0].ItemType, kPotion);
  EXPECT_EQ(retrieved[0].Amount, 5u);
  EXPECT_EQ(retrieved[1].ItemType, kGold);
  EXPECT_EQ(retrieved[1].Amount, 1250u);

  Deliver(server_kind::kMarketBuyResult, MarketBuyResultPayload({0, {kWoodenSword, 4, 250}}));
  EXPECT_EQ(client->Interface->InformationBar->Text,
            "[Information] Bought 4 Wooden Sword for 1000 gold");
  Deliver(server_kind::kMarketBuyResult, MarketBuyResultPayload({5, {}}));
  // A nonzero code, here 5, becomes a warning instead.
  EXPECT_EQ(client->Interface->InformationBar->Text, "[Warning] You can't buy your own items");
}

TEST_F(MarketWindowTest, TheSellFormChecksNameAmountAndPrice) {
  Open({});
  const std::string potion(ItemOrNone(kPotion).Name);
  struct Case {
    std::vector<std::string> Fields;
    std::string Title;
  };
  const std::vector<Case> cases = {
      {{"Dragon Egg", "1", "10"}, "Invalid item"}, {{potion, "7", "10"}, "Invalid amount"},
      {{potion, "100", "10"}, "Invalid amount"},  // only 30 held
      {{potion, "25", "0"}, "Invalid price"},      {{potion, "25", "10000001"}, "Invalid price"},
      {{"  " + potion + " ", "25", "10"}, ""},
  };
  ClickCentre(Market()->SellButton);
  for (const Case& c : cases) {
    Fill(c.Fields);
    if (c.Title.empty()) {
      // Only the accepted case closes the form; refused cases leave it open for the next Fill.
      EXPECT_EQ(Newest<ZO_MultipleInputBox>(*client), nullptr);
    } else {
      EXPECT_EQ(NoticeTitle(), c.Title) << c.Fields[0] << " " << c.Fields[1];
      CloseNotice();
    }
  }
  const auto sold = Requests(client_kind::kMarketSell, ReadMarketSell);
  // Only the last, accepted case reaches the server.
  ASSERT_EQ(sold.size(), 1u);
  EXPECT_EQ(sold[0].ItemType, kPotion);
  EXPECT_EQ(sold[0].Amount, 25u);
  EXPECT_EQ(sold[0].Price, 10u);
  // The server's refusal code 1 is reported as the limit on items for sale.
  Deliver(server_kind::kMarketSellRefused, MarketSellRefusedPayload(1));
  EXPECT_EQ(client->Interface->InformationBar->Text,
            "[Warning] You can't put any more items for sale");
}

}  // namespace
