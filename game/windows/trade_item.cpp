/*
 * Builds one trade list row from four child labels: a slot background, the item's icon, its name
 * and "x amount". SetItem replaces the shown item and calls Place, which moves the row and
 * re-centres the icon by its current size.
 */
#include "game/windows/trade_item.h"

#include "data/item_table.h"
#include "library/frame_buffer.h"
#include "library/number_utils.h"
#include "library/sprite.h"
#include "ui/labels.h"
#include "world/picture_tables.h"

namespace {

constexpr int32_t kSlotBackground = 1;
constexpr int32_t kBoxCentreX = 32, kBoxCentreY = 16;
constexpr int32_t kTextX = 64, kNameY = 2, kAmountY = 16;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

ZO_TradeItem::ZO_TradeItem(const GameContext& game, double x, double y, int32_t type,
                           uint32_t amount)
    : game_(game) {
  Sprite->X = x;
  Sprite->Y = y;
  ZO_Picture slot;
  if (game.Pictures != nullptr) {
    const ZO_TilePicture* ground = game.Pictures->GroundTiles(kSlotBackground);
    // The background is the first frame of ground tile kSlotBackground; without pictures or that
    // tile the slot label gets an empty picture.
    if (ground != nullptr) slot = BorrowedPicture(ground->Frames[0]);
  }
  Slot = new ZO_Label(slot, x, y);
  ItemIcon = new ZO_Label(nullptr, x, y);
  ItemName = new ZO_TextLabel(x + kTextX, y + kNameY, 0, "", kWhite, 0);
  AmountText = new ZO_TextLabel(x + kTextX, y + kAmountY, 0, "", kWhite, 0);
  for (ZO_Control* part :
       {static_cast<ZO_Control*>(Slot), static_cast<ZO_Control*>(ItemIcon),
        static_cast<ZO_Control*>(ItemName), static_cast<ZO_Control*>(AmountText)}) {
    part->SetParent(this);
  }
  // SetItem fills the labels and positions the icon, so the row is complete when construction
  // ends.
  SetItem(type, amount);
}

ZO_TradeItem::~ZO_TradeItem() {
  delete Slot;
  delete ItemIcon;
  delete ItemName;
  delete AmountText;
}

void ZO_TradeItem::SetItem(int32_t type, uint32_t amount) {
  ItemType = type;
  Amount = amount;
  ItemName->Text = std::string(ItemOrNone(type).Name);
  // The amount is shown through GroupDigits after "x ".
  AmountText->Text = "x " + GroupDigits(amount);
  // Only a valid item type with pictures loaded gets an icon; otherwise the icon is cleared.
  ItemIcon->SetLook(game_.Pictures != nullptr && IsItemType(type)
                        ? BorrowedPicture(game_.Pictures->ItemPictures(type, 1))
                        : nullptr);
  Place(X(), Y());
}

void ZO_TradeItem::Place(double x, double y) {
  MoveTo(x, y);
  // The icon is centred on (kBoxCentreX, kBoxCentreY) from the row: a 20 x 24 icon goes to x + 22,
  // y + 4.
  ItemIcon->MoveTo(x + kBoxCentreX - ItemIcon->Width() / 2,
                   y + kBoxCentreY - ItemIcon->Height() / 2);
  RequestRedraw();
}
