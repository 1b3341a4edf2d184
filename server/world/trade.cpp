// Trading between two players. One asks another in sight (TradeRange on the same map); the
// asked player's yes opens the window on both sides. Each side offers stacks it holds (one per
// item type, never quest items, 255 at most); every change of an offer shows both offers again
// and takes back both agreements. When both agreed, everything changes hands in one step: both
// inventories are worked out on copies first, and unless each side still holds its offer and
// has room and strength for what it receives, nothing moves and the trade ends. Both
// characters are then saved in one transaction. An abort, a map change, a death, walking out
// of range or leaving the game ends the trade for both with nothing moved.
#include <algorithm>
#include <cstdlib>

#include "data/item_classes.h"
#include "data/item_table.h"
#include "library/log.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "protocol/status_messages.h"
#include "protocol/trade_messages.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"
#include "server/world/world.h"

namespace {

// Question codes sent with kTradeRequest come first: one asks the receiver, the other tells both
// sides the window opens. The codes after them go with kTradeRefused and give the reason.
constexpr uint8_t kAskedStarts = 0;
constexpr uint8_t kTradeStarts = 1;
constexpr uint8_t kAlreadyRequested = 0;
constexpr uint8_t kIgnoresYou = 1;
constexpr uint8_t kIsTrading = 3;
constexpr uint8_t kCannotTrade = 4;
// Caps the number of distinct item types in one offer; amounts of a type already offered still
// merge.
constexpr size_t kMaxOfferStacks = 255;

// Keeps only type and amount of each offered stack, in the order the stacks were added.
std::vector<StoredStack> OnWire(const std::vector<StoredItem>& offer) {
  std::vector<StoredStack> stacks;
  for (const StoredItem& s : offer) stacks.push_back({s.Type, s.Amount});
  return stacks;
}

}  // namespace

// Both players must be present on the same map, within TradeRange on each axis. With range 5,
// (10,10) and (15,4) are out because y differs by 6. The coordinates are widened to int32 so the
// difference can go below zero before abs.
bool TWorld::InTradeRange(const Player& a, const Player& b) const {
  const CharacterRecord &ca = a.Character, &cb = b.Character;
  return a.Present && b.Present && ca.Map == cb.Map &&
         std::abs(int32_t{ca.X} - cb.X) <= Options.TradeRange &&
         std::abs(int32_t{ca.Y} - cb.Y) <= Options.TradeRange;
}

// One kind carries both questions and answers: kAsk starts a request, kDecline refuses one, and
// any other code up to kDecline accepts.
void TWorld::OnTradeRequest(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "trade request");
  if (!player) return;
  const std::optional<TradeAnswer> request = ReadTradeAnswer(payload);
  if (!request || request->Code > trade_answer::kDecline || request->Name.empty()) {
    return Refuse(*player, "trade request malformed");
  }
  auto refuse = [&](uint8_t code, const char* why) {
    RefuseWith(*player, why, false, server_kind::kTradeRefused, TradeRefusalPayload(code));
  };
  Player* other = PlayerNamed(request->Name);
  if (other == player) return Refuse(*player, "trade request with oneself");
  if (request->Code == trade_answer::kAsk) {
    // The wait is set before the later checks, so a failed ask also counts; a too-soon ask gets a
    // warning instead of a refusal.
    const uint64_t now = Server.NowMs();
    if (now < player->NextTradeRequestAt) {
      Log(id, "trade request too soon after the last");
      return SendPayload(id, server_kind::kWarning, WarningPayload(kWarningTradeWait));
    }
    player->NextTradeRequestAt = now + Options.PlayerRequestMs;
    if (!other) return refuse(kCannotTrade, "trade request with a player not in the game");
    // TradeAsked holds one session, so asking someone else replaces the earlier request and it can
    // no longer be answered.
    if (player->TradeAsked == other->Session) {
      return refuse(kAlreadyRequested, "trade requested twice");
    }
    if (Ignores(*other, *player)) return refuse(kIgnoresYou, "trade request to one who ignores");
    if (other->TradePartner != 0) return refuse(kIsTrading, "trade request to one trading");
    if (player->TradePartner != 0) return refuse(kCannotTrade, "trade request while trading");
    if (!InTradeRange(*player, *other)) return refuse(kCannotTrade, "trade request out of sight");
    player->TradeAsked = other->Session;
    return SendPayload(other->Session, server_kind::kTradeRequest,
                       TradeQuestionPayload({kAskedStarts, player->Character.Name}));
  }
  // An answer: only to a request this player was sent and nobody answered yet.
  if (!other || other->TradeAsked != id) return Log(id, "trade answer to no open request");
  // Cleared before the remaining checks, so each request gets at most one answer.
  other->TradeAsked = 0;
  if (request->Code == trade_answer::kDecline) {
    Log(id, "trade request declined");
    return SendPayload(other->Session, server_kind::kTradeRefused,
                       TradeRefusalPayload(kCannotTrade));
  }
  // Checked again because either side may have started another trade or moved since the ask.
  if (player->TradePartner != 0 || other->TradePartner != 0) {
    return refuse(kIsTrading, "trade accepted while one side trades");
  }
  if (!InTradeRange(*player, *other)) return refuse(kCannotTrade, "trade accepted out of sight");
  // Offers and agreements start empty, so nothing is left over from an earlier trade.
  for (Player* side : {player, other}) {
    side->TradeOffer.clear();
    side->TradeAgreed = false;
  }
  // The links are mutual, and every other trade step relies on each side's TradePartner naming the
  // other.
  player->TradePartner = other->Session;
  other->TradePartner = id;
  SendPayload(id, server_kind::kTradeRequest,
              TradeQuestionPayload({kTradeStarts, other->Character.Name}));
  SendPayload(other->Session, server_kind::kTradeRequest,
              TradeQuestionPayload({kTradeStarts, player->Character.Name}));
  Log(id, "trades with " + other->Character.Name);
}

void TWorld::OnTradeAction(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "trade action");
  if (!player) return;
  const std::optional<TradeAction> action = ReadTradeAction(payload);
  if (!action || action->Code > trade_action::kAgree) {
    return Refuse(*player, "trade action malformed");
  }
  // Null when the partner has left or no trade is open.
  Player* partner = player->TradePartner != 0 ? PlayerAt(player->TradePartner) : nullptr;
  // Sent while the other side ended the trade: stale, not hostile.
  if (!partner) return Log(id, "trade action outside a trade");
  std::vector<StoredItem>& offer = player->TradeOffer;
  // Offers hold one stack per type, so this finds the only stack of the action's type; add and
  // remove both use it.
  auto offered = std::find_if(offer.begin(), offer.end(),
                              [&](const StoredItem& s) { return s.Type == action->Type; });
  switch (action->Code) {
    case trade_action::kAbort:
      Log(id, "aborted the trade");
      return CancelTrade(*player);
    case trade_action::kAdd: {
      const ZO_ItemData* item = FindItem(action->Type);
      if (!item || action->Amount == 0) return Refuse(*player, "trade offer of no item");
      if (item->Class == kClassOther) {
        Log(id, "trade offer of a quest item");
        Notice(*player, "[Warning] You can't trade this item.");
        return;
      }
      // Held in 64 bits so the sum cannot wrap before the compare. With 3 offered, 4 more asked
      // and 6 held, 7 > 6 is refused.
      const uint64_t already = offered == offer.end() ? 0 : offered->Amount;
      if (already + action->Amount > AmountHeld(player->Character.Items, action->Type)) {
        Log(id, "trade offer of more than held");
        Notice(*player, "[Warning] You don't have that many.");
        return;
      }
      if (offered != offer.end()) {
        offered->Amount += action->Amount;
      } else if (offer.size() < kMaxOfferStacks) {
        offer.push_back({action->Type, action->Amount});
      } else {
        Log(id, "trade offer of too many stacks");
        Notice(*player, "[Warning] You can't offer more items.");
        return;
      }
      // Every change takes back both agreements through SendOffers.
      return SendOffers(*player, *partner);
    }
    case trade_action::kRemove:
      // Removal drops the whole stack whatever amount was sent.
      if (offered == offer.end()) return Log(id, "trade removal of an item not offered");
      offer.erase(offered);
      return SendOffers(*player, *partner);
    default:
      // The exchange runs on whichever agreement comes second; an agreement sent twice is ignored.
      if (player->TradeAgreed) return Log(id, "agreed twice");
      player->TradeAgreed = true;
      SendAgreement(*player, false);
      if (partner->TradeAgreed) ExchangeOffers(*player, *partner);
      return;
  }
}

// Clears both agreements first. Each side then gets both offers and two agreement updates, one for
// its partner's side and one for its own, each with Trading set.
void TWorld::SendOffers(Player& a, Player& b) {
  a.TradeAgreed = false;
  b.TradeAgreed = false;
  for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    TradeUpdate offers;
    offers.Code = trade_update::kOffers;
    offers.Partner = OnWire(other->TradeOffer);
    offers.Own = OnWire(self->TradeOffer);
    SendPayload(self->Session, server_kind::kTradeUpdate, TradeUpdatePayload(offers));
    for (bool own : {false, true}) {
      TradeUpdate state;
      state.Code = trade_update::kAgreement;
      state.OwnSide = own;
      state.Trading = true;
      SendPayload(self->Session, server_kind::kTradeUpdate, TradeUpdatePayload(state));
    }
  }
}

// The same update goes to the agreeing player as its own side and to its partner as the other
// side.
void TWorld::SendAgreement(Player& agreeing, bool trading) {
  TradeUpdate state;
  state.Code = trade_update::kAgreement;
  state.Trading = trading;
  state.OwnSide = true;
  SendPayload(agreeing.Session, server_kind::kTradeUpdate, TradeUpdatePayload(state));
  state.OwnSide = false;
  SendPayload(agreeing.TradePartner, server_kind::kTradeUpdate, TradeUpdatePayload(state));
}

// Works on copies. Both offers are removed before anything is added, so room freed by an outgoing
// stack can take an incoming one. Once ok is false, the && skips every later change.
void TWorld::ExchangeOffers(Player& a, Player& b) {
  std::vector<InventoryEntry> after_a = a.Character.Items, after_b = b.Character.Items;
  bool ok = true;
  for (const StoredItem& s : a.TradeOffer) ok = ok && RemoveItems(after_a, s.Type, s.Amount);
  for (const StoredItem& s : b.TradeOffer) ok = ok && RemoveItems(after_b, s.Type, s.Amount);
  for (const StoredItem& s : b.TradeOffer) {
    ok = ok && AddItems(after_a, s.Type, s.Amount) == AddOutcome::kAdded;
  }
  for (const StoredItem& s : a.TradeOffer) {
    ok = ok && AddItems(after_b, s.Type, s.Amount) == AddOutcome::kAdded;
  }
  ok = ok && CanCarry(a.Character, after_a) && CanCarry(b.Character, after_b);
  TradeUpdate end;
  // The real inventories are untouched; both sides get kAborted and a text before the trade is
  // cleared.
  if (!ok) {
    Log(a.Session, "trade failed: an offer is gone, or no room or strength for the other");
    end.Code = trade_update::kAborted;
    for (Player* side : {&a, &b}) {
      SendPayload(side->Session, server_kind::kTradeUpdate, TradeUpdatePayload(end));
      SendText(*side,
               "[Warning] The trade failed: an offer is no longer there, or there is no "
               "room or strength to carry what is received.");
    }
    return EndTrade(a, b);
  }
  // Only now does the result replace the inventories.
  a.Character.Items = std::move(after_a);
  b.Character.Items = std::move(after_b);
  // Each client removes and adds in the order the server did, so both grids stay equal.
  for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    for (const StoredItem& s : self->TradeOffer) {
      SendPayload(self->Session, server_kind::kItemsRemoved, ItemAmountPayload({s.Type, s.Amount}));
    }
    for (const StoredItem& s : other->TradeOffer) {
      SendPayload(self->Session, server_kind::kItemsAdded, ItemAmountPayload({s.Type, s.Amount}));
    }
  }
  end.Code = trade_update::kDone;
  for (Player* side : {&a, &b}) {
    SendPayload(side->Session, server_kind::kTradeUpdate, TradeUpdatePayload(end));
  }
  Log(a.Session, "traded with " + b.Character.Name);
  // The trade is cleared before the save; the snapshots taken by SaveTogether already hold the new
  // items.
  EndTrade(a, b);
  SaveTogether(a, b);
}

// Resets partner, offer and agreement on both sides; pending questions in TradeAsked are left
// alone.
void TWorld::EndTrade(Player& a, Player& b) {
  for (Player* side : {&a, &b}) {
    side->TradePartner = 0;
    side->TradeOffer.clear();
    side->TradeAgreed = false;
  }
}

// Only the partner is sent kAborted. If the partner is gone, only this side is reset.
void TWorld::CancelTrade(Player& player) {
  player.TradeAsked = 0;
  if (player.TradePartner == 0) return;
  Player* partner = PlayerAt(player.TradePartner);
  if (!partner) {
    player.TradePartner = 0;
    player.TradeOffer.clear();
    player.TradeAgreed = false;
    return;
  }
  TradeUpdate aborted;
  aborted.Code = trade_update::kAborted;
  SendPayload(partner->Session, server_kind::kTradeUpdate, TradeUpdatePayload(aborted));
  EndTrade(player, *partner);
}

// Tells this player itself, then CancelTrade tells the partner, so both sides hear kAborted;
// nothing is logged or sent when no trade is open.
void TWorld::AbortTrade(Player& player, const char* why) {
  player.TradeAsked = 0;
  if (player.TradePartner == 0) return;
  Log(player.Session, why);
  TradeUpdate aborted;
  aborted.Code = trade_update::kAborted;
  SendPayload(player.Session, server_kind::kTradeUpdate, TradeUpdatePayload(aborted));
  CancelTrade(player);
}

// Called after each move of a player. Both sides are cleared, so the partner's own check then
// returns at once.
void TWorld::KeepTradeInReach(Player& player) {
  if (player.TradePartner == 0) return;
  const Player* partner = PlayerAt(player.TradePartner);
  if (partner != nullptr && InTradeRange(player, *partner)) return;
  AbortTrade(player, "trade ended: the partner is out of reach");
}
