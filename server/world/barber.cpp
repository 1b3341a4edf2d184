// The barber: a new hair style, hair colour or skin for the price both ends compute, paid from
// the gold stack. The player's client learns its new look from the own-appearance message,
// everyone else who sees the player from the player appearing again.
#include "protocol/barber_messages.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "server/world/inventory.h"
#include "server/world/world.h"

void TWorld::OnBuyHairStyle(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "hair style");
  if (!player) return;
  const std::optional<HairChoice> wanted = ReadHairStyleRequest(payload);
  if (!wanted || wanted->Style >= kHairStyleCount || wanted->Colour >= kHairColourCount ||
      wanted->Skin >= kSkinCount) {
    return Refuse(*player, "hair style request malformed or out of range");
  }
  if (!NearbyService(*player, "barber")) {
    Notice(*player, "[Information] You are too far away.");
    return Log(id, "hair style away from a barber");
  }
  CharacterRecord& c = player->Character;
  const HairChoice current{c.Look.HairStyle, c.Look.HairColour, c.Look.Skin};
  const uint64_t price = BarberPrice(c.Level, current, *wanted);
  if (price == 0) return Log(id, "hair style unchanged");
  if (price > AmountHeld(c.Items, kGoldItem) ||
      !RemoveItems(c.Items, kGoldItem, static_cast<uint32_t>(price))) {
    Notice(*player, "[Warning] You don't have enough gold for this hair style.");
    return Log(id, "hair style without the gold");
  }
  c.Look.HairStyle = wanted->Style;
  c.Look.HairColour = wanted->Colour;
  c.Look.Skin = wanted->Skin;
  Save(*player);
  SendPayload(id, server_kind::kItemsRemoved,
              ItemAmountPayload({kGoldItem, static_cast<uint32_t>(price)}));
  SendPayload(id, server_kind::kAppearanceChanges,
              AppearanceChangePayload(
                  {c.Look.Gender, c.Look.Skin, c.Look.HairStyle, c.Look.HairColour, -1}));
  ShowNewLook(*player);
  Notice(*player, "[Information] Your new look cost " + std::to_string(price) + " gold.");
}
