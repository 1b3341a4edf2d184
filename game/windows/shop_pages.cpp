/*
 * Builds a shop keeper's pages for the NPC interaction window from the ShopInfo in its page data,
 * and turns presses into buy, sell and craft requests over the game connection. The main page
 * offers a point for each section that has something in it. Each section page holds one point per
 * item, with the item's picture placed by AddItemPicture. A press opens a prompt: a drop window
 * asking for an amount when buying or selling, or a confirmation when crafting. The prompt's
 * callback clamps the amount, builds the payload and sends it only when the builder returns one.
 */
#include "game/windows/shop_pages.h"

#include <algorithm>
#include <memory>

#include "data/item_table.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "world/inventory.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

constexpr int32_t kBuyIcon = 0, kSellIcon = 1, kCraftIcon = 4;
constexpr int32_t kMostBought = 20;
// The largest value that fits in kSellAmountBits bits; Sell never offers more than this.
constexpr int32_t kMostSold = (1 << kSellAmountBits) - 1;
constexpr int32_t kMaleOnly = 3, kFemaleOnly = 2;
constexpr int32_t kPictureBoxLeft = -5, kPictureBoxWidth = 64, kPictureBoxHeight = 32;

using Menu = ZO_NPC_InteractionWindow::Menu;

// A window whose page data is not a ShopInfo gets a static default one, so the pages are built
// from that instead.
const ShopInfo& ShopOf(const ZO_NPC_InteractionWindow& window) {
  static const ShopInfo kNoShop;
  const ShopInfo* shop = std::get_if<ShopInfo>(&window.PageData);
  return shop != nullptr ? *shop : kNoShop;
}

std::string NameOf(int32_t type) {
  return std::string(ItemOrNone(type).Name);
}

ZO_Picture Icon(const GameContext& game, int32_t cell) {
  return game.Pictures != nullptr ? BorrowedPicture(game.Pictures->IconCells(cell)) : nullptr;
}

// A main-page point that installs a sub-page on a press.
ZO_Interaction_MenuPoint* PagePoint(const GameContext& game, int32_t icon, std::string line1,
                                    std::string line2, Menu (*page)(ZO_NPC_InteractionWindow&)) {
  return new ZO_SymbolMenuPoint(
      Icon(game, icon), std::move(line1), std::move(line2), nullptr,
      [page](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& window) {
        if (!pressed) return;
        window.SetMenu(page(window), false);
        window.ShowPageButtons();
      });
}

// An amount typed into a prompt: one when it cannot be read.
uint32_t PromptAmount(ZO_Button* ok) {
  // The drop window is the OK button's grandparent. A zero or negative amount is also read as 1.
  auto* prompt = dynamic_cast<ZO_DropWindow*>(ok->Parent != nullptr ? ok->Parent->Parent : nullptr);
  const int32_t amount = prompt != nullptr ? prompt->Amount() : 0;
  return amount > 0 ? static_cast<uint32_t>(amount) : 1;
}

void Buy(ZO_NPC_InteractionWindow& window, const ShopItem& item) {
  GameContext& game = window.Game;
  const uint32_t npc = window.NpcRef;
  const uint16_t type = item.Type;
  auto* prompt = new ZO_DropWindow(
      "How many " + NameOf(type), "would you like to buy?", kMostBought, nullptr, 0,
      [&game, npc, type](ZO_Button* ok) {
        // The amount is clamped again to 20 in case more was typed. When the payload builder
        // returns nothing, no message is sent.
        const BuyRequest request{npc, type, std::min<uint32_t>(PromptAmount(ok), kMostBought)};
        if (auto payload = BuyRequestPayload(request)) {
          game.Connection.SendMessage(client_kind::kShopBuy, std::move(payload));
        }
      },
      0, 0);
  // The field starts at 1, so OK without typing buys one.
  prompt->AmountField->Text = "1";
}

void Sell(ZO_NPC_InteractionWindow& window, const ShopItem& item) {
  GameContext& game = window.Game;
  const uint32_t held = game.State.Inventory.AmountOf(item.Type);
  // With none of the item held, no prompt opens.
  if (held < 1) return;
  const uint32_t npc = window.NpcRef;
  const uint16_t type = item.Type;
  const auto shown = std::make_shared<ZO_KillCheckRef>(&window);
  // The prompt's limit is the held amount capped by kMostSold, and the callback clamps to the same
  // limit.
  const int32_t most = static_cast<int32_t>(std::min<uint32_t>(held, kMostSold));
  new ZO_DropWindow(
      "How many " + NameOf(type), "would you like to sell?", most, nullptr, 0,
      [&game, npc, type, most, shown](ZO_Button* ok) {
        const uint32_t amount = std::min<uint32_t>(PromptAmount(ok), static_cast<uint32_t>(most));
        if (auto payload = SellRequestPayload({npc, type, amount})) {
          game.Connection.SendMessage(client_kind::kShopSell, std::move(payload));
        }
        // After sending, the window goes back a page if the reference still yields it; the prompt
        // may outlive the window.
        if (auto* w = static_cast<ZO_NPC_InteractionWindow*>(shown->Get())) w->GoBack();
      },
      0, 0);
}

void Craft(ZO_NPC_InteractionWindow& window, const CraftItem& item) {
  GameContext& game = window.Game;
  const ZO_Inventory& inventory = game.State.Inventory;
  // Each ingredient must be held in its full amount. An empty ingredient list passes.
  const bool all_held =
      std::all_of(item.Ingredients.begin(), item.Ingredients.end(),
                  [&](const StoredStack& i) { return inventory.HasItem(i.Type, i.Amount); });
  const std::string name = NameOf(item.Type);
  if (!all_held) {
    std::string text = "You don't have all ingredients.\n\n";
    // Lists every ingredient, held or not, one per line: two ingredients give "+ 3 Name" and "+ 1
    // Name" on separate lines.
    for (size_t i = 0; i < item.Ingredients.size(); ++i) {
      const StoredStack& ingredient = item.Ingredients[i];
      if (i > 0) text += "\n";
      text += "+ " + std::to_string(ingredient.Amount) + " " + NameOf(ingredient.Type);
    }
    new ZO_LargeMessageBox("Ingredients for " + name, text);
    return;
  }
  const uint32_t npc = window.NpcRef;
  const uint16_t type = item.Type;
  new ZO_PromptWindow("Put ingredients together?", "Craft " + name,
                      [&game, npc, type](ZO_Dialog*, bool ok) {
                        if (!ok) return;
                        if (auto payload = CraftRequestPayload({npc, type})) {
                          game.Connection.SendMessage(client_kind::kCraft, std::move(payload));
                        }
                      });
}

// The sub-page point of a shop item: the name and the price, the item's picture.
ZO_Interaction_MenuPoint* PricePoint(const ZO_NPC_InteractionWindow& window, const ShopItem& item,
                                     void (*action)(ZO_NPC_InteractionWindow&, const ShopItem&)) {
  // The item is captured by value, so the point's action keeps its own copy of the item and price.
  auto* point = new ZO_SymbolMenuPoint(
      nullptr, NameOf(item.Type), std::to_string(item.Price) + " gold", nullptr,
      [item, action](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
        if (pressed) action(w, item);
      });
  AddItemPicture(*point, window.Game, item.Type);
  return point;
}

}  // namespace

void AddItemPicture(ZO_Interaction_MenuPoint& point, const GameContext& game, int32_t type) {
  if (game.Pictures == nullptr) return;
  ZO_Picture picture = BorrowedPicture(game.Pictures->ItemPictures(type, 0));
  if (!picture) return;
  auto* label = new ZO_Label(picture, 0, 0);
  // Centers the label in a 64 by 32 box whose left edge is 5 pixels left of the point. A 40 by 20
  // picture lands at X + 7, Y + 6.
  label->MoveTo(point.X() + kPictureBoxLeft + kPictureBoxWidth / 2 - label->Width() / 2,
                point.Y() + kPictureBoxHeight / 2 - label->Height() / 2);
  point.Own(label);
}

Menu ShopMainPage(ZO_NPC_InteractionWindow& window) {
  const ShopInfo& shop = ShopOf(window);
  const GameContext& game = window.Game;
  Menu menu;
  if (!shop.Selling.empty()) {
    menu.push_back(PagePoint(game, kBuyIcon, "Buy item(s)",
                             std::to_string(shop.Selling.size()) + " items in store", BuyPage));
  }
  // Counts only bought items the player holds at least one of. SellPage uses the same test, so
  // this count matches the sell page's points.
  const auto accepted =
      std::count_if(shop.Buying.begin(), shop.Buying.end(),
                    [&](const ShopItem& i) { return game.State.Inventory.HasItem(i.Type, 1); });
  if (accepted > 0) {
    menu.push_back(PagePoint(game, kSellIcon, "Sell item(s)",
                             std::to_string(accepted) + " items accepted", SellPage));
  }
  if (!shop.Craftable.empty()) {
    menu.push_back(PagePoint(game, kCraftIcon, "Craft item(s)",
                             std::to_string(shop.Craftable.size()) + " items craftable",
                             CraftPage));
  }
  return menu;
}

Menu BuyPage(ZO_NPC_InteractionWindow& window) {
  Menu menu;
  for (const ShopItem& item : ShopOf(window).Selling) menu.push_back(PricePoint(window, item, Buy));
  return menu;
}

Menu SellPage(ZO_NPC_InteractionWindow& window) {
  Menu menu;
  for (const ShopItem& item : ShopOf(window).Buying) {
    if (window.Game.State.Inventory.HasItem(item.Type, 1)) {
      menu.push_back(PricePoint(window, item, Sell));
    }
  }
  return menu;
}

Menu CraftPage(ZO_NPC_InteractionWindow& window) {
  Menu menu;
  for (const CraftItem& item : ShopOf(window).Craftable) {
    std::string name = NameOf(item.Type);
    const int32_t item_class = ItemOrNone(item.Type).Class;
    // Item class 3 or 2 adds a male or female mark to the name.
    if (item_class == kMaleOnly) name += " (m)";
    if (item_class == kFemaleOnly) name += " (f)";
    auto* point = new ZO_SymbolMenuPoint(
        nullptr, std::move(name), std::to_string(item.Ingredients.size()) + " ingredient(s)",
        nullptr, [item](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
          if (pressed) Craft(w, item);
        });
    AddItemPicture(*point, window.Game, item.Type);
    menu.push_back(point);
  }
  return menu;
}

void OpenShop(GameContext& game, uint32_t npc_ref, ShopInfo shop) {
  // The title is copied before shop is moved into the window's page data.
  std::string title = shop.Name;
  ZO_NPC_InteractionWindow* window = OpenInteractionWindow(
      game, std::move(title), npc_ref, std::move(shop), [](ZO_NPC_InteractionWindow& w) {
        w.SetMenu(ShopMainPage(w), false);
        w.ShowMainButtons();
      });
  // The callback restores the main page and the main buttons when the window calls it. The direct
  // call fills the first page when a window was opened.
  if (window != nullptr) window->SetMenu(ShopMainPage(*window), false);
}
