#pragma once

// Accounts and their characters in SQLite. Every statement is prepared once with
// placeholders and bound per call, so no input ever becomes SQL. Names are unique without
// regard to letter case. A file database runs in WAL mode, so a crash never corrupts it and
// readers never wait for a save. Every call takes the store's lock: the loop thread and the
// workers may share one store.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/character_record.h"
#include "server/store/guild_record.h"
#include "server/store/mail_record.h"
#include "server/store/market_record.h"

struct AccountRecord {
  int64_t Id = 0;
  std::string Name;
  std::string PasswordHash;
};

struct NewAccount {
  std::string Name;
  std::string PasswordHash;
  std::string FullName;
  std::string Location;
  std::string Email;
};

enum class StoreResult {
  kOk,
  kDuplicate,  // the name is taken
  kLimit,      // the account holds as many characters as allowed
  kFailed,     // the database failed (logged)
};

class TAccountStore {
 public:
  // Opens or creates the database (":memory:" for one in memory) and brings its tables to
  // the current version. A file is created readable by its owner only. Nothing, with a
  // reason in `error`, on failure.
  static std::unique_ptr<TAccountStore> Open(const std::string& path, std::string* error);
  ~TAccountStore();
  TAccountStore(const TAccountStore&) = delete;
  TAccountStore& operator=(const TAccountStore&) = delete;

  StoreResult CreateAccount(const NewAccount& account, int64_t* id = nullptr);
  // The account of that name in any letter case.
  std::optional<AccountRecord> FindAccount(std::string_view name);
  bool SetPasswordHash(int64_t account, const std::string& hash);

  // The account's characters in the order they were created (their slots): the summary
  // with the equipment, without position, items, spells or hotkeys.
  std::vector<CharacterRecord> Characters(int64_t account);
  // Stores the whole record as the character's starting state.
  StoreResult CreateCharacter(int64_t account, const CharacterRecord& character,
                              size_t max_per_account, int64_t* id = nullptr);
  bool DeleteCharacter(int64_t account, int64_t character);
  // Everything the store keeps of a character; values outside their ranges (a database
  // edited by hand) read as harmless ones.
  std::optional<CharacterRecord> LoadCharacter(int64_t character);
  // Replaces the character's state in one transaction: all of it or, on failure, none.
  bool SaveCharacter(const CharacterRecord& character);
  // Both characters' states in one transaction, so what moved between them (a trade) is never
  // with both or with neither.
  bool SaveCharacters(const CharacterRecord& first, const CharacterRecord& second);
  // Whether a character of that name exists, in any letter case.
  bool CharacterExists(std::string_view name);

  // Every chest ever filled, with its stacks in order; values outside their ranges are left
  // out.
  std::map<uint16_t, std::vector<StoredItem>> LoadChests();
  // Fills a chest that was never filled. False when it was (nothing changes) or on failure.
  bool SeedChest(uint16_t chest, const std::vector<StoredItem>& stacks);
  // The character's state and the chest's stacks in one transaction, so a stack moved between
  // them is never in both or in neither.
  bool SaveCharacterAndChest(const CharacterRecord& character, uint16_t chest,
                             const std::vector<StoredItem>& stacks);

  // Letters (mail_store.cpp). A character's letters are listed oldest first; a letter is read,
  // marked read and deleted only by its recipient.
  // Finds the recipient by name, checks its ignore list and makes room in its mailbox of
  // `max_mails` (the oldest read letters go), all in one transaction.
  MailDelivery AddMail(const NewMail& mail, size_t max_mails);
  std::vector<MailSummary> Mails(int64_t character);
  // Marks the letter read. None when it is not the character's.
  std::optional<StoredMail> ReadMail(int64_t character, int64_t mail);
  bool DeleteMail(int64_t character, int64_t mail);
  uint32_t UnreadMails(int64_t character);

  // Posts of the town boards, listed oldest first. A board keeps its newest `max_posts`.
  bool AddPost(const NewPost& post, size_t max_posts);
  std::vector<MailSummary> Posts(uint16_t board);
  // None when the post is not on that board.
  std::optional<StoredMail> ReadPost(uint16_t board, int64_t post);
  // Guilds (guild_store.cpp). Every guild with its rank names and its members in rank order;
  // values outside their ranges (a database edited by hand) read as harmless ones.
  std::vector<GuildRecord> LoadGuilds();
  // The guild as it stands (its row, rank names and members) and the characters' states in
  // one transaction, so gold moved between them is never in both or in neither. Members
  // whose characters were deleted meanwhile are left out.
  bool SaveGuild(const GuildRecord& guild, const std::vector<CharacterRecord>& characters = {});
  // The guild with its ranks and memberships.
  bool DeleteGuild(int64_t guild);
  // The market (market_store.cpp): every offer and every character's earned gold; offers
  // outside the market's ranges (a database edited by hand) are left out.
  MarketContents LoadMarket();
  // One market action in one transaction; false, nothing written, when it fails.
  bool SaveMarketChange(const MarketChange& change);

  // services_store.cpp. Renames a character; kDuplicate when the name is taken.
  StoreResult RenameCharacter(int64_t character, const std::string& name);
  // The operator asks the named character to choose a new name; false when there is none.
  bool AskRename(std::string_view name);

 private:
  explicit TAccountStore(sqlite3* db) : Db(db) {}
  bool Prepare(std::string* error);
  // The count and the insert; every statement is reset when it returns.
  StoreResult InsertCharacterWithin(int64_t account, const CharacterRecord& character,
                                    size_t max_per_account, int64_t* id);
  bool WriteState(const CharacterRecord& character);
  bool WriteChildren(const CharacterRecord& character);
  bool ReadChildren(CharacterRecord& character, bool equipment_only);
  bool WriteChest(uint16_t chest, const std::vector<StoredItem>& stacks);
  bool PrepareMail(std::string* error);
  void FinalizeMail();
  MailResult AddMailWithin(const NewMail& mail, size_t max_mails, MailDelivery& delivery);
  bool Begin();
  bool End(bool commit);
  void LogError(const char* what);
  bool PrepareGuildStatements(std::string* error);
  void FinalizeGuildStatements();
  bool WriteGuild(const GuildRecord& guild);
  bool PrepareMarketStatements(std::string* error);
  void FinalizeMarketStatements();
  bool PrepareServiceStatements(std::string* error);
  void FinalizeServiceStatements();
  bool ReadServices(CharacterRecord& character);
  bool WriteServices(const CharacterRecord& character);

  std::mutex Lock;
  sqlite3* Db = nullptr;
  sqlite3_stmt* InsertAccount = nullptr;
  sqlite3_stmt* SelectAccount = nullptr;
  sqlite3_stmt* UpdatePassword = nullptr;
  sqlite3_stmt* SelectCharacters = nullptr;
  sqlite3_stmt* SelectCharacter = nullptr;
  sqlite3_stmt* CountCharacters = nullptr;
  sqlite3_stmt* InsertCharacter = nullptr;
  sqlite3_stmt* UpdateCharacter = nullptr;
  sqlite3_stmt* RemoveCharacter = nullptr;
  sqlite3_stmt* SelectSpells = nullptr;
  sqlite3_stmt* SelectItems = nullptr;
  sqlite3_stmt* SelectEquipment = nullptr;
  sqlite3_stmt* SelectHotkeys = nullptr;
  sqlite3_stmt* ClearSpells = nullptr;
  sqlite3_stmt* ClearItems = nullptr;
  sqlite3_stmt* ClearEquipment = nullptr;
  sqlite3_stmt* ClearHotkeys = nullptr;
  sqlite3_stmt* InsertSpell = nullptr;
  sqlite3_stmt* InsertItem = nullptr;
  sqlite3_stmt* InsertEquipment = nullptr;
  sqlite3_stmt* InsertHotkey = nullptr;
  sqlite3_stmt* SelectLocker = nullptr;
  sqlite3_stmt* ClearLocker = nullptr;
  sqlite3_stmt* InsertLocker = nullptr;
  sqlite3_stmt* SelectChests = nullptr;
  sqlite3_stmt* InsertChest = nullptr;
  sqlite3_stmt* ClearChest = nullptr;
  sqlite3_stmt* InsertChestItem = nullptr;
  sqlite3_stmt* SelectLists = nullptr;
  sqlite3_stmt* ClearLists = nullptr;
  sqlite3_stmt* InsertListName = nullptr;
  sqlite3_stmt* FindCharacterName = nullptr;
  sqlite3_stmt* SelectPets = nullptr;
  sqlite3_stmt* ClearPets = nullptr;
  sqlite3_stmt* InsertPet = nullptr;
  // mail_store.cpp
  sqlite3_stmt* FindRecipient = nullptr;
  sqlite3_stmt* FindIgnored = nullptr;
  sqlite3_stmt* CountMails = nullptr;
  sqlite3_stmt* DropReadMails = nullptr;
  sqlite3_stmt* InsertMail = nullptr;
  sqlite3_stmt* CountUnread = nullptr;
  sqlite3_stmt* SelectMails = nullptr;
  sqlite3_stmt* MarkMailRead = nullptr;
  sqlite3_stmt* SelectMail = nullptr;
  sqlite3_stmt* RemoveMail = nullptr;
  sqlite3_stmt* InsertPost = nullptr;
  sqlite3_stmt* TrimPosts = nullptr;
  sqlite3_stmt* SelectPosts = nullptr;
  sqlite3_stmt* SelectPost = nullptr;
  sqlite3_stmt* SelectGuilds = nullptr;
  sqlite3_stmt* SelectGuildRanks = nullptr;
  sqlite3_stmt* SelectGuildMembers = nullptr;
  sqlite3_stmt* UpsertGuild = nullptr;
  sqlite3_stmt* InsertGuildRank = nullptr;
  sqlite3_stmt* ClearGuildRanks = nullptr;
  sqlite3_stmt* ClearGuildMembers = nullptr;
  sqlite3_stmt* InsertGuildMember = nullptr;
  sqlite3_stmt* RemoveGuild = nullptr;
  sqlite3_stmt* SelectQuests = nullptr;
  sqlite3_stmt* ClearQuests = nullptr;
  sqlite3_stmt* InsertQuest = nullptr;
  sqlite3_stmt* SelectMarketOffers = nullptr;
  sqlite3_stmt* SelectMarketEarnings = nullptr;
  sqlite3_stmt* InsertMarketOffer = nullptr;
  sqlite3_stmt* RemoveMarketOffer = nullptr;
  sqlite3_stmt* UpsertMarketEarnings = nullptr;
  // services_store.cpp
  sqlite3_stmt* SelectServices = nullptr;
  sqlite3_stmt* SelectRatings = nullptr;
  sqlite3_stmt* UpsertProgress = nullptr;
  sqlite3_stmt* ClearMarriage = nullptr;
  sqlite3_stmt* InsertMarriage = nullptr;
  sqlite3_stmt* ClearApproval = nullptr;
  sqlite3_stmt* InsertApproval = nullptr;
  sqlite3_stmt* ClearRatings = nullptr;
  sqlite3_stmt* InsertRating = nullptr;
  sqlite3_stmt* UpdateName = nullptr;
  sqlite3_stmt* InsertRenameRequest = nullptr;
  sqlite3_stmt* ClearRenameRequest = nullptr;
  sqlite3_stmt* ClearMarriedTo = nullptr;
};
