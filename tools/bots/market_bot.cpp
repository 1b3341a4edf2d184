/*
 * Plays a market customer for a bot that entered beside the clerk. Until the market window opens,
 * Act talks to the townsfolk in reach in turn; once open, it acts at a player's pace with one
 * request in flight, waiting for its answer or four seconds before the next. Handle keeps what the
 * server tells it: items carried, item types on sale, the bot's own offers and earnings, and the
 * offers just looked at, which the next Act buys from. Enter sets the carried items from the
 * welcome and item messages then add or take away.
 */
#include "tools/bots/market_bot.h"

#include <algorithm>

#include "protocol/action_requests.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "tools/bots/bot.h"

namespace {

constexpr uint16_t kGold = 0;
// The stack sizes the market takes; the bots offer the smaller ones, which they can fill.
constexpr uint32_t kStacks[] = {1, 5, 25};
constexpr uint32_t kHighestPrice = 12;
// A seller may have this many offers at once.
constexpr size_t kMaxOwnOffers = 20;
// A player's pace at a market window, and how long an answer may take.
constexpr uint64_t kStepMs = 150;
constexpr uint64_t kStepJitterMs = 150;
constexpr uint64_t kAnswerWithinMs = 4000;
constexpr uint64_t kTalkAgainMs = 1500;

}  // namespace

TMarketTrader::TMarketTrader(TBotLink& link, std::mt19937& random, BotCounters& counters)
    : Link(link), Random(random), Counters(counters) {}

void TMarketTrader::Enter(const std::vector<WelcomeItem>& items) {
  Carried.clear();
  // Several entries of one type add up to one count.
  for (const WelcomeItem& item : items) Carried[item.Type] += item.Amount;
}

bool TMarketTrader::Unreadable(const char* what) {
  ++Counters.Errors[std::string("unreadable ") + what];
  return true;
}

uint64_t TMarketTrader::Held(uint16_t type) const {
  const auto it = Carried.find(type);
  return it == Carried.end() ? 0 : it->second;
}

bool TMarketTrader::Handle(uint8_t kind, TBitStream& payload, uint64_t now) {
  // A sale is answered either by the updated own-offer list or by a refusal; either one ends the
  // wait.
  const bool refused_sale =
      kind == server_kind::kMarketSellRefused && WaitingFor == server_kind::kMarketOwnOffers;
  if (kind == WaitingFor || refused_sale) WaitingSince = 0;
  switch (kind) {
    case server_kind::kItemsAdded:
    case server_kind::kItemsRemoved: {
      const std::optional<ItemAmount> change = ReadItemAmount(payload);
      if (!change) return Unreadable("item change");
      uint64_t& held = Carried[change->Type];
      if (kind == server_kind::kItemsAdded) {
        held += change->Amount;
      } else if (held < change->Amount) {
        ++Counters.Errors["more items removed than carried"];
        held = 0;
      } else {
        held -= change->Amount;
      }
      return true;
    }
    case server_kind::kMarketItems: {
      const std::optional<MarketItems> items = ReadMarketItems(payload);
      if (!items) return Unreadable("market list");
      switch (items->Code) {
        case market_list::kOpen:
          MarketOpen = true;
          TypesOnSale.clear();
          NextActAt = now + kStepMs;
          break;
        case market_list::kWhole:
          TypesOnSale.clear();
          for (const MarketItem& item : items->Items) TypesOnSale[item.ItemType] = item.Amount;
          break;
        case market_list::kAdded:
          // Counts offers per type: each addition raises the count and each removal lowers it,
          // dropping the type at the last one, so Look picks only types with offers.
          ++TypesOnSale[items->ItemType];
          break;
        case market_list::kRemoved:
          if (auto it = TypesOnSale.find(items->ItemType); it != TypesOnSale.end()) {
            if (it->second <= 1) {
              TypesOnSale.erase(it);
            } else {
              --it->second;
            }
          }
          break;
        case market_list::kClose:
          MarketOpen = false;
          // The next opening starts the talking rotation from the first townsperson again.
          TalkedTo = 0;
          break;
        default:
          break;
      }
      return true;
    }
    case server_kind::kMarketOwnOffers: {
      const std::optional<MarketOwnOffers> own = ReadMarketOwnOffers(payload);
      if (!own) return Unreadable("own market offers");
      OwnOffers = own->Offers;
      Earned = own->Gold;
      return true;
    }
    case server_kind::kMarketOffers: {
      Looked = ReadMarketTypeOffers(payload);
      // A list that fails to read leaves Looked empty, so Act has nothing to buy.
      return Looked || Unreadable("market offers");
    }
    case server_kind::kMarketRetrieveResult: {
      const std::optional<MarketResult> result = ReadMarketRetrieveResult(payload);
      if (!result) return Unreadable("market retrieval");
      ++(result->Code == 0 ? Counters.MarketRetrieved : Counters.MarketRefused);
      return true;
    }
    case server_kind::kMarketBuyResult: {
      const std::optional<MarketResult> result = ReadMarketBuyResult(payload);
      if (!result) return Unreadable("market purchase");
      ++(result->Code == 0 ? Counters.MarketBought : Counters.MarketRefused);
      return true;
    }
    case server_kind::kMarketSellRefused:
      ++Counters.MarketRefused;
      return ReadMarketSellRefused(payload) || Unreadable("market refusal");
    default:
      // Any other kind is left to the caller.
      return false;
  }
}

void TMarketTrader::Act(const std::vector<uint32_t>& townsfolk, uint64_t now) {
  if (!MarketOpen) return Talk(townsfolk, now);
  // An unanswered request holds the bot back for up to 4000 ms; after that it goes on without the
  // answer.
  if (WaitingSince != 0 && now - WaitingSince < kAnswerWithinMs) return;
  if (now < NextActAt) return;
  // Each act is followed by a pause of 150 to 299 ms.
  NextActAt = now + kStepMs + Random() % kStepJitterMs;
  // Offers just looked at are bought at once, before another buyer takes them.
  if (Looked && Buy(now)) return;
  Looked.reset();
  if (Earned > 0 && Random() % 2 == 0 && RetrieveGold(now)) return;
  // 0..3 tries a sale, 4..8 a look and 9 a retrieval of an unsold stack; a sale with nothing to
  // sell falls to a look, and a look with nothing on sale falls to the retrieval.
  const uint32_t pick = Random() % 10;
  if (pick < 4 && Sell(now)) return;
  if (pick < 9 && Look(now)) return;
  RetrieveStack(now);
}

void TMarketTrader::Talk(const std::vector<uint32_t>& townsfolk, uint64_t now) {
  if (now < NextTalkAt || townsfolk.empty()) return;
  NextTalkAt = now + kTalkAgainMs;
  // Each in turn: the clerk is one of them.
  const uint32_t npc = townsfolk[TalkedTo++ % townsfolk.size()];
  Link.Send(client_kind::kTalk, TalkRequestPayload(npc));
}

void TMarketTrader::Request(uint8_t kind, std::unique_ptr<TBitStream> payload, uint64_t now) {
  // A payload that could not be built is counted as an error and nothing is sent, so no wait
  // starts.
  if (!payload) {
    ++Counters.Errors["a market request its fields cannot carry"];
    return;
  }
  Link.Send(kind, std::move(payload));
  // Zero means no wait, so a request at time 0 is recorded as 1.
  WaitingSince = std::max<uint64_t>(now, 1);
  WaitingFor = kind == client_kind::kMarketSell       ? server_kind::kMarketOwnOffers
               : kind == client_kind::kMarketOffers   ? server_kind::kMarketOffers
               : kind == client_kind::kMarketRetrieve ? server_kind::kMarketRetrieveResult
                                                      : server_kind::kMarketBuyResult;
}

bool TMarketTrader::Sell(uint64_t now) {
  // At the cap of kMaxOwnOffers, only looking, buying and retrieving remain.
  if (OwnOffers.size() >= kMaxOwnOffers) return false;
  std::vector<std::pair<uint16_t, uint32_t>> stacks;
  for (const auto& [type, amount] : Carried) {
    if (type == kGold) continue;
    for (uint32_t stack : kStacks) {
      if (stack <= amount) stacks.emplace_back(type, stack);
    }
  }
  if (stacks.empty()) return false;
  const auto [type, amount] = stacks[Random() % stacks.size()];
  // Price per item, from 1 to 12 gold.
  const uint32_t price = 1 + Random() % kHighestPrice;
  ++Counters.MarketOffered;
  Request(client_kind::kMarketSell, MarketSellPayload({type, amount, price}), now);
  return true;
}

bool TMarketTrader::Look(uint64_t now) {
  if (TypesOnSale.empty()) return false;
  auto it = TypesOnSale.begin();
  std::advance(it, Random() % TypesOnSale.size());
  Request(client_kind::kMarketOffers, MarketOffersRequestPayload(it->first), now);
  return true;
}

bool TMarketTrader::Buy(uint64_t now) {
  const uint64_t gold = Held(kGold);
  std::vector<MarketOffer> affordable;
  for (const MarketOffer& offer : Looked->Offers) {
    // Computed in 64 bits: 25 items at 12 each cost 300, and that much gold must be carried.
    if (uint64_t{offer.Amount} * offer.Price > gold) continue;
    // The market refuses a seller its own stacks; an offer just like one of them may be one.
    const bool own = std::any_of(OwnOffers.begin(), OwnOffers.end(), [&](const MarketOffer& o) {
      return o.ItemType == offer.ItemType && o.Amount == offer.Amount && o.Price == offer.Price;
    });
    if (!own) affordable.push_back(offer);
  }
  // The looked-at list is used once, whether or not anything is bought.
  Looked.reset();
  if (affordable.empty()) return false;
  const MarketOffer& offer = affordable[Random() % affordable.size()];
  Request(client_kind::kMarketBuy, MarketBuyPayload(offer), now);
  return true;
}

bool TMarketTrader::RetrieveGold(uint64_t now) {
  // Asks for all the earnings the latest own-offer list reported.
  Request(client_kind::kMarketRetrieve, MarketRetrievePayload({kGold, Earned, 0}), now);
  return true;
}

bool TMarketTrader::RetrieveStack(uint64_t now) {
  if (OwnOffers.empty()) return false;
  const MarketOffer& offer = OwnOffers[Random() % OwnOffers.size()];
  Request(client_kind::kMarketRetrieve, MarketRetrievePayload({offer.ItemType, offer.Amount, 0}),
          now);
  return true;
}
