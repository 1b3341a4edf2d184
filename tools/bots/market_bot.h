#pragma once

// A bot's dealings at the market: it talks to the townsfolk in reach until one opens the
// market, then trades as a busy player would: puts stacks of what it carries up for sale,
// looks at a type's offers and buys one it can pay for, takes back the gold its sales earned
// and now and then an unsold stack. It makes or destroys no gold or item itself: every change
// to what it carries is one the server made and reported. One request at a time, each waiting
// for its answer (or a few seconds), as a player waits for the window to update.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "library/bit_stream.h"
#include "protocol/market_messages.h"
#include "protocol/welcome.h"
#include "tools/bots/bot_link.h"

struct BotCounters;

class TMarketTrader {
 public:
  TMarketTrader(TBotLink& link, std::mt19937& random, BotCounters& counters);

  // What the character carries on entering.
  void Enter(const std::vector<WelcomeItem>& items);
  // Handles the market's messages and the inventory's; false for any other kind.
  bool Handle(uint8_t kind, TBitStream& payload, uint64_t now);
  // The next step, when one is due. `townsfolk`: the NPC ids of the named residents within
  // talking reach, nearest first.
  void Act(const std::vector<uint32_t>& townsfolk, uint64_t now);

  bool Open() const { return MarketOpen; }

 private:
  void Talk(const std::vector<uint32_t>& townsfolk, uint64_t now);
  void Request(uint8_t kind, std::unique_ptr<TBitStream> payload, uint64_t now);
  bool Sell(uint64_t now);
  bool Look(uint64_t now);
  bool Buy(uint64_t now);
  bool RetrieveGold(uint64_t now);
  bool RetrieveStack(uint64_t now);
  uint64_t Held(uint16_t type) const;
  // Counts a message that does not read; true, as it was the market's.
  bool Unreadable(const char* what);

  TBotLink& Link;
  std::mt19937& Random;
  BotCounters& Counters;

  bool MarketOpen = false;
  size_t TalkedTo = 0;  // townsfolk tried so far
  uint64_t NextTalkAt = 0;
  uint64_t NextActAt = 0;
  uint64_t WaitingSince = 0;  // 0: no request unanswered
  uint8_t WaitingFor = 0;     // the server kind that answers it

  std::map<uint16_t, uint64_t> Carried;      // item type -> amount
  std::map<uint16_t, uint32_t> TypesOnSale;  // item type -> offers
  std::vector<MarketOffer> OwnOffers;
  uint32_t Earned = 0;
  // The offers of the type looked at last, to buy from on the next step.
  std::optional<MarketTypeOffers> Looked;
};
