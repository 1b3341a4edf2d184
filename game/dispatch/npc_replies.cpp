// The NPC services' answers: the interaction that opens a shop's or the skill master's window,
// and the results of buying, selling and crafting. An offer naming an item or a spell past
// its table is dropped (and logged by the dispatcher).

#include <algorithm>
#include <string>

#include "data/item_table.h"
#include "data/spell_table.h"
#include "game/dispatch/dispatcher.h"
#include "game/view/game_screen.h"
#include "game/windows/barber_window.h"
#include "game/windows/guild_pages.h"
#include "game/windows/interaction_window.h"
#include "game/windows/registration_pages.h"
#include "game/windows/shop_pages.h"
#include "game/windows/skill_master_pages.h"
#include "protocol/messages.h"
#include "protocol/npc_interaction.h"
#include "ui/overlays.h"
#include "world/inventory.h"
#include "world/world.h"

namespace {

constexpr int32_t kGainedLine = 11;
constexpr int32_t kCraftSound = 27;

// Formats as amount, a space and the item name. For example, 5 of a type named Y gives "5 Y".
std::string Amount(uint32_t amount, int32_t type) {
  return std::to_string(amount) + " " + std::string(ItemOrNone(type).Name);
}

// Without a game view, nothing is refreshed.
void InventoryChanged(TDispatcher& d) {
  if (d.Game.View != nullptr) d.Game.View->InventoryChanged();
}

// True only when every sold, bought and craftable item, and every ingredient of each craftable
// item, is a known type. One unknown type rejects the whole shop, while empty lists pass.
bool KnownItems(const ShopInfo& shop) {
  auto known = [](const ShopItem& item) { return IsItemType(item.Type); };
  return std::all_of(shop.Selling.begin(), shop.Selling.end(), known) &&
         std::all_of(shop.Buying.begin(), shop.Buying.end(), known) &&
         std::all_of(shop.Craftable.begin(), shop.Craftable.end(), [](const CraftItem& item) {
           return IsItemType(item.Type) &&
                  std::all_of(item.Ingredients.begin(), item.Ingredients.end(),
                              [](const StoredStack& i) { return IsItemType(i.Type); });
         });
}

// True only when every offered spell number is in the spell table. An empty offer list passes.
bool KnownSpells(const SkillMasterInfo& master) {
  return std::all_of(master.Spells.begin(), master.Spells.end(),
                     [](const SpellOffer& offer) { return IsSpellNumber(offer.Spell); });
}

}  // namespace

namespace replies {

bool NpcInteraction(TDispatcher& d, ServerMessage& message) {
  // One window at a time: the message is left unread while one is open.
  if (InteractionWindow(d.Game) != nullptr) return true;
  std::optional<::NpcInteraction> interaction = ReadNpcInteraction(*message.Payload);
  if (!interaction) return false;
  // Shop and skill master offers are checked against the tables before their window opens. Guild
  // master, barber and registration windows open without asking MayOpen, while the priest's
  // question needs it.
  switch (interaction->Service) {
    case npc_service::kShop:
      // A failed check drops the message, and no window opens.
      if (!KnownItems(*interaction->Shop)) return false;
      OpenShop(d.Game, interaction->NpcRef, std::move(*interaction->Shop));
      return true;
    case npc_service::kSkillMaster:
      if (!KnownSpells(*interaction->Skills)) return false;
      OpenSkillMaster(d.Game, interaction->NpcRef, std::move(*interaction->Skills));
      return true;
    case npc_service::kGuildMaster:
      OpenGuildMaster(d.Game, interaction->NpcRef, std::move(interaction->Title));
      return true;
    case npc_service::kBarber:
      OpenBarber(d.Game);
      return true;
    case npc_service::kRegistration:
      OpenRegistrationOffice(d.Game, interaction->NpcRef, std::move(interaction->Title));
      return true;
    case npc_service::kPriest:
      // When MayOpen refuses, the wedding question is skipped, but the message still counts as
      // read.
      if (d.MayOpen()) AskForWedding(d.Game, interaction->NpcRef);
      return true;
    default:
      // Services the client does not know are read as far as their header.
      return true;
  }
}

// Code 0 is success, and on success an unknown item type drops the message. Codes 1 and 2 are
// warnings. Higher codes are read and show nothing.
bool ShopBuyResult(TDispatcher& d, ServerMessage& message) {
  const std::optional<TradeResult> result = ReadBuyResult(*message.Payload);
  if (!result) return false;
  switch (result->Code) {
    case 0: {
      if (!IsItemType(result->Type)) return false;
      ZO_Inventory& inventory = d.Game.State.Inventory;
      // The price leaves the gold stack; more than it holds empties it.
      inventory.RemoveItem(kGoldItem, std::min(result->Gold, inventory.AmountOf(kGoldItem)));
      inventory.AddItem(result->Type, result->Amount, kAnyFreePlace, false);
      InventoryChanged(d);
      const std::string bought = Amount(result->Amount, result->Type);
      d.StatusLine("You bought " + bought, kGainedLine);
      ShowInformation("[Information] You bought " + bought);
      return true;
    }
    case 1:
      ShowInformation("[Warning] Not enough inventory space to buy the requested items");
      return true;
    case 2:
      ShowInformation("[Warning] You don't have enough gold to buy the requested items");
      return true;
    default:
      return true;
  }
}

// Every nonzero code gives the same warning. On success, the gold is added before the sold items
// are taken away.
bool ShopSellResult(TDispatcher& d, ServerMessage& message) {
  const std::optional<TradeResult> result = ReadSellResult(*message.Payload);
  if (!result) return false;
  if (result->Code != 0) {
    ShowInformation("[Warning] Failed to sell item");
    return true;
  }
  if (!IsItemType(result->Type)) return false;
  ZO_Inventory& inventory = d.Game.State.Inventory;
  inventory.AddItem(kGoldItem, result->Gold, kAnyFreePlace, false);
  // The sold items are removed only when the full amount is held. Otherwise only the gold is
  // added, and the inventory keeps what it had.
  if (inventory.HasItem(result->Type, result->Amount)) {
    inventory.RemoveItem(result->Type, result->Amount);
  }
  InventoryChanged(d);
  const std::string sold = Amount(result->Amount, result->Type);
  d.StatusLine("You sold " + sold, kGainedLine);
  ShowInformation("[Information] You sold " + sold);
  return true;
}

// Success plays a sound and reports one crafted item, but the inventory is not changed here. Code
// 1 is lack of space, and every other code is a plain failure.
bool CraftResult(TDispatcher& d, ServerMessage& message) {
  const std::optional<::CraftResult> result = ReadCraftResult(*message.Payload);
  if (!result) return false;
  switch (result->Code) {
    case 0: {
      if (!IsItemType(result->Type)) return false;
      d.Game.Interface.PlaySound(kCraftSound);
      const std::string name(ItemOrNone(result->Type).Name);
      d.StatusLine("You crafted " + name, kGainedLine);
      // The count in this line is always one.
      ShowInformation("[Information] You crafted 1 " + name);
      return true;
    }
    case 1:
      ShowInformation("[Warning] Not enough inventory space to craft item");
      return true;
    default:
      ShowInformation("[Warning] Failed to craft item");
      return true;
  }
}

}  // namespace replies
