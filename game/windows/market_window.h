#pragma once

// The market window: the types on offer by category (five rows and a scroll bar), the chosen
// type's offers by stack size (six slots), the player's own offers (five slots and a scroll
// bar) and the earned gold, a sell button and a close button. A left press on a type asks for
// its offers, on an offer buys it; a right press on an own offer or the gold takes it back.
// The window mirrors what the server sends; it is modal and an interaction window while open.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/game_context.h"
#include "game/windows/market_model.h"
#include "library/sprite_bitmap.h"
#include "ui/dialogs.h"
#include "ui/window.h"

class ZO_Button;
class ZO_ScrollBar;
class ZO_TextLabel;

// Item pictures shrunk to fit a slot, made on first use and kept while the window is open.
class MarketPictures {
 public:
  explicit MarketPictures(const GameContext& game) : game_(game) {}
  TSpriteBitmap* Item(int32_t type);
  TSpriteBitmap* Slot() const;

 private:
  const GameContext& game_;
  std::map<int32_t, std::unique_ptr<TSpriteBitmap>> fitted_;
};

// One type of the list: its picture on a slot, its name and how many offers it has.
class ZO_MarketListItem : public ZO_Control {
 public:
  ZO_MarketListItem(MarketPictures& pictures, double x, double y);
  void Draw() override;

  MarketItem Item{kMarketNoType, 0};
  bool Selected = false;

 private:
  MarketPictures& pictures_;
};

// One offer: the stack's picture on a slot, its size and the price per item.
class ZO_MarketOfferItem : public ZO_Control {
 public:
  enum : int32_t { kForSale = 0, kOwn = 1, kGold = 2 };
  ZO_MarketOfferItem(MarketPictures& pictures, double x, double y, int32_t tag);
  void Draw() override;

  MarketOffer Offer{kMarketNoType, 0, 0};
  int32_t Tag = kForSale;

 private:
  MarketPictures& pictures_;
};

// A category or a bucket caption, with its count when counts are shown.
class ZO_OfferCountLabel : public ZO_Control {
 public:
  ZO_OfferCountLabel(double x, double y, std::string text, bool show_count);
  void Draw() override;
  int32_t TextWidth() const;

  std::string Text;
  size_t Count = 0;
  bool ShowCount = false;
  bool Selected = false;
};

class ZO_MarketWindow : public ZO_Window {
 public:
  static constexpr int32_t kLayer = 10;
  static constexpr int32_t kItemRows = 5, kOwnSlots = 5, kSaleSlots = 6;

  explicit ZO_MarketWindow(GameContext& game);
  ~ZO_MarketWindow() override;

  bool HandleMouse(const MouseEvent& event) override;
  void HandleMessage(ServerMessage& message, uint8_t kind) override;
  void Update() override;

  // Reads a market message (kinds 98 to 100); false for one it cannot read.
  bool Read(ServerMessage& message, uint8_t kind);
  void RefreshItems();
  void RefreshOwn();
  void RefreshOffers();
  void AskToBuy(const MarketOffer& offer);
  void AskToRetrieve(const MarketOffer& offer, bool gold);
  void OpenSellForm();
  // Sends the leave request and closes.
  void Leave();

  GameContext& Game;
  MarketPictures Pictures;
  MarketModel Model;
  // Set while the pass that opened the window lasts: the dispatcher hands it what it missed.
  bool JustOpened = true;
  int32_t FirstItem = 0, FirstOwn = 0;
  std::array<ZO_MarketListItem*, kItemRows> Items{};
  std::array<ZO_MarketOfferItem*, kOwnSlots> Own{};
  std::array<ZO_MarketOfferItem*, kSaleSlots> Sale{};
  ZO_MarketOfferItem* Gold = nullptr;
  std::array<ZO_OfferCountLabel*, kMarketCategories> CategoryLabels{};
  std::array<ZO_OfferCountLabel*, kMarketStackSizes.size()> BucketLabels{};
  ZO_ScrollBar* ItemScroll = nullptr;
  ZO_ScrollBar* OwnScroll = nullptr;
  ZO_Button* SellButton = nullptr;
  ZO_Button* CloseButton = nullptr;
  ZO_Control* Logo = nullptr;
  ZO_TextLabel* TitleLabel = nullptr;

 private:
  ZO_ModalScope modal_;
};

// The purchase question for an offer, broken before the total when the name is long.
std::string BuyQuestion(const MarketOffer& offer);
// Opens the market unless one is open; the dispatcher's answer to kind 98 code 0.
void OpenMarket(GameContext& game);
