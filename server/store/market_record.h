#pragma once

// The market as the store keeps it: the stacks players put up for sale and the gold their
// sales earned, waiting to be taken.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "server/store/character_record.h"

struct MarketOfferRecord {
  int64_t Id = 0;      // never reused, so the oldest offer has the lowest
  int64_t Seller = 0;  // a character
  uint16_t Type = 0;
  uint32_t Amount = 0;   // the stack size
  uint32_t Price = 0;    // gold per item
  int64_t ListedAt = 0;  // seconds since the epoch

  bool operator==(const MarketOfferRecord&) const = default;
};

struct MarketContents {
  std::vector<MarketOfferRecord> Offers;  // by id
  std::map<int64_t, int64_t> Earnings;    // gold by character, never 0
};

// One market action as one transaction: the characters whose inventories it changed, written
// whole, an offer put up or taken down, and a seller's earned gold as it now stands. Gold and
// items are thus never in two places, or in none, whatever stops the server.
struct MarketChange {
  std::vector<CharacterRecord> Characters;
  std::optional<MarketOfferRecord> Added;
  int64_t Removed = 0;  // an offer's id; 0 none
  struct Earned {
    int64_t Character = 0;
    int64_t Gold = 0;
  };
  std::optional<Earned> Earnings;
};
