// The market in the store. Each action is written in one transaction with the characters it
// changed, so the database never holds an item or a piece of gold twice or not at all.
#include "library/log.h"
#include "server/store/account_store.h"
#include "server/store/sql_helpers.h"

namespace {

// What the market accepts; rows outside it (a database edited by hand) are left unloaded.
constexpr int64_t kMaxPrice = 10000000;
// Amounts above one stack are refused on load, just like prices above kMaxPrice.
constexpr int64_t kMaxStack = 500;

}  // namespace

// Prepares the five market statements. Offers are inserted with the id carried in the record. The
// earnings upsert sets gold to the given total rather than adding to it. Like offers, earnings of
// a character deleted meanwhile insert nothing yet still step to DONE.
bool TAccountStore::PrepareMarketStatements(std::string* error) {
  const StatementSql statements[] = {
      {&SelectMarketOffers,
       "SELECT id, seller, item_type, amount, price, listed_at FROM market_offers ORDER BY id"},
      {&SelectMarketEarnings, "SELECT character_id, gold FROM market_earnings WHERE gold > 0"},
      // An offer of a character deleted meanwhile is not brought back.
      {&InsertMarketOffer,
       "INSERT INTO market_offers (id, seller, item_type, amount, price, listed_at) "
       "SELECT ?1, ?2, ?3, ?4, ?5, ?6 WHERE EXISTS (SELECT 1 FROM characters WHERE id = ?2)"},
      {&RemoveMarketOffer, "DELETE FROM market_offers WHERE id = ?1"},
      {&UpsertMarketEarnings,
       "INSERT INTO market_earnings (character_id, gold) SELECT ?1, ?2 "
       "WHERE EXISTS (SELECT 1 FROM characters WHERE id = ?1) "
       "ON CONFLICT (character_id) DO UPDATE SET gold = excluded.gold"},
  };
  return PrepareAll(Db, statements, error);
}

// Finalizes the five statements that PrepareMarketStatements prepares.
void TAccountStore::FinalizeMarketStatements() {
  for (sqlite3_stmt* s : {SelectMarketOffers, SelectMarketEarnings, InsertMarketOffer,
                          RemoveMarketOffer, UpsertMarketEarnings}) {
    sqlite3_finalize(s);
  }
}

// Loads the offers in id order and the positive earnings. An offer is skipped with a warning
// unless its type is 1..65535, its amount 1..500 and its price 1..10000000, so an amount of 600
// drops that offer. Seller and ListedAt are taken as stored.
MarketContents TAccountStore::LoadMarket() {
  std::lock_guard lock(Lock);
  MarketContents market;
  int rc;
  {
    StatementUse use(SelectMarketOffers);
    while ((rc = sqlite3_step(SelectMarketOffers)) == SQLITE_ROW) {
      MarketOfferRecord o;
      o.Id = sqlite3_column_int64(SelectMarketOffers, 0);
      o.Seller = sqlite3_column_int64(SelectMarketOffers, 1);
      // The -1 fallback marks a column outside its range, which the check below turns into a skip.
      const int64_t type = ColumnIn(SelectMarketOffers, 2, 1, 0xFFFF, -1);
      const int64_t amount = ColumnIn(SelectMarketOffers, 3, 1, kMaxStack, -1);
      const int64_t price = ColumnIn(SelectMarketOffers, 4, 1, kMaxPrice, -1);
      if (type < 0 || amount < 0 || price < 0) {
        LogWarning("store", "market offer " + std::to_string(o.Id) + " is out of range; skipped");
        continue;
      }
      o.Type = static_cast<uint16_t>(type);
      o.Amount = static_cast<uint32_t>(amount);
      o.Price = static_cast<uint32_t>(price);
      o.ListedAt = sqlite3_column_int64(SelectMarketOffers, 5);
      market.Offers.push_back(o);
    }
    if (rc != SQLITE_DONE) LogError("loading the market offers");
  }
  {
    StatementUse use(SelectMarketEarnings);
    while ((rc = sqlite3_step(SelectMarketEarnings)) == SQLITE_ROW) {
      // Gold outside 1..INT64_MAX reads as 0 and is not stored, so Earnings never holds 0.
      const int64_t gold = ColumnIn(SelectMarketEarnings, 1, 1, INT64_MAX, 0);
      if (gold > 0) market.Earnings[sqlite3_column_int64(SelectMarketEarnings, 0)] = gold;
    }
    if (rc != SQLITE_DONE) LogError("loading the market earnings");
  }
  return market;
}

// Writes the changed characters first, then the added offer, the removed offer and the seller's
// new earnings total. Once ok is false, the && skips every later step, and End receives the
// result. An offer id that matches no row still deletes successfully.
bool TAccountStore::SaveMarketChange(const MarketChange& change) {
  std::lock_guard lock(Lock);
  if (!Begin()) return false;
  bool ok = true;
  for (const CharacterRecord& c : change.Characters) {
    ok = ok && WriteState(c) && WriteChildren(c);
  }
  auto step = [&](sqlite3_stmt* s, const char* what) {
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    LogError(what);
    return false;
  };
  if (ok && change.Added) {
    const MarketOfferRecord& o = *change.Added;
    StatementUse use(InsertMarketOffer);
    sqlite3_bind_int64(InsertMarketOffer, 1, o.Id);
    sqlite3_bind_int64(InsertMarketOffer, 2, o.Seller);
    sqlite3_bind_int64(InsertMarketOffer, 3, o.Type);
    sqlite3_bind_int64(InsertMarketOffer, 4, o.Amount);
    sqlite3_bind_int64(InsertMarketOffer, 5, o.Price);
    sqlite3_bind_int64(InsertMarketOffer, 6, o.ListedAt);
    ok = step(InsertMarketOffer, "putting up a market offer");
  }
  // A Removed of 0 means no offer is taken down.
  if (ok && change.Removed != 0) {
    StatementUse use(RemoveMarketOffer);
    sqlite3_bind_int64(RemoveMarketOffer, 1, change.Removed);
    ok = step(RemoveMarketOffer, "taking down a market offer");
  }
  if (ok && change.Earnings) {
    StatementUse use(UpsertMarketEarnings);
    sqlite3_bind_int64(UpsertMarketEarnings, 1, change.Earnings->Character);
    sqlite3_bind_int64(UpsertMarketEarnings, 2, change.Earnings->Gold);
    ok = step(UpsertMarketEarnings, "keeping market earnings");
  }
  return End(ok);
}
