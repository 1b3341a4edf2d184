// Residents spoken to: a shop keeper shows its offer, the skill master its spells, the locker
// keeper the player's locker, a chest its stacks, a town board its posts and the guild master
// its services, the market clerk the market; everyone else answers with what it says.
// Purchases, sales and crafting follow, each checked against the shop's lists and what the
// character holds; the inventory changes exactly as the client's answer changes its own.
#include <algorithm>
#include <cstdlib>

#include "data/item_table.h"
#include "data/npc_table.h"
#include "library/log.h"
#include "protocol/action_requests.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "protocol/npc_interaction.h"
#include "protocol/object_messages.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"
#include "server/world/world.h"

namespace {

// Codes of the purchase and sale results (kinds 53, 54) and of the craft result (55).
constexpr uint8_t kTradeDone = 0;
// These codes are read per result kind. kBuyNoRoom is also sent for a purchase too heavy to carry.
constexpr uint8_t kBuyNoRoom = 1;
constexpr uint8_t kBuyNoGold = 2;
constexpr uint8_t kSaleRefused = 1;
constexpr uint8_t kCraftNoRoom = 1;
constexpr uint8_t kCraftMissing = 2;

// The client's purchase prompt offers 1..20 pieces.
constexpr uint32_t kMaxPurchase = 20;
// The sale result carries the gold in 30 bits.
constexpr uint64_t kMaxSaleGold = (1u << 30) - 1;

// Diagonal steps count as one; for example, (10,10) and (13,11) are 3 apart.
int32_t Chebyshev(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// Returns the first entry of that type in the list.
const ShopItem* Offered(const std::vector<ShopItem>& list, uint16_t type) {
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const ShopItem& i) { return i.Type == type; });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

// Returns null unless the NPC exists, is not a monster, is alive, shares the player's map, has the
// given role and is within TalkRange. Shop and market handlers call it on every request, so reach
// is checked again each time.
const WorldNpc* TWorld::ServiceNpc(const Player& player, uint32_t npc_id,
                                   std::string_view role) const {
  const WorldNpc* npc = FindNpc(npc_id);
  const CharacterRecord& c = player.Character;
  if (!npc || npc->Monster || npc->State != NpcState::kAlive || npc->Map != c.Map ||
      npc->Role != role || Chebyshev(npc->X, npc->Y, c.X, c.Y) > Options.TalkRange) {
    return nullptr;
  }
  return npc;
}

// Checks the role first and then every ServiceNpc condition, returning the first NPC that passes.
const WorldNpc* TWorld::NearbyService(const Player& player, std::string_view role) const {
  for (const auto& [id, npc] : Npcs) {
    if (npc.Role == role && ServiceNpc(player, id, role)) return &npc;
  }
  return nullptr;
}

// Matches a shop entry to the keeper by name; the first entry found wins.
const ShopStock* TWorld::StockOf(const WorldNpc& npc) const {
  for (const ShopStock& stock : Options.Shops) {
    if (stock.Keeper == npc.Name) return &stock;
  }
  return nullptr;
}

void TWorld::OnTalk(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "talk");
  if (!player) return;
  const std::optional<uint32_t> npc_id = ReadTalkRequest(payload);
  if (!npc_id) return Refuse(*player, "talk request malformed");
  const CharacterRecord& c = player->Character;
  const WorldNpc* npc = FindNpc(*npc_id);
  // An unknown NPC or one on another map is refused. Monsters and the dying are only logged, and
  // being out of range gets a notice.
  if (!npc || npc->Map != c.Map) return Refuse(*player, "talk to an NPC not on its map");
  // A right click on a monster, or on one still shown dying, says nothing.
  if (npc->Monster || npc->State != NpcState::kAlive) return Log(id, "talk to a monster");
  if (Chebyshev(npc->X, npc->Y, c.X, c.Y) > Options.TalkRange) {
    Notice(*player, "[Information] You are too far away.");
    return Log(id, "talk out of range");
  }
  // A keeper without a stock entry still opens its shop, with empty lists.
  if (npc->Role == "shop") {
    ShopInfo info;
    info.Name = npc->Name.empty() ? std::string(NPCOrNone(npc->Kind).Name) : npc->Name;
    if (const ShopStock* stock = StockOf(*npc)) {
      info.Selling = stock->Selling;
      info.Buying = stock->Buying;
      info.Craftable = stock->Craftable;
    }
    return SendPayload(id, server_kind::kNpcInteraction, ShopInteractionPayload(npc->Id, info));
  }
  if (npc->Role == "skills") return OfferSkills(*player, *npc);
  if (npc->Role == "locker") return OpenLocker(*player, *npc);
  if (npc->Role == "chest") return OpenChest(*player, *npc);
  if (npc->Role == "board") return OpenBoard(*player, *npc);
  if (npc->Role == "guild") return OpenGuildMaster(*player, *npc);
  if (npc->Role == "market") return OpenMarket(*player, *npc);
  if (npc->Role == "registry") return OpenRegistry(*player, *npc);
  if (npc->Role == "priest") return OpenPriest(*player, *npc);
  if (npc->Role == "pets") return TalkToPetKeeper(*player, *npc);
  if (npc->Role == "barber") {
    return SendPayload(id, server_kind::kNpcInteraction,
                       PlainInteractionPayload(npc_service::kBarber, npc->Id));
  }
  // Quest talk takes precedence over the NPC's plain saying.
  if (TalkAboutQuests(*player, *npc)) return;
  if (!npc->Says.empty()) NpcSays(*npc, npc->Says);
}

void TWorld::NpcSays(const WorldNpc& npc, const std::string& text) {
  SendToViewers({ObjectKind::kNpc, npc.Id}, server_kind::kObjectSpeaks,
                [&](const ProtocolWidths& w, uint32_t oid) {
                  return ObjectSpeaksPayload({oid, text}, w);
                });
}

void TWorld::OnBuy(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "purchase");
  if (!player) return;
  const std::optional<BuyRequest> request = ReadBuyRequest(payload);
  if (!request) return Refuse(*player, "purchase request malformed");
  const WorldNpc* keeper = ServiceNpc(*player, request->NpcRef, "shop");
  if (!keeper) return Refuse(*player, "purchase from no shop keeper in reach");
  const ShopStock* stock = StockOf(*keeper);
  const ShopItem* offer = stock ? Offered(stock->Selling, request->Type) : nullptr;
  if (!offer || request->Amount < 1 || request->Amount > kMaxPurchase) {
    return Refuse(*player, "purchase of an item the shop does not sell, or of no or too many");
  }
  CharacterRecord& c = player->Character;
  // Taken in 64 bits because the price is multiplied by up to 20 pieces.
  const uint64_t total = uint64_t{offer->Price} * request->Amount;
  // Only the answer's price is clamped to kMaxStackAmount; the gold check below uses the full
  // total.
  TradeResult result = {kTradeDone, request->Type, request->Amount,
                        static_cast<uint32_t>(std::min<uint64_t>(total, kMaxStackAmount))};
  auto refuse = [&](uint8_t code, const char* why) {
    result.Code = code;
    RefuseWith(*player, why, false, server_kind::kShopBuyResult, BuyResultPayload(result));
  };
  if (AmountHeld(c.Items, kGoldItem) < total) return refuse(kBuyNoGold, "purchase without gold");
  // The client takes the price from its gold stack first, then adds the items.
  std::vector<InventoryEntry> after = c.Items;
  if (total > 0) RemoveItems(after, kGoldItem, static_cast<uint32_t>(total));
  if (AddItems(after, request->Type, request->Amount) != AddOutcome::kAdded) {
    return refuse(kBuyNoRoom, "purchase without room in the grid");
  }
  if (!CanCarry(c, after)) return refuse(kBuyNoRoom, "purchase too heavy to carry");
  // The inventory is replaced only after the gold, room and weight checks all pass.
  c.Items = std::move(after);
  SendPayload(id, server_kind::kShopBuyResult, BuyResultPayload(result));
}

void TWorld::OnSell(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "sale");
  if (!player) return;
  const std::optional<SellRequest> request = ReadSellRequest(payload);
  if (!request) return Refuse(*player, "sale request malformed");
  const WorldNpc* keeper = ServiceNpc(*player, request->NpcRef, "shop");
  if (!keeper) return Refuse(*player, "sale to no shop keeper in reach");
  const ShopStock* stock = StockOf(*keeper);
  const ShopItem* offer = stock ? Offered(stock->Buying, request->Type) : nullptr;
  if (!offer || request->Amount == 0) {
    return Refuse(*player, "sale of an item the shop does not buy, or of none");
  }
  CharacterRecord& c = player->Character;
  const uint64_t gold = uint64_t{offer->Price} * request->Amount;
  // The answer's gold is clamped so even a refusal fits its 30 bits, which is at most
  // 1,073,741,823. A sale above that is refused at the check below: for example, a price of 100
  // for 20,000,000 pieces gives 2,000,000,000.
  TradeResult result = {kTradeDone, request->Type, request->Amount,
                        static_cast<uint32_t>(std::min<uint64_t>(gold, kMaxSaleGold))};
  auto refuse = [&](const char* why) {
    result.Code = kSaleRefused;
    RefuseWith(*player, why, false, server_kind::kShopSellResult, SellResultPayload(result));
  };
  // Worn items are not in the grid: only what it carries may be sold.
  if (request->Amount > AmountHeld(c.Items, request->Type)) {
    return refuse("sale of more than the character carries");
  }
  if (gold > kMaxSaleGold) return refuse("sale for more gold than the answer carries");
  // The client adds the gold first (a new gold stack needs a free place), then takes the items.
  std::vector<InventoryEntry> after = c.Items;
  // The gold is added first; this fails when the gold stack can hold no more or a new stack has no
  // free place.
  if (gold > 0 && AddItems(after, kGoldItem, static_cast<uint32_t>(gold)) != AddOutcome::kAdded) {
    return refuse("sale for more gold than the gold stack holds, or without room for it");
  }
  // This cannot come up short, since the amount was checked against what the grid holds.
  RemoveItems(after, request->Type, request->Amount);
  c.Items = std::move(after);
  SendPayload(id, server_kind::kShopSellResult, SellResultPayload(result));
}

void TWorld::OnCraft(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "crafting");
  if (!player) return;
  const std::optional<CraftRequest> request = ReadCraftRequest(payload);
  if (!request) return Refuse(*player, "craft request malformed");
  const WorldNpc* keeper = ServiceNpc(*player, request->NpcRef, "shop");
  if (!keeper) return Refuse(*player, "crafting at no shop keeper in reach");
  const ShopStock* stock = StockOf(*keeper);
  const CraftItem* recipe = nullptr;
  if (stock) {
    for (const CraftItem& item : stock->Craftable) {
      // The loop does not stop at a match, so if several recipes share the type, the last one
      // wins.
      if (item.Type == request->Type) recipe = &item;
    }
  }
  if (!recipe) return Refuse(*player, "crafting of an item the shop does not make");
  CharacterRecord& c = player->Character;
  auto refuse = [&](uint8_t code, const char* why) {
    RefuseWith(*player, why, false, server_kind::kCraftResult,
               CraftResultPayload({code, request->Type}));
  };
  // The client removes each ingredient (kind 42), then adds what was made (41).
  std::vector<InventoryEntry> after = c.Items;
  // Each ingredient is removed from the copy in turn, so repeated ingredient types are taken
  // cumulatively.
  for (const StoredStack& ingredient : recipe->Ingredients) {
    if (!RemoveItems(after, ingredient.Type, ingredient.Amount)) {
      return refuse(kCraftMissing, "crafting without every ingredient");
    }
  }
  if (AddItems(after, recipe->Type, 1) != AddOutcome::kAdded || !CanCarry(c, after)) {
    return refuse(kCraftNoRoom, "crafting without room or strength for the result");
  }
  c.Items = std::move(after);
  // The removal messages follow the recipe's order, one per ingredient, before the made item is
  // added.
  for (const StoredStack& ingredient : recipe->Ingredients) {
    SendPayload(id, server_kind::kItemsRemoved,
                ItemAmountPayload({ingredient.Type, ingredient.Amount}));
  }
  SendPayload(id, server_kind::kItemsAdded, ItemAmountPayload({recipe->Type, 1}));
  SendPayload(id, server_kind::kCraftResult, CraftResultPayload({kTradeDone, recipe->Type}));
}
