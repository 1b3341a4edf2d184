// Guilds in the store. A guild is always written whole (its row, its rank names, its members)
// together with the characters whose gold moved, so the database never holds gold twice or
// not at all, and a membership never outlives its guild.
#include <algorithm>

#include "library/log.h"
#include "server/store/account_store.h"
#include "server/store/sql_helpers.h"

namespace {

// The longest texts the guild services carry; longer ones edited into the database are cut.
constexpr size_t kMaxTagLength = 3;
constexpr size_t kMaxNameLength = 31;
constexpr size_t kMaxDescriptionLength = 255;
constexpr size_t kMaxRankNameLength = 31;

}  // namespace

// Prepares the nine guild statements through PrepareAll. On an id conflict the upsert leaves
// created unchanged, so a guild keeps the creation time of its first write. Members are selected
// in order of guild, rank and character id, so each guild's list starts with its owner (rank 0).
bool TAccountStore::PrepareGuildStatements(std::string* error) {
  const StatementSql statements[] = {
      {&SelectGuilds, "SELECT id, tag, name, description, funds, created FROM guilds ORDER BY id"},
      {&SelectGuildRanks, "SELECT guild_id, rank, name FROM guild_ranks"},
      {&SelectGuildMembers,
       "SELECT guild_members.guild_id, guild_members.character_id, characters.name, "
       "guild_members.rank FROM guild_members JOIN characters ON characters.id = "
       "guild_members.character_id ORDER BY guild_members.guild_id, guild_members.rank, "
       "characters.id"},
      {&UpsertGuild,
       "INSERT INTO guilds (id, tag, name, description, funds, created) "
       "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (id) DO UPDATE SET tag = excluded.tag, "
       "name = excluded.name, description = excluded.description, funds = excluded.funds"},
      {&ClearGuildRanks, "DELETE FROM guild_ranks WHERE guild_id = ?1"},
      {&InsertGuildRank, "INSERT INTO guild_ranks (guild_id, rank, name) VALUES (?1, ?2, ?3)"},
      {&ClearGuildMembers, "DELETE FROM guild_members WHERE guild_id = ?1"},
      // A character deleted meanwhile is not brought back as a member.
      {&InsertGuildMember,
       "INSERT INTO guild_members (character_id, guild_id, rank) SELECT ?1, ?2, ?3 "
       "WHERE EXISTS (SELECT 1 FROM characters WHERE id = ?1)"},
      {&RemoveGuild, "DELETE FROM guilds WHERE id = ?1"},
  };
  return PrepareAll(Db, statements, error);
}

// Finalizes the same nine statements that PrepareGuildStatements prepares, so a statement added to
// one list must also be added to the other.
void TAccountStore::FinalizeGuildStatements() {
  for (sqlite3_stmt* s :
       {SelectGuilds, SelectGuildRanks, SelectGuildMembers, UpsertGuild, ClearGuildRanks,
        InsertGuildRank, ClearGuildMembers, InsertGuildMember, RemoveGuild}) {
    sqlite3_finalize(s);
  }
}

// Builds every guild in three passes under the lock: the guild rows first, then the rank names and
// members attached by guild id. A rank or member row whose guild id was not loaded in the first
// pass is skipped. A failed step is logged, and the guilds read up to that point are still
// returned.
std::vector<GuildRecord> TAccountStore::LoadGuilds() {
  std::lock_guard lock(Lock);
  std::vector<GuildRecord> guilds;
  // A binary search over guilds is valid because SelectGuilds orders rows by id and they are
  // appended in that order. With ids 3, 7 and 9, a lookup of 7 lands on the second guild and a
  // lookup of 5 gives nullptr.
  auto find = [&](int64_t id) -> GuildRecord* {
    auto it = std::lower_bound(guilds.begin(), guilds.end(), id,
                               [](const GuildRecord& g, int64_t v) { return g.Id < v; });
    return it != guilds.end() && it->Id == id ? &*it : nullptr;
  };
  // Takes the text by value and keeps at most its first `most` bytes, so a 40-byte name becomes
  // its first 31 bytes.
  auto cut = [](std::string text, size_t most) {
    if (text.size() > most) text.resize(most);
    return text;
  };
  int rc;
  {
    StatementUse use(SelectGuilds);
    while ((rc = sqlite3_step(SelectGuilds)) == SQLITE_ROW) {
      GuildRecord g;
      g.Id = sqlite3_column_int64(SelectGuilds, 0);
      g.Tag = cut(ColumnText(SelectGuilds, 1), kMaxTagLength);
      g.Name = cut(ColumnText(SelectGuilds, 2), kMaxNameLength);
      g.Description = cut(ColumnText(SelectGuilds, 3), kMaxDescriptionLength);
      // The 0 fallback keeps Funds non-negative when the column holds a value below 0.
      g.Funds = ColumnIn(SelectGuilds, 4, 0, INT64_MAX, 0);
      g.Created = sqlite3_column_int64(SelectGuilds, 5);
      guilds.push_back(std::move(g));
    }
    if (rc != SQLITE_DONE) LogError("loading the guilds");
  }
  {
    StatementUse use(SelectGuildRanks);
    while ((rc = sqlite3_step(SelectGuildRanks)) == SQLITE_ROW) {
      GuildRecord* g = find(sqlite3_column_int64(SelectGuildRanks, 0));
      // A rank outside 0..11 comes back as the -1 fallback, which the next line skips. A rank with
      // no row keeps an empty name.
      const int64_t rank = ColumnIn(SelectGuildRanks, 1, 0, kGuildRankCount - 1, -1);
      if (!g || rank < 0) continue;
      g->RankNames[static_cast<size_t>(rank)] =
          cut(ColumnText(SelectGuildRanks, 2), kMaxRankNameLength);
    }
    if (rc != SQLITE_DONE) LogError("loading the guild ranks");
  }
  {
    StatementUse use(SelectGuildMembers);
    while ((rc = sqlite3_step(SelectGuildMembers)) == SQLITE_ROW) {
      // Rows arrive ordered by guild, rank and character id, so pushing them in order keeps each
      // guild's Members owner first.
      GuildRecord* g = find(sqlite3_column_int64(SelectGuildMembers, 0));
      if (!g) continue;
      GuildMemberRecord m;
      m.Character = sqlite3_column_int64(SelectGuildMembers, 1);
      m.Name = ColumnText(SelectGuildMembers, 2);
      // An unknown rank reads as the lowest.
      m.Rank = static_cast<uint8_t>(
          ColumnIn(SelectGuildMembers, 3, 0, kGuildRankCount - 1, kGuildRankCount - 1));
      g->Members.push_back(std::move(m));
    }
    if (rc != SQLITE_DONE) LogError("loading the guild members");
  }
  return guilds;
}

// Writes the guild without taking the lock or starting a transaction, so it must run inside one,
// as SaveGuild runs it. The guild is replaced whole: its row is upserted, all its rank and member
// rows are deleted, then all of them are inserted again. It returns false at the first failed step
// and leaves that outcome to the caller's End.
bool TAccountStore::WriteGuild(const GuildRecord& g) {
  {
    StatementUse use(UpsertGuild);
    sqlite3_bind_int64(UpsertGuild, 1, g.Id);
    BindText(UpsertGuild, 2, g.Tag);
    BindText(UpsertGuild, 3, g.Name);
    BindText(UpsertGuild, 4, g.Description);
    sqlite3_bind_int64(UpsertGuild, 5, g.Funds);
    sqlite3_bind_int64(UpsertGuild, 6, g.Created);
    if (sqlite3_step(UpsertGuild) != SQLITE_DONE) {
      LogError("saving a guild");
      return false;
    }
  }
  auto clear = [&](sqlite3_stmt* s) {
    StatementUse use(s);
    sqlite3_bind_int64(s, 1, g.Id);
    return sqlite3_step(s) == SQLITE_DONE;
  };
  // Clearing before inserting is what drops a member who is no longer in g.Members. Because of
  // short-circuiting, the members are not cleared when clearing the ranks failed.
  if (!clear(ClearGuildRanks) || !clear(ClearGuildMembers)) {
    LogError("saving a guild's ranks and members");
    return false;
  }
  // All twelve rank names are written, empty ones included, so LoadGuilds finds a row for every
  // rank.
  for (size_t rank = 0; rank < g.RankNames.size(); ++rank) {
    StatementUse use(InsertGuildRank);
    sqlite3_bind_int64(InsertGuildRank, 1, g.Id);
    sqlite3_bind_int64(InsertGuildRank, 2, static_cast<int64_t>(rank));
    BindText(InsertGuildRank, 3, g.RankNames[rank]);
    if (sqlite3_step(InsertGuildRank) != SQLITE_DONE) {
      LogError("saving a guild rank");
      return false;
    }
  }
  for (const GuildMemberRecord& m : g.Members) {
    StatementUse use(InsertGuildMember);
    sqlite3_bind_int64(InsertGuildMember, 1, m.Character);
    sqlite3_bind_int64(InsertGuildMember, 2, g.Id);
    sqlite3_bind_int64(InsertGuildMember, 3, m.Rank);
    // A member whose character row is gone inserts nothing but still steps to DONE, so the save
    // goes on without that member.
    if (sqlite3_step(InsertGuildMember) != SQLITE_DONE) {
      LogError("saving a guild member");
      return false;
    }
  }
  return true;
}

// Writes the guild and then each given character's state and children in one transaction. Once ok
// is false, the && skips every later write, and End receives the combined result.
bool TAccountStore::SaveGuild(const GuildRecord& guild,
                              const std::vector<CharacterRecord>& characters) {
  std::lock_guard lock(Lock);
  if (!Begin()) return false;
  bool ok = WriteGuild(guild);
  for (const CharacterRecord& c : characters) {
    ok = ok && WriteState(c) && WriteChildren(c);
  }
  return End(ok);
}

// Deletes only the guilds row, outside any transaction. True means the step finished, which also
// happens when no guild had that id.
bool TAccountStore::DeleteGuild(int64_t guild) {
  std::lock_guard lock(Lock);
  StatementUse use(RemoveGuild);
  sqlite3_bind_int64(RemoveGuild, 1, guild);
  if (sqlite3_step(RemoveGuild) != SQLITE_DONE) {
    LogError("deleting a guild");
    return false;
  }
  return true;
}
