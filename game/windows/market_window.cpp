/*
 * Shows the market as a modal window that mirrors a MarketModel, which only server messages
 * change. HandleMessage passes the three market kinds to Read, Read updates the model, and
 * RefreshItems, RefreshOwn and RefreshOffers copy it into fixed sets of slot controls. A left
 * press asks for a type's offers, picks a category or bucket, or offers to buy; a press of another
 * button offers to take back an own offer or the earned gold. Requests leave through SendRequest,
 * and the window changes only when the answer arrives, except for category and bucket choices,
 * which are local. The constructor raises the interaction window count and takes the modal
 * control; the destructor lowers the count, restores focus and calls modal_.Restore.
 */
#include "game/windows/market_window.h"
#include "game/windows/menu_pages.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "data/item_table.h"
#include "game/windows/feature_windows.h"
#include "library/frame_buffer.h"
#include "library/number_utils.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "library/text_utils.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"
#include "world/inventory.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

constexpr uint16_t kSheetGroup = 2, kSheetPicture = 71, kLogoPicture = 72, kSelectedSlot = 81;
constexpr int32_t kSlotBackground = 1;
constexpr int32_t kBoxWidth = 64, kBoxHeight = 42, kBoxCentreX = 32, kBoxCentreY = 16;
constexpr int32_t kLogoX = 20, kLogoY = 20, kTitleX = 30, kTitleY = 27;
constexpr int32_t kItemsX = 67, kItemsY = 130, kItemStep = 57;  // screen
constexpr int32_t kItemScrollX = 131, kItemScrollY = 77, kItemScrollLength = 278;
constexpr int32_t kCategoryX = 24, kCategoryY = 52, kCategoryGap = 23;
constexpr int32_t kSaleX = 187, kSaleY = 324, kSlotStep = 67;  // screen
constexpr int32_t kBucketX = 190, kBucketY = 238, kBucketStep = 80;
constexpr int32_t kOwnX = 187, kOwnY = 131;  // screen
constexpr int32_t kOwnScrollX = 162, kOwnScrollY = 147, kOwnScrollLength = 320;
constexpr int32_t kGoldX = 522, kGoldY = 131;  // screen
constexpr int32_t kSellX = 165, kSellY = 170, kCloseX = 480, kCloseY = 347;
constexpr int32_t kNameWidth = 104, kNameCentre = 30, kNameY = 32, kCountX = 46, kCountY = 20;
constexpr int32_t kStackX = 10, kPriceCentre = 31, kPriceY = 31;
constexpr int32_t kSmallFont = 13;
constexpr int32_t kFittedWidth = 56, kFittedHeight = 30;
constexpr uint32_t kWhite = 0xFFFFFF, kStackColour = 0xDCDCDC, kEmptyColour = 0x808080;
constexpr uint32_t kUnselectedColour = 0xC8C8C8;
constexpr size_t kLongName = 13;
constexpr uint32_t kMaxPrice = 10000000;
constexpr int32_t kGoldType = kGoldItem;
constexpr const char* kCategoryNames[kMarketCategories] = {
    "All",           "Weapons",     "Armors",  "Headwear/Boots",
    "Shields/Wings", "Accessories", "Usables", "Others"};

std::string ItemName(int32_t type) {
  return std::string(ItemOrNone(type).Name);
}

// The gold pile shown for an amount of gold.
int32_t GoldPile(int64_t amount) {
  if (amount < 0) return 0;
  if (amount >= 100000) return 9;
  if (amount >= 10000) return 8;
  if (amount >= 100) return 7;
  if (amount >= 2) return 3;
  return 6;
}

// A null bitmap draws nothing. When centred, the point given is the picture's centre, so a 40 by
// 20 picture at 100, 50 is drawn from 80, 40.
void DrawPicture(TSpriteBitmap* bitmap, int32_t x, int32_t y, bool centred) {
  if (bitmap == nullptr) return;
  TSprite sprite(Toolkit().Screen);
  sprite.SetBitmap(bitmap, false);
  if (centred) {
    x -= bitmap->Width / 2;
    y -= bitmap->Height / 2;
  }
  sprite.Draw(x, y);
}

void DrawCentredText(int32_t centre, int32_t y, int32_t font, const std::string& text,
                     uint32_t colour) {
  ZO_Toolkit& toolkit = Toolkit();
  toolkit.DrawText(centre - toolkit.TextWidth(font, text) / 2, y, font, text, colour, 0);
}

// Hits fall in the 64 by 42 box from the control's top left, and hidden controls never hit. For a
// row at 67, 130, a press at 100, 171 hits and one at 100, 172 does not.
bool InBox(const ZO_Control* c, const MouseEvent& event) {
  const int32_t x = event.X - static_cast<int32_t>(c->X()),
                y = event.Y - static_cast<int32_t>(c->Y());
  return c->Visible && x >= 0 && x < kBoxWidth && y >= 0 && y < kBoxHeight;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Only spaces are trimmed: "  Sword " gives "Sword", and a text of spaces only gives an empty
// string.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Each type's picture is fitted to 56 by 30 once and kept in fitted_, and later calls reuse it.
// Non-item types or missing picture tables give null, which DrawPicture skips.
TSpriteBitmap* MarketPictures::Item(int32_t type) {
  if (game_.Pictures == nullptr || !IsItemType(type)) return nullptr;
  auto it = fitted_.find(type);
  if (it == fitted_.end()) {
    it = fitted_
             .emplace(type, TSpriteBitmap::MakeFitted(game_.Pictures->ItemPictures(type, 1),
                                                      kFittedWidth, kFittedHeight))
             .first;
  }
  return it->second.get();
}

TSpriteBitmap* MarketPictures::Slot() const {
  if (game_.Pictures == nullptr) return nullptr;
  const ZO_TilePicture* ground = game_.Pictures->GroundTiles(kSlotBackground);
  return ground != nullptr ? ground->Frames[0] : nullptr;
}

ZO_MarketListItem::ZO_MarketListItem(MarketPictures& pictures, double x, double y)
    : pictures_(pictures) {
  Sprite->X = x;
  Sprite->Y = y;
}

void ZO_MarketListItem::Draw() {
  if (!Visible || !AncestorsVisible() || Item.ItemType == kMarketNoType) return;
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  // A selected row draws the sheet's lit slot instead of the ground tile.
  if (Selected) {
    const ZO_Picture lit = ArchivePicture(kSheetGroup, kSelectedSlot);
    DrawPicture(lit.get(), x, y, false);
  } else {
    DrawPicture(pictures_.Slot(), x, y, false);
  }
  DrawPicture(pictures_.Item(Item.ItemType), x + kBoxCentreX, y + kBoxCentreY, true);
  std::string name = ItemName(Item.ItemType);
  const int32_t kind = ItemOrNone(Item.ItemType).Class;
  // Classes 2 and 3 share the armour category, so their names get different marks to tell them
  // apart.
  if (kind == 2) name += " (f)";
  if (kind == 3) name += " (m)";
  DrawCentredText(x + kNameCentre, y + kNameY, 0, FitText(name, 0, kNameWidth), kWhite);
  Toolkit().DrawText(x + kCountX, y + kCountY, kSmallFont, GroupDigits(Item.Amount), kWhite, 0);
}

ZO_MarketOfferItem::ZO_MarketOfferItem(MarketPictures& pictures, double x, double y, int32_t tag)
    : Tag(tag), pictures_(pictures) {
  Sprite->X = x;
  Sprite->Y = y;
}

void ZO_MarketOfferItem::Draw() {
  if (!Visible || !AncestorsVisible() || Offer.ItemType == kMarketNoType) return;
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  DrawPicture(pictures_.Slot(), x, y, false);
  // A gold offer shows a pile picked by its size. In the gold slot the gold sits in Price, as
  // RefreshOwn puts it there; elsewhere it sits in Amount.
  const int32_t shown = Offer.ItemType == kGoldType
                            ? GoldPile(Tag == kGold ? Offer.Price : Offer.Amount)
                            : Offer.ItemType;
  DrawPicture(pictures_.Item(shown), x + kBoxCentreX, y + kBoxCentreY, true);
  ZO_Toolkit& toolkit = Toolkit();
  // The stack size is drawn only for stacks other than one, and never in the gold slot, where
  // Amount is 0.
  if (Tag != kGold && Offer.Amount != 1) {
    toolkit.DrawText(x + kStackX, y, kSmallFont, GroupDigits(Offer.Amount), kStackColour, 0);
  }
  DrawCentredText(x + kPriceCentre, y + kPriceY, kSmallFont, GroupDigits(Offer.Price) + "g",
                  kWhite);
}

ZO_OfferCountLabel::ZO_OfferCountLabel(double x, double y, std::string text, bool show_count)
    : Text(std::move(text)), ShowCount(show_count) {
  Sprite->X = x;
  Sprite->Y = y;
}

int32_t ZO_OfferCountLabel::TextWidth() const {
  return Toolkit().TextWidth(0, Text);
}

void ZO_OfferCountLabel::Draw() {
  if (!Visible || !AncestorsVisible()) return;
  std::string shown = Text;
  // The count is added only for labels built to show it, and only when it is nonzero: a bucket
  // label with 3 offers reads "25  (3)".
  if (ShowCount && Count > 0) shown += "  (" + std::to_string(Count) + ")";
  // An empty counted label is grey whether or not it is selected; otherwise selection picks white
  // over light grey. Category labels don't show counts, so only selection colours them.
  const uint32_t colour = Count == 0 && ShowCount ? kEmptyColour
                          : Selected              ? kWhite
                                                  : kUnselectedColour;
  Toolkit().DrawText(static_cast<int32_t>(X()), static_cast<int32_t>(Y()), 0, shown, colour, 0);
}

ZO_MarketWindow::ZO_MarketWindow(GameContext& game)
    : ZO_Window(ArchivePicture(kSheetGroup, kSheetPicture), 0, 0), Game(game), Pictures(game) {
  // The count is lowered again in the destructor.
  ++Toolkit().InteractionWindowCount;
  SetLayer(kLayer);
  Sprite->Opaque = true;
  // Centring comes before reading X and Y, since the logo, title, labels and scroll bars are
  // placed relative to the centred window.
  Center();
  auto child = [this](ZO_Control* control) {
    control->SetParent(this);
    control->SetLayer(kLayer);
  };
  const double wx = X(), wy = Y();
  Logo = new ZO_Label(ArchivePicture(kSheetGroup, kLogoPicture), wx + kLogoX, wy + kLogoY);
  child(Logo);
  TitleLabel = new ZO_TextLabel(wx + kTitleX, wy + kTitleY, 0, "Kestra Market", kWhite, 0);
  child(TitleLabel);
  // Item rows, sale slots, own slots and the gold slot use their screen positions as they are,
  // while the other children add the window's position.
  for (int32_t i = 0; i < kItemRows; ++i) {
    Items[static_cast<size_t>(i)] =
        new ZO_MarketListItem(Pictures, kItemsX, kItemsY + kItemStep * i);
    child(Items[static_cast<size_t>(i)]);
  }
  ItemScroll = new ZO_ScrollBar(wx + kItemScrollX, wy + kItemScrollY, kItemScrollLength, true, 0, 0,
                                true, [this](ZO_ScrollBar* bar) {
                                  // An unchanged value is ignored, so a SetValue from RefreshItems
                                  // with the value already in FirstItem causes no second refresh.
                                  if (bar->Value == FirstItem) return;
                                  FirstItem = bar->Value;
                                  RefreshItems();
                                });
  child(ItemScroll);
  int32_t cx = kCategoryX;
  for (size_t i = 0; i < kMarketCategories; ++i) {
    auto* label = new ZO_OfferCountLabel(wx + cx, wy + kCategoryY, kCategoryNames[i], false);
    child(label);
    CategoryLabels[i] = label;
    // Category labels run left to right, each 23 pixels after the end of the previous label's
    // text.
    cx += label->TextWidth() + kCategoryGap;
  }
  for (int32_t i = 0; i < kSaleSlots; ++i) {
    Sale[static_cast<size_t>(i)] = new ZO_MarketOfferItem(Pictures, kSaleX + kSlotStep * i, kSaleY,
                                                          ZO_MarketOfferItem::kForSale);
    child(Sale[static_cast<size_t>(i)]);
  }
  for (size_t i = 0; i < kMarketStackSizes.size(); ++i) {
    auto* label = new ZO_OfferCountLabel(wx + kBucketX + kBucketStep * static_cast<int32_t>(i),
                                         wy + kBucketY, std::to_string(kMarketStackSizes[i]), true);
    child(label);
    BucketLabels[i] = label;
  }
  for (int32_t i = 0; i < kOwnSlots; ++i) {
    Own[static_cast<size_t>(i)] =
        new ZO_MarketOfferItem(Pictures, kOwnX + kSlotStep * i, kOwnY, ZO_MarketOfferItem::kOwn);
    child(Own[static_cast<size_t>(i)]);
  }
  OwnScroll = new ZO_ScrollBar(wx + kOwnScrollX, wy + kOwnScrollY, kOwnScrollLength, false, 0, 0,
                               true, [this](ZO_ScrollBar* bar) {
                                 if (bar->Value == FirstOwn) return;
                                 FirstOwn = bar->Value;
                                 RefreshOwn();
                               });
  child(OwnScroll);
  Gold = new ZO_MarketOfferItem(Pictures, kGoldX, kGoldY, ZO_MarketOfferItem::kGold);
  child(Gold);
  SellButton = MakeSheetButton(1, 16, {0, 174, 91, 203}, {91, 174, 182, 203}, wx + kSellX,
                               wy + kSellY, [this](ZO_Button*) { OpenSellForm(); });
  child(SellButton);
  CloseButton =
      MakeStripButton(kStripOkRow, wx + kCloseX, wy + kCloseY, [this](ZO_Button*) { Leave(); });
  child(CloseButton);
  // The modal control and focus are taken only after all children exist. The three refreshes then
  // fill every slot from the still empty model, which hides the rows and offer slots; the gold
  // slot shows 0 gold.
  Toolkit().ModalControl = this;
  SetFocus();
  RefreshItems();
  RefreshOwn();
  RefreshOffers();
}

ZO_MarketWindow::~ZO_MarketWindow() {
  // Focus goes back to the control that had it before the window, and the saved reference is
  // released before the children are deleted.
  if (ZO_Control* focus = modal_.SavedFocus.Get()) focus->SetFocus();
  modal_.SavedFocus.Release();
  for (auto* c : Items) delete c;
  for (auto* c : Own) delete c;
  for (auto* c : Sale) delete c;
  for (auto* c : CategoryLabels) delete c;
  for (auto* c : BucketLabels) delete c;
  delete Gold;
  delete ItemScroll;
  delete OwnScroll;
  delete SellButton;
  delete CloseButton;
  delete Logo;
  delete TitleLabel;
  --Toolkit().InteractionWindowCount;
  modal_.Restore();
  RequestRedraw();
}

void ZO_MarketWindow::Update() {
  JustOpened = false;
}

void ZO_MarketWindow::HandleMessage(ServerMessage& message, uint8_t kind) {
  // A lost connection closes the window; nothing may touch members after delete this.
  if (kind == kLostConnectionKind) {
    delete this;
    return;
  }
  if (kind != server_kind::kMarketItems && kind != server_kind::kMarketOwnOffers &&
      kind != server_kind::kMarketOffers) {
    return;
  }
  // The payload is rewound so reading starts at its beginning, whatever was read from it before.
  message.Payload->Seek(0);
  Read(message, kind);
}

bool ZO_MarketWindow::Read(ServerMessage& message, uint8_t kind) {
  TBitStream& p = *message.Payload;
  if (kind == server_kind::kMarketItems) {
    std::optional<MarketItems> items = ReadMarketItems(p);
    if (!items) return false;
    switch (items->Code) {
      case market_list::kWhole:
        Model.SetItems(std::move(items->Items));
        break;
      case market_list::kAdded:
        Model.OfferAdded(items->ItemType);
        break;
      case market_list::kRemoved:
        Model.OfferRemoved(items->ItemType);
        break;
      // The server can close the market; the return follows at once because the window no longer
      // exists.
      case market_list::kClose:
        delete this;
        return true;
      default:
        return true;
    }
    RefreshItems();
    return true;
  }
  if (kind == server_kind::kMarketOwnOffers) {
    std::optional<MarketOwnOffers> own = ReadMarketOwnOffers(p);
    if (!own) return false;
    Model.Gold = own->Gold;
    Model.Own = std::move(own->Offers);
    RefreshOwn();
    return true;
  }
  std::optional<MarketTypeOffers> offers = ReadMarketTypeOffers(p);
  if (!offers) return false;
  Model.SetTypeOffers(offers->ItemType, offers->Offers);
  // Items are refreshed too, since the chosen type decides which row is highlighted.
  RefreshItems();
  RefreshOffers();
  return true;
}

void ZO_MarketWindow::RefreshItems() {
  const std::vector<MarketItem>& shown = Model.ShownItems();
  // The first row is clamped to the current list first, which matters after a category switch or a
  // removal shrinks it.
  FirstItem = MarketFirstRow(FirstItem, shown.size(), kItemRows);
  for (size_t i = 0; i < Items.size(); ++i) {
    const size_t index = static_cast<size_t>(FirstItem) + i;
    ZO_MarketListItem* row = Items[i];
    row->Item = index < shown.size() ? shown[index] : MarketItem{kMarketNoType, 0};
    row->Visible = row->Item.ItemType != kMarketNoType;
    row->Selected = row->Item.ItemType == Model.SelectedType;
  }
  // Maximum is the number of entries beyond one page, floored at 0: 10 types in 4 rows give 6, and
  // 3 types give 0.
  ItemScroll->Maximum = std::max(static_cast<int32_t>(shown.size()) - kItemRows, 0);
  ItemScroll->SetValue(FirstItem);
  for (size_t i = 0; i < CategoryLabels.size(); ++i) {
    CategoryLabels[i]->Count = i == 0 ? Model.All.size() : Model.Categories[i].size();
    CategoryLabels[i]->Selected = i == Model.SelectedCategory;
  }
  RequestRedraw();
}

void ZO_MarketWindow::RefreshOwn() {
  FirstOwn = MarketFirstRow(FirstOwn, Model.Own.size(), kOwnSlots);
  for (size_t i = 0; i < Own.size(); ++i) {
    const size_t index = static_cast<size_t>(FirstOwn) + i;
    Own[i]->Offer = index < Model.Own.size() ? Model.Own[index] : MarketOffer{kMarketNoType, 0, 0};
    Own[i]->Visible = Own[i]->Offer.ItemType != kMarketNoType;
  }
  OwnScroll->Maximum = std::max(static_cast<int32_t>(Model.Own.size()) - kOwnSlots, 0);
  OwnScroll->SetValue(FirstOwn);
  // The gold slot is rebuilt each time, with the earned gold in its Price field.
  Gold->Offer = {kGoldType, 0, Model.Gold};
  RequestRedraw();
}

void ZO_MarketWindow::RefreshOffers() {
  const std::vector<MarketOffer>& bucket = Model.Buckets[Model.SelectedBucket];
  for (size_t i = 0; i < Sale.size(); ++i) {
    // Sale slots show the first offers of the chosen bucket, cheapest first, with no scrolling, so
    // offers past the last slot aren't shown.
    Sale[i]->Offer = i < bucket.size() ? bucket[i] : MarketOffer{kMarketNoType, 0, 0};
    Sale[i]->Visible = Sale[i]->Offer.ItemType != kMarketNoType;
  }
  for (size_t i = 0; i < BucketLabels.size(); ++i) {
    BucketLabels[i]->Count = Model.Buckets[i].size();
    BucketLabels[i]->Selected = i == Model.SelectedBucket;
  }
  RequestRedraw();
}

bool ZO_MarketWindow::HandleMouse(const MouseEvent& event) {
  ZO_Window::HandleMouse(event);
  // Only presses count; the base handling above runs for every event.
  if (event.Kind != kMouseDown) return false;
  const bool left = event.Button == 1;
  if (left) {
    for (const ZO_MarketListItem* row : Items) {
      if (InBox(row, event)) {
        // The model is untouched here; the row highlight and the sale slots change when the
        // server's answer arrives through Read.
        SendRequest(Game, client_kind::kMarketOffers,
                    MarketOffersRequestPayload(row->Item.ItemType));
        return false;
      }
    }
    for (size_t i = 0; i < CategoryLabels.size(); ++i) {
      const ZO_OfferCountLabel* label = CategoryLabels[i];
      const int32_t x = event.X - static_cast<int32_t>(label->X());
      const int32_t y = event.Y - static_cast<int32_t>(label->Y());
      // Labels are hit within their text width and 14 pixels of height.
      if (x >= 0 && x < label->TextWidth() && y >= 0 && y < 14) {
        Model.SelectedCategory = i;
        FirstItem = 0;
        RefreshItems();
        return false;
      }
    }
    for (size_t i = 0; i < BucketLabels.size(); ++i) {
      const ZO_OfferCountLabel* label = BucketLabels[i];
      const int32_t x = event.X - static_cast<int32_t>(label->X());
      const int32_t y = event.Y - static_cast<int32_t>(label->Y());
      if (x >= 0 && x < label->TextWidth() && y >= 0 && y < 14) {
        Model.SelectedBucket = i;
        RefreshOffers();
        return false;
      }
    }
    for (const ZO_MarketOfferItem* slot : Sale) {
      if (InBox(slot, event)) {
        AskToBuy(slot->Offer);
        return false;
      }
    }
    return false;
  }
  // Any button other than the left reaches here. Own offers and the gold can be taken back, but
  // only when there is an amount or gold to take.
  for (const ZO_MarketOfferItem* slot : Own) {
    if (InBox(slot, event) && slot->Offer.Amount > 0) {
      AskToRetrieve(slot->Offer, false);
      return false;
    }
  }
  // The gold request carries the gold in Amount and 0 as Price, unlike the gold slot, which keeps
  // it in Price.
  if (InBox(Gold, event) && Model.Gold > 0) AskToRetrieve({kGoldType, Model.Gold, 0}, true);
  return false;
}

void ZO_MarketWindow::AskToBuy(const MarketOffer& offer) {
  GameContext& game = Game;
  // The prompt holds a copy of the offer rather than the slot, so a refresh before the answer
  // doesn't change what is bought; nothing is sent unless OK is pressed.
  new ZO_PromptWindow(BuyQuestion(offer), "Buy " + ItemName(offer.ItemType),
                      [&game, offer](ZO_Dialog*, bool ok) {
                        if (ok) SendRequest(game, client_kind::kMarketBuy, MarketBuyPayload(offer));
                      });
}

void ZO_MarketWindow::AskToRetrieve(const MarketOffer& offer, bool gold) {
  const std::string name = ItemName(offer.ItemType);
  // For five of an item named Sword this asks "Retrieve 5 Sword?", followed by a note that the
  // sale ends, unless the offer is gold.
  std::string text = "Retrieve " + std::to_string(offer.Amount) + " " + name + "?";
  if (!gold) text += "\nThe sale of this item will be cancelled.";
  GameContext& game = Game;
  new ZO_PromptWindow(text, "Retrieve " + name, [&game, offer](ZO_Dialog*, bool ok) {
    if (ok) SendRequest(game, client_kind::kMarketRetrieve, MarketRetrievePayload(offer));
  });
}

void ZO_MarketWindow::OpenSellForm() {
  GameContext& game = Game;
  auto* form = new ZO_MultipleInputBox(
      "Sell items [temporary window]",
      "Please enter details below:", {"Item name:", "Amount:", "Price/each:"},
      [&game](ZO_Button* ok) {
        // The OK button sits two levels below the form, so the form is found as its parent's
        // parent; any other shape does nothing.
        auto* form = dynamic_cast<ZO_MultipleInputBox*>(
            ok != nullptr && ok->Parent != nullptr ? ok->Parent->Parent : nullptr);
        if (form == nullptr) return;
        // The typed name is trimmed of spaces and lowered, and the first inventory stack whose
        // lowered item name equals it decides the type: "  iron Sword " matches an item named Iron
        // Sword.
        const std::string wanted = Lower(Trimmed(form->Fields[0]->Text));
        const ZO_Inventory& inventory = game.State.Inventory;
        int32_t type = -1;
        for (const ZO_InventoryStack& stack : inventory.Stacks()) {
          if (Lower(ItemName(stack.ItemType)) == wanted) {
            type = stack.ItemType;
            break;
          }
        }
        if (type < 0) {
          ShowNotice("You don't have this item.", "Invalid item");
          return;
        }
        const std::optional<uint32_t> amount = ParseTypedAmount(form->Fields[1]->Text);
        // The amount must be one of the five stack sizes: 25 passes, while 30 gives bucket 5 and
        // is refused.
        if (!amount || MarketBucketOf(*amount) == kMarketStackSizes.size()) {
          ShowNotice("You need to sell 1, 5, 25, 100 or\n500 of this item.", "Invalid amount");
          return;
        }
        if (inventory.AmountOf(type) < *amount) {
          ShowNotice("You don't have enough of this item.", "Invalid amount");
          return;
        }
        const std::optional<uint32_t> price = ParseTypedAmount(form->Fields[2]->Text);
        if (!price || *price < 1 || *price > kMaxPrice) {
          ShowNotice("The price must be between 1 and\n10000000 gold.", "Invalid price");
          return;
        }
        // The request is sent and the form deleted only when all four checks pass; each failure
        // above leaves the form open with a notice.
        SendRequest(game, client_kind::kMarketSell,
                    MarketSellPayload({static_cast<uint16_t>(type), *amount, *price}));
        delete form;
      },
      0);
  // Amount and price take digits only; the name field also takes letters and spaces.
  form->Fields[0]->Allowed = kAllowLower | kAllowUpper | kAllowDigits | kAllowSpace;
  form->Fields[1]->Allowed = kAllowDigits;
  form->Fields[2]->Allowed = kAllowDigits;
}

void ZO_MarketWindow::Leave() {
  // The server is told before the window deletes itself, and nothing may run on the window after
  // that.
  Game.Connection.SendMessage(client_kind::kLeaveMarket, NewPayload());
  delete this;
}

std::string BuyQuestion(const MarketOffer& offer) {
  const std::string name = ItemName(offer.ItemType);
  // The total is computed in 64 bits: 500 at 10000000 each is 5000000000, which is beyond 32 bits.
  const uint64_t total = uint64_t{offer.Amount} * offer.Price;
  // Names longer than 13 characters move the total to a second line.
  return "Buy " + std::to_string(offer.Amount) + " " + name + " for " +
         (name.size() > kLongName ? "\n" : "") + std::to_string(total) + " gold?";
}

void OpenMarket(GameContext& game) {
  // A second opening while one is open is the server's mistake; the open one stays.
  if (game.Windows == nullptr || game.Windows->Market() != nullptr) return;
  game.Windows->SetMarket(new ZO_MarketWindow(game));
}
