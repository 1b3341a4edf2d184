#pragma once

// The world of the dev server: the maps in play, the players, NPCs and ground items on them
// and what each client knows of them (visibility.cpp, npcs.cpp, combat.cpp, chat.cpp), and
// what the players carry and wear (items.cpp, equipment.cpp). Takes a chosen character into
// the game (the welcome, then the map check, the map data when the client lacks it, the
// placement and the go-ahead), checks every step, door knock and exit against the map, and
// keeps characters in the store: loaded on a worker, saved on leaving, on a map change and
// every SaveIntervalMs. Everything here runs on the loop thread; the store's work
// runs in order on one worker, so a character is never loaded before its last save is made.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_weight.h"
#include "protocol/guild_messages.h"
#include "protocol/quest_messages.h"
#include "protocol/welcome.h"
#include "server/content/chest_table.h"
#include "server/content/map_content.h"
#include "server/content/quest_table.h"
#include "server/content/shop_table.h"
#include "server/content/skill_master_table.h"
#include "server/net/dev_server.h"
#include "server/net/worker_pool.h"
#include "server/store/account_store.h"
#include "server/world/awareness.h"
#include "server/world/gear.h"
#include "server/world/guild_roster.h"
#include "server/world/market_book.h"
#include "server/world/world_map.h"
#include "server/world/world_objects.h"

struct WorldOptions {
  std::vector<WelcomeNewsLine> News;
  // What a new character carries; each stack is placed in the grid as the client would. Body
  // armour of the other gender is left out.
  std::vector<ItemStack> StartingItems;
  uint32_t SaveIntervalMs = 30000;
  // The client closes a door by itself after 4 s.
  uint32_t DoorOpenMs = 4000;
  // A step of the player's own character lasts four updates of 125 ms on the client.
  uint32_t StepMs = 500;
  // How much earlier than its schedule a step may come (a late one followed by one on time).
  uint32_t StepToleranceMs = 250;
  uint8_t NpcIdBits = 10;
  // NPC types that fight; spawns of other types and residents never do.
  std::vector<MonsterStats> Monsters;
  // Wandering, hits, misses and drops draw from this.
  uint32_t Seed = 1;
  // Players see objects this many tiles away in each axis.
  uint16_t SightRadius = 12;
  // A monster goes for a player this close.
  uint16_t NoticeRadius = 4;
  // An NPC's step lasts four updates of 125 ms on the client.
  uint32_t NpcStepMs = 500;
  // Mean pause between wandering steps (townsfolk take twice as long).
  uint32_t WanderMs = 4000;
  uint32_t SwingMs = 500;
  uint32_t SwingToleranceMs = 100;
  uint32_t NpcAttackMs = 1500;
  // Clients play a killed NPC's death for eight updates before it is removed.
  uint32_t DeathShowMs = 1200;
  uint32_t ItemLifetimeMs = 180000;
  // What a monster leaves is its killer's alone this long.
  uint32_t LootProtectionMs = 30000;
  // Items are dropped on a tile this many tiles away at most in each axis.
  uint16_t DropRange = 2;
  // A tile holds this many ground items at most; further drops on it are refused.
  uint32_t MaxItemsPerTile = 8;
  // The shortest pause between two items used.
  uint32_t UseCooldownMs = 1000;
  // Attack and defence of worn items (the rest follow TGear's default rule).
  std::vector<EquipmentStats> Equipment;
  // Wounded players heal a little this often, three times as much when seated.
  uint32_t RegenerationMs = 3000;
  uint8_t MissPercent = 10;
  uint8_t NpcMissPercent = 20;
  // Chat lines a connection may send per window; the rest are dropped.
  uint32_t ChatLinesPerWindow = 4;
  uint32_t ChatWindowMs = 2000;
  // Emotes a connection may show per window; the rest are dropped.
  uint32_t EmotesPerWindow = 4;
  uint32_t EmoteWindowMs = 2000;
  // Spell numbers a new character finds in its spell bar's first slots.
  std::vector<int16_t> StartingSpells = {1, 3, 9};  // Small Thunder, Self Heal, Aura
  // How much earlier than its delay a cast may come (the client times it from its own send).
  uint32_t CastToleranceMs = 100;
  // Targets of spells and the players a group heal reaches are this many tiles away at most.
  uint16_t CastRange = 6;
  // TP come back a little this often, three times as much when seated.
  uint32_t TpRegenerationMs = 4000;
  // The shortest pause between two notices (features not there yet, refused casts).
  uint32_t NoticeMs = 1500;
  // What the shop keepers trade and the skill masters teach, by the resident's name, and what
  // the chests hold when the world first opens them.
  std::vector<ShopStock> Shops;
  std::vector<SkillMasterOffer> SkillMasters;
  std::vector<ChestStack> ChestContents;
  // Residents hear a player this many tiles away in each axis; their services reach as far.
  uint16_t TalkRange = 3;
  // Stacks a locker keeps (8 bits on the wire).
  uint8_t LockerCapacity = 25;
  // The shortest pause between two online lists sent to one player.
  uint32_t OnlineListMs = 2000;
  // Players in one party at most.
  uint32_t MaxPartySize = 8;
  // Party members this many tiles away at most in each axis, on the killer's map, share a kill's
  // experience; each sharer after the first adds this bonus to the whole.
  uint16_t ShareRange = 10;
  uint32_t ShareBonusPercent = 10;
  // Players trade with someone this many tiles away at most in each axis.
  uint16_t TradeRange = 6;
  // The shortest pause between two party requests, and between two trade requests, of a player.
  uint32_t PlayerRequestMs = 2000;
  // A mailbox keeps this many letters (the oldest read ones make room); a town board keeps
  // its newest posts. A player sends one letter and writes one post per pause at most.
  size_t MaxMails = 200;
  size_t MaxBoardPosts = 500;
  uint32_t MailMs = 5000;
  uint32_t PostMs = 10000;
  // Unix seconds of the server's clock, for the times of letters and posts; empty: the
  // system's.
  std::function<int64_t()> UnixNow;
  // Founding a guild takes a party of this many players at least, every one of them within
  // GuildPresenceRange of the founder on its map, and this much of the founder's gold.
  uint32_t GuildFoundingParty = 7;
  uint32_t GuildFoundingFee = 25000;
  // What accepting a member costs: a recruiter of rank 6 pays it, the guild's funds for the
  // higher ranks.
  uint32_t GuildJoinFee = 1000;
  // A recruiter must be this many tiles away at most in each axis, on the applicant's map.
  uint16_t GuildPresenceRange = 10;
  // Offers are for sale this long, then wait among their seller's own offers to be taken
  // back; a seller has this many offers at most.
  int64_t MarketOfferLifetimeS = 7 * 24 * 3600;
  size_t MaxMarketOffers = 20;
  // What the registration office asks for an approval and for a divorce; how many players a
  // character may rate a day (each once).
  uint32_t MarriageFee = 500;
  uint32_t DivorceFee = 7500;
  uint32_t RatingsPerDay = 5;
  // Rows of the table of adventurers.
  size_t AdventurerRows = 20;
  // The quests the residents give, matched to them by name.
  std::vector<QuestDefinition> Quests;
  // The NPC types the pet keeper gives, in turn; a pet follows its owner and is put beside it
  // again when it falls this many tiles behind (a jump, a map change). A player summons or
  // dismisses one pet per pause at most.
  std::vector<uint8_t> PetKinds = {21, 126, 12};  // Fox, Owl, Wolf
  uint16_t PetLeash = 4;
  uint32_t PetMs = 1000;
  // Words a pet's name may not hold (any letter case).
  std::vector<std::string> RefusedPetWords = {"admin", "gamemaster", "moderator", "server"};
  // Log each entry, map change and refused request (never payloads).
  bool Verbose = false;
};

// A question a player was asked about a party and may still answer.
struct PartyQuestionFrom {
  int64_t Character = 0;  // who asked or invited
  bool Invitation = false;
};

// The quest dialogue a player was shown with answers and may still answer: the reply context
// it was given, what the answer decides, and who asked.
struct QuestQuestion {
  QuestReplyContext Context{};
  uint16_t Quest = 0;
  bool HandIn = false;  // the offer otherwise
  uint32_t Giver = 0;
};

struct WorldParty {
  // The leader first; each with its number in the party.
  std::vector<SessionId> Members;
  std::vector<uint32_t> MemberIds;
  uint32_t NextMemberId = 1;
  // The hit point shares last sent, in the members' order.
  std::vector<uint8_t> SharesSent;
};

enum class PlayerPhase {
  kLoading,      // the character is read from the store
  kCheckingMap,  // the map check went out; waiting for the client's answer
  kPlacing,      // placed; waiting for the go-ahead's acknowledgement
  kPlaying,
};

// Spells that last, on the server clock; a time of 0 means none runs. Each remembers its
// spell number to name it when it ends.
struct LastingSpells {
  uint64_t WardUntil = 0;
  uint8_t WardPercent = 0;
  int16_t WardSpell = 0;
  uint64_t MendUntil = 0;
  uint64_t NextMendAt = 0;
  uint32_t MendAmount = 0;
  int16_t MendSpell = 0;
  uint64_t HasteUntil = 0;
  int16_t HasteSpell = 0;
};

struct Player {
  SessionId Session = 0;
  int64_t Account = 0;
  CharacterRecord Character;
  PlayerPhase Phase = PlayerPhase::kLoading;
  bool Ready = false;         // the client applied the welcome (kind 62)
  bool AnnounceArea = false;  // after the next go-ahead
  uint64_t NextStepAt = 0;    // server clock
  uint64_t LastSavedAt = 0;
  uint32_t RefusalsLogged = 0;
  // What this client knows of; see TAwareness.
  TAwareness Aware;
  // On its map, seen by others: from the placement until it leaves the map.
  bool Present = false;
  bool NpcIdWidthSent = false;
  bool Seated = false;
  uint64_t NextSwingAt = 0;
  uint64_t NextRegenerationAt = 0;
  uint64_t ChatWindowStart = 0;
  uint32_t ChatLines = 0;
  bool ChatWarned = false;
  uint64_t EmoteWindowStart = 0;
  uint32_t Emotes = 0;
  uint64_t NextNoticeAt = 0;
  std::optional<uint64_t> LastCastAt;
  uint64_t NextUseAt = 0;
  uint64_t NextTpRegenerationAt = 0;
  LastingSpells Lasting;
  // The locker resident whose locker the client shows, or 0; the chest it shows, or 0. Both
  // close when the player leaves their reach.
  uint32_t LockerNpc = 0;
  uint16_t OpenChest = 0;
  uint64_t NextOnlineListAt = 0;
  uint64_t NextPartyRequestAt = 0;
  uint64_t NextTradeRequestAt = 0;
  // The party's number, or 0; the party questions it was asked and has not answered.
  uint32_t Party = 0;
  std::vector<PartyQuestionFrom> PartyQuestions;
  // The player it asked to trade until the answer comes, or 0; the partner while trading, its
  // offer (one stack per type) and whether it agreed to the offers as they stand.
  SessionId TradeAsked = 0;
  SessionId TradePartner = 0;
  std::vector<StoredItem> TradeOffer;
  bool TradeAgreed = false;
  // The town board resident whose posts the client shows, or 0; it closes out of reach. The
  // rows of the posts and of the player's letters as last listed, oldest first: a client's
  // id is a place in these, so an id never names a letter or post it was not shown.
  uint32_t BoardNpc = 0;
  std::vector<int64_t> ListedPosts;
  std::vector<int64_t> ListedMails;
  uint64_t NextMailAt = 0;
  uint64_t NextPostAt = 0;
  // Unread letters to tell of once the client plays (on entering, or a letter that came
  // while it changed maps); 0: none.
  uint32_t NewMailToTell = 0;
  // The guild master whose window the client shows, or 0; it closes out of its reach.
  uint32_t GuildMaster = 0;
  // The recruiter (a character) this player asked to be accepted into its guild, and that
  // guild, until the recruiter answers; a newer request replaces it.
  int64_t JoinRecruiter = 0;
  int64_t JoinGuild = 0;
  uint64_t NextGuildRequestAt = 0;
  // The market clerk whose market the client shows, or 0 (it closes out of reach); the type
  // whose offers the client was last sent, kept up to date while it looks.
  uint32_t MarketNpc = 0;
  std::optional<uint16_t> MarketType;
  // Server time up to which the play time is counted; whether the rename question went out.
  uint64_t PlayCountedAt = 0;
  bool RenameAskSent = false;
  // The quest dialogue with answers the client shows, if any; an answer must carry its
  // context, and answers it only once.
  std::optional<QuestQuestion> QuestAsked;
  // The summoned pet's NPC id and its place among the character's pets, or 0; the pet whose
  // new name the client was asked for, if any.
  uint32_t PetNpc = 0;
  size_t PetIndex = 0;
  std::optional<size_t> NamingPet;
  uint64_t NextPetAt = 0;
};

class TWorld {
 public:
  // Maps with an id or a side the wire cannot carry, and exits that lead nowhere, are left
  // out (logged).
  TWorld(TDevServer& server, TAccountStore& store, std::vector<ServerMap> maps,
         WorldOptions options);
  // Saves everyone in the game and waits for the saves.
  ~TWorld();
  TWorld(const TWorld&) = delete;
  TWorld& operator=(const TWorld&) = delete;

  // The login flow's selection: takes the connection into the game with that character.
  void Enter(SessionId id, int64_t account, const CharacterRecord& character);
  // The connection is entering or in the game.
  bool InGame(SessionId id) const { return Players.count(id) > 0; }
  bool CharacterInGame(int64_t character) const;
  // A deleted character's market offers go, and it leaves its guild; an owner's guild passes to
  // the highest-ranked member left, and a guild left without members is disbanded.
  void ForgetCharacter(int64_t character);
  // Start point, vital values and starting items of a new character.
  void PrepareNewCharacter(CharacterRecord& character) const;

  const Player* Find(SessionId id) const;
  const WorldNpc* FindNpc(uint32_t id) const;
  const std::map<uint32_t, WorldNpc>& AllNpcs() const { return Npcs; }
  const std::map<uint32_t, GroundItem>& AllItems() const { return Items; }
  const TWorldMap* Map(uint16_t id) const;
  // Waits until the store's worker has done everything asked so far (tests, shutdown); the
  // loop still has to drain the answers.
  void WaitForStore() { StoreWork.WaitIdle(); }

 private:
  void FinishEntering(SessionId id, int64_t character, std::optional<CharacterRecord> record,
                      uint32_t unread_mails);
  void RefuseEntering(SessionId id, uint32_t code, const char* why);
  // Puts a character whose map or tile is gone on the start point.
  void PlaceValidly(CharacterRecord& character) const;
  // Sends the map check of the character's map; placement follows the client's answer.
  void CheckMap(Player& player, bool announce_area);
  void Place(Player& player);
  // Puts the client's character back where the server has it.
  void Correct(Player& player, const char* why);
  void Save(Player& player);
  // Both characters in one transaction: what passed between them is saved on both sides or
  // on neither.
  void SaveTogether(Player& a, Player& b);

  void OnMapCheckAnswer(SessionId id, TBitStream& payload);
  void OnGoAheadAck(SessionId id, TBitStream& payload);
  void OnReady(SessionId id, TBitStream& payload);
  void OnWalk(SessionId id, TBitStream& payload);
  void OnDoorKnock(SessionId id, TBitStream& payload);
  void Travel(Player& player, const MapExit& exit);
  void OnTick(uint64_t now);
  void OnDropped(SessionId id);

  // Sight (visibility.cpp): who knows of what, and the messages that keep every awareness
  // list equal to its client's.
  ProtocolWidths WidthsOf(const Player& player) const;
  bool InSight(const Player& viewer, uint16_t map, uint16_t x, uint16_t y) const;
  // Whether the object may be announced to a viewer that sees its tile.
  bool Showable(ObjectKey key, uint16_t& map, uint16_t& x, uint16_t& y) const;
  void Announce(Player& viewer, ObjectKey key);
  void Forget(Player& viewer, ObjectKey key);
  void ForgetEverywhere(ObjectKey key);
  // Announces a new object to everyone who sees its tile.
  void ShowToViewers(ObjectKey key);
  // The player is on its map from now on: it and the others in sight learn of each other.
  void Appear(Player& player);
  // The player leaves its map (or the game): the others forget it; with `clear_own`, its
  // client's list is emptied too, as the client keeps it across a map change.
  void Vanish(Player& player, bool clear_own);
  // Forgets what went out of sight and announces what came into it.
  void RefreshSight(Player& player);
  // The object stands on a new tile (a step, a jump) or turned: viewers get the walk, or
  // learn of it or forget it as it comes into or leaves their sight.
  void Moved(ObjectKey key, uint16_t map, uint16_t x, uint16_t y, uint8_t code, bool step);
  // Sends a message naming the object to everyone who knows it; `payload` gets the viewer's
  // widths and the object's 0-based position in its list.
  using PayloadFor =
      std::function<std::unique_ptr<TBitStream>(const ProtocolWidths&, uint32_t oid)>;
  void SendToViewers(ObjectKey key, uint8_t kind, const PayloadFor& payload);
  // Viewers forget the player and learn of it again: the protocol's only way to show them a
  // new look.
  void ShowNewLook(Player& player);
  // Viewers who know the object (the player itself aside) forget it and learn of it again.
  void ShowAgain(ObjectKey key);
  static ObjectKey KeyOf(const Player& player) { return {ObjectKind::kPc, player.Session}; }

  // NPCs (npcs.cpp): townsfolk and monsters from the maps' content, their wandering, chase,
  // attacks, deaths, respawns and drops.
  void SpawnNpcs();
  void AddNpc(const TWorldMap& map, WorldNpc npc);
  void TickNpcs(uint64_t now);
  void TickMonster(WorldNpc& npc, uint64_t now);
  void Wander(WorldNpc& npc, uint64_t now);
  bool NpcCanEnter(uint16_t map, int32_t x, int32_t y) const;
  void StepNpc(WorldNpc& npc, int32_t dx, int32_t dy);
  // One step towards the tile, the longer axis first, if either way is free.
  void StepTowards(WorldNpc& npc, int32_t x, int32_t y);
  void NpcAttacks(WorldNpc& npc, Player& target, uint64_t now);
  void KillNpc(WorldNpc& npc, Player& killer, uint64_t now);
  void Respawn(WorldNpc& npc, uint64_t now);
  // A new ground item, shown to whoever sees the tile; with an owner (a character id) nobody
  // else may take it for LootProtectionMs. False when it cannot lie there.
  bool DropItem(uint16_t map, uint16_t x, uint16_t y, uint16_t type, uint32_t amount, uint64_t now,
                int64_t owner = 0);
  void ExpireItems(uint64_t now);
  WorldNpc* MonsterAt(uint16_t map, int32_t x, int32_t y);
  // 0..n-1.
  uint32_t Roll(uint32_t n);

  // Fighting and sitting (combat.cpp).
  void OnAttack(SessionId id, TBitStream& payload);
  void OnSit(SessionId id, TBitStream& payload);
  void StandUp(Player& player);
  void SendSitState(Player& player, uint8_t state);
  // Kind 27 about a player to itself and its viewers; -1 percent: killed.
  void SendPlayerHp(Player& player, int32_t value);
  void HurtPlayer(Player& player, uint32_t damage);
  void PlayerDies(Player& player);
  // A kill's share also counts as the best and last kill of the experience details.
  void GainExperience(Player& player, uint32_t amount, bool from_kill = false);
  void SendVitals(Player& player);
  void Regenerate(uint64_t now);

  // Spells (casting.cpp): casts checked for the spell bar, delay, TP, target and reach; heals,
  // bolts and the spells that last; TP coming back.
  void OnCast(SessionId id, TBitStream& payload);
  // The target of a targeted cast, or null after telling the caster why not.
  Player* SpellTargetPlayer(Player& caster, const std::string& name);
  WorldNpc* SpellTargetMonster(Player& caster, uint32_t npc_id);
  bool InReach(const Player& caster, uint16_t map, uint16_t x, uint16_t y) const;
  void CastOnMonster(Player& caster, int16_t spell, WorldNpc& target, uint64_t now);
  void StartLasting(Player& caster, int16_t spell, uint64_t now);
  // Restores HP (never above the maximum) and shows it; returns what it restored.
  uint32_t HealPlayer(Player& player, uint32_t amount);
  void ShowSpellEffect(ObjectKey key, int16_t spell);
  // Kind 92 to the player: positive spent, negative regained.
  void SendTpChange(Player& player, int32_t change);
  // Damage a running ward keeps off.
  uint32_t Warded(Player& player, uint32_t damage, uint64_t now) const;
  void TickSpells(uint64_t now);
  void EndLasting(Player& player);

  // The player's other requests (player_requests.cpp): emotes, stat raises, spell bar moves
  // and hotkeys.
  void OnEmote(SessionId id, TBitStream& payload);
  bool EmoteAllowed(Player& player);
  void OnRaiseStat(SessionId id, TBitStream& payload);
  void OnMoveSpell(SessionId id, TBitStream& payload);
  void OnSetHotkey(SessionId id, TBitStream& payload);

  // The character's own services (character_services.cpp): the experience details, the
  // table of adventurers, reputation, renaming at the operator's request, the registration
  // office's approvals and divorces, and the wedding at a priest.
  void OnExperienceDetails(SessionId id, TBitStream& payload);
  void OnAdventurerTable(SessionId id, TBitStream& payload);
  void OnRateReputation(SessionId id, TBitStream& payload);
  void OnRenameCharacter(SessionId id, TBitStream& payload);
  void OnRegistration(SessionId id, TBitStream& payload);
  void OnWedding(SessionId id, TBitStream& payload);
  void OpenRegistry(Player& player, const WorldNpc& registry);
  void OpenPriest(Player& player, const WorldNpc& priest);
  // Once the client plays: the operator's request for a new name.
  void AskRenameIfWanted(Player& player);
  // Adds the time played since it was last counted, starting a new day's figures when the
  // day changed.
  void CountPlayTime(Player& player);
  void ApproveMarriage(Player& player, const std::string& partner);
  void Divorce(Player& player);
  // A server text that may come at most once per NoticeMs; false when it was held back.
  bool Notice(Player& player, const std::string& text);
  // The player of a connection that is in the game past loading, or null.
  Player* Entered(SessionId id, const char* request);
  Player* PlayerNamed(std::string_view name);

  // Items (items.cpp): picked up from the ground, dropped, moved in the grid, junked and used;
  // every amount checked against what the character holds.
  void OnPickUp(SessionId id, TBitStream& payload);
  void OnDrop(SessionId id, TBitStream& payload);
  void OnMoveItem(SessionId id, TBitStream& payload);
  void OnJunk(SessionId id, TBitStream& payload);
  void OnUseItem(SessionId id, TBitStream& payload);
  Player* PlayerOfCharacter(int64_t character);

  // Worn items (equipment.cpp): equipping and taking off, checked against the paperdoll's
  // slots and the character's gender, the look shown to whoever sees the player, and the
  // character information of the paperdoll window.
  void OnEquip(SessionId id, TBitStream& payload);
  void OnUnequip(SessionId id, TBitStream& payload);
  void OnCharacterInfo(SessionId id, TBitStream& payload);
  // After a change of the worn items: the look to the viewers when a look slot changed, and
  // the vital values when the carried maximum did.
  void WornChanged(Player& player, size_t slot, uint32_t max_weight_before);

  // The online list (online_list.cpp).
  void OnOnlineList(SessionId id, TBitStream& payload);

  // Friend and ignore lists (name_lists.cpp), kept with the character.
  void OnFetchList(SessionId id, TBitStream& payload);
  void OnChangeList(SessionId id, TBitStream& payload);
  // The list's names unless the client's stamp matches them, then their online states.
  void SendList(SessionId id, int64_t character, uint8_t list, uint32_t stamp);
  // The end of an add once the store said whether the name is a character's.
  void FinishListAdd(SessionId id, int64_t character, uint8_t list, const std::string& name,
                     bool exists);
  bool Ignores(const Player& listener, const Player& speaker) const;
  bool IsFriend(const Player& owner, const Player& other) const;
  // Tells everyone in the game who has the player on its friend list that it came or went.
  void TellFriends(const Player& player, bool online);

  // Parties (party.cpp): requests, answers, joining, leaving, hit points and shared kills.
  void OnPartyRequest(SessionId id, TBitStream& payload);
  void OnPartyAnswer(SessionId id, TBitStream& payload);
  void OnRemoveMember(SessionId id, TBitStream& payload);
  WorldParty* PartyOf(const Player& player);
  Player* PlayerAt(SessionId id);
  // Adds the player to the party (created around `leader` when it has none) and tells everyone.
  void JoinParty(Player& leader, Player& joiner);
  // The member leaves its party; everyone, the member too, is told.
  void LeaveParty(Player& player);
  // Sends the members' hit point shares when one changed.
  void ShareHp(Player& player, bool always = false);
  // A kill's experience for the killer and the party members in range.
  void ShareKill(Player& killer, uint32_t experience);

  // Trading between two players (trade.cpp).
  void OnTradeRequest(SessionId id, TBitStream& payload);
  void OnTradeAction(SessionId id, TBitStream& payload);
  bool InTradeRange(const Player& a, const Player& b) const;
  void SendOffers(Player& a, Player& b);
  void SendAgreement(Player& agreeing, bool trading);
  // Both sides' offers change hands in one step, or nothing moves.
  void ExchangeOffers(Player& a, Player& b);
  // Ends the player's trade, if any, telling the partner; forgets its request to trade.
  void CancelTrade(Player& player);
  // Ends the player's trade, if any, telling both sides: the server ended it, not a player.
  void AbortTrade(Player& player, const char* why);
  // A trade lasts only while both stand within TradeRange of each other.
  void KeepTradeInReach(Player& player);
  void EndTrade(Player& a, Player& b);

  // Chat (chat.cpp): local, global, whisper, party and guild lines and the chat commands.
  void OnChat(SessionId id, TBitStream& payload);
  bool ChatAllowed(Player& player);
  void Whisper(Player& player, const std::string& text);
  void Command(Player& player, const std::string& text);
  // "$s M X Y": what lies on that tile.
  void DescribeTile(Player& player, const std::vector<std::string>& words);
  void SendText(Player& player, const std::string& text);

  // Residents' services (npc_services.cpp): talking, shops and crafting.
  void OnTalk(SessionId id, TBitStream& payload);
  // The resident of that id with that role, alive on the player's map within talk range; or
  // null.
  const WorldNpc* ServiceNpc(const Player& player, uint32_t npc_id, std::string_view role) const;
  // Any resident of that role within talk range of the player, or null.
  const WorldNpc* NearbyService(const Player& player, std::string_view role) const;
  const ShopStock* StockOf(const WorldNpc& npc) const;
  // The resident's words to everyone who sees it.
  void NpcSays(const WorldNpc& npc, const std::string& text);
  void OnBuy(SessionId id, TBitStream& payload);
  void OnSell(SessionId id, TBitStream& payload);
  void OnCraft(SessionId id, TBitStream& payload);

  // The skill master (skill_master.cpp): spells learnt into the spell bar and forgotten, and
  // the character reset.
  void OfferSkills(Player& player, const WorldNpc& master);
  void OnLearn(SessionId id, TBitStream& payload);
  void OnForget(SessionId id, TBitStream& payload);
  void OnReset(SessionId id, TBitStream& payload);

  // The locker and the chests (containers.cpp): stacks stored and taken back, each change
  // saved with the inventory in one transaction.
  void LoadChests();
  void OpenLocker(Player& player, const WorldNpc& keeper);
  void OpenChest(Player& player, const WorldNpc& chest);
  void OnLockerTransfer(SessionId id, TBitStream& payload);
  void OnChestClosed(SessionId id, TBitStream& payload);
  void OnChestTransfer(SessionId id, TBitStream& payload);
  // Closes the locker, the chest and the town board of a player who is no longer within their
  // reach.
  void KeepServicesInReach(Player& player);
  // The chest's new contents to everyone who has it open.
  void ShowChest(uint16_t chest);
  void SaveWithChest(Player& player, uint16_t chest);

  // Letters (mail.cpp): the list, reading, sending and deleting, each answered once the
  // store's worker has done it, in the order asked.
  void OnMailList(SessionId id, TBitStream& payload);
  void OnReadMail(SessionId id, TBitStream& payload);
  void OnSendMail(SessionId id, TBitStream& payload);
  void OnDeleteMail(SessionId id, TBitStream& payload);
  void FinishSendMail(SessionId id, int64_t character, const MailDelivery& delivery);
  // Kind 85 now when the player plays, else once it does.
  void TellNewMail(Player& player, uint32_t unread);
  // The player of that connection if it still plays that character (an answer from the
  // store's worker may come after it left), or null.
  Player* StillPlaying(SessionId id, int64_t character);
  int64_t UnixNow() const;

  // Town boards (town_board.cpp): the posts shown by a board resident, read and written there.
  void OpenBoard(Player& player, const WorldNpc& board);
  void OnReadPost(SessionId id, TBitStream& payload);
  void OnPostToBoard(SessionId id, TBitStream& payload);
  // The board resident the player has open and in reach for that board number, or null.
  const WorldNpc* OpenBoardNpc(const Player& player, uint16_t board) const;
  // Guilds (guilds.cpp, guild_management.cpp): the guild master's services, membership and
  // founding, management by rank, deposits; every change saved whole, together with the
  // characters whose gold it moved.
  void LoadGuilds();
  void OpenGuildMaster(Player& player, const WorldNpc& master);
  // Whether the player's guild master is in reach; if not, the request is refused.
  bool AtGuildMaster(Player& player, const char* request);
  void OnGuildLookup(SessionId id, TBitStream& payload);
  void OnGuildMembership(SessionId id, TBitStream& payload);
  void OnGuildManage(SessionId id, TBitStream& payload);
  void OnGuildDeposit(SessionId id, TBitStream& payload);
  void OnGuildJoinAnswer(SessionId id, TBitStream& payload);
  void AskToJoinGuild(Player& player, const std::string& tag, const std::string& recruiter);
  void LeaveGuild(Player& player);
  void FoundGuild(Player& player, const GuildMembershipRequest& request);
  // The result code of a management request (kind 66).
  uint8_t ManageGuild(Player& player, GuildRecord& guild, const GuildManageRequest& request);
  uint8_t RenameRanks(Player& player, GuildRecord& guild, uint8_t rank,
                      const std::vector<std::string>& names);
  uint8_t AssignRank(Player& player, GuildRecord& guild, uint8_t rank, const std::string& name,
                     uint8_t new_rank);
  uint8_t RemoveFromGuild(Player& player, GuildRecord& guild, uint8_t rank,
                          const std::string& name);
  void DisbandGuild(GuildRecord& guild);
  // Kind 63 to the character, if it is in the game: its membership as it now stands (0 none,
  // 1 all of it, 2 its rank).
  void SendMembership(int64_t character, uint8_t kind);
  void FillGuild(WelcomeMessage& welcome, int64_t character);
  // The tag of the character's guild, or "" (shown over its head and in the online list).
  std::string GuildTagOf(int64_t character);
  // Both in the game on one map within GuildPresenceRange of each other.
  bool InGuildPresence(const Player& a, const Player& b) const;
  // The guild whole and the characters' states in one transaction.
  void SaveGuild(const GuildRecord& guild, const std::vector<Player*>& characters = {});

  // The market (market.cpp): offers looked at, put up, bought and taken back, and the gold
  // sales earned; every action saved with the characters it changed in one transaction.
  void LoadMarket();
  void OpenMarket(Player& player, const WorldNpc& clerk);
  // Whether the player's market clerk is in reach; if not, the request is refused.
  bool AtMarket(Player& player, const char* request);
  // Closes the client's market window.
  void CloseMarket(Player& player);
  void OnMarketOffers(SessionId id, TBitStream& payload);
  void OnLeaveMarket(SessionId id, TBitStream& payload);
  void OnMarketSell(SessionId id, TBitStream& payload);
  void OnMarketRetrieve(SessionId id, TBitStream& payload);
  void OnMarketBuy(SessionId id, TBitStream& payload);
  // Kind 99: the player's own offers and earned gold.
  void SendOwnOffers(Player& player);
  // Everyone with the market open learns that the type has one offer for sale more or less;
  // those looking at the type get its offers again.
  void MarketTypeChanged(uint16_t type, bool added);
  // Offers whose time for sale ran out leave the lists.
  void ExpireMarketOffers();
  void SaveMarketChange(MarketChange change, const std::vector<Player*>& characters);

  // Quests (quests.cpp): a giver's dialogue as the player stands with its quests, the answers
  // to it, kills counted, hand-ins rewarded and the player's quest list.
  // False when the resident gives no quest the player may see now.
  bool TalkAboutQuests(Player& player, const WorldNpc& giver);
  void OnQuestAnswer(SessionId id, TBitStream& payload);
  void OnQuestList(SessionId id, TBitStream& payload);
  void CountQuestKill(Player& killer, uint8_t monster);
  void AcceptQuest(Player& player, const QuestDefinition& quest);
  void HandInQuest(Player& player, const QuestDefinition& quest);
  const QuestDefinition* QuestNumbered(uint16_t id) const;
  bool QuestFulfilled(const Player& player, const QuestDefinition& quest,
                      const QuestState& state) const;
  void CloseQuestDialogue(Player& player);
  // Pets (pets.cpp): given by the pet keeper, listed, summoned beside their owner and following
  // it, dismissed, and renamed when the server asked for a name. A pet is a townsfolk NPC of
  // its kind that never fights and leaves with its owner.
  void TalkToPetKeeper(Player& player, const WorldNpc& keeper);
  void OnPetList(SessionId id, TBitStream& payload);
  void OnSummonPet(SessionId id, TBitStream& payload);
  void OnRenamePet(SessionId id, TBitStream& payload);
  void AskPetName(Player& player, size_t pet);
  // Puts the pet beside its owner; false when no tile beside it is free.
  bool SummonPet(Player& player, size_t pet);
  void DismissPet(Player& player);
  // Follows the owner: a step towards it, or beside it again after a jump or a map change.
  void TickPet(WorldNpc& pet, uint64_t now);
  bool PlacePetBeside(WorldNpc& pet, const Player& owner);
  uint32_t FreeNpcId() const;
  // The rename verdict (kind 108) for a name among the player's pets.
  uint8_t PetNameVerdict(const Player& player, size_t pet, const std::string& name) const;

  // The barber (barber.cpp): hair style, hair colour and skin for gold.
  void OnBuyHairStyle(SessionId id, TBitStream& payload);

  // The player of a connection in the given phase, or null (the request is ignored).
  Player* PlayerIn(SessionId id, PlayerPhase phase, const char* request);
  void Refuse(Player& player, const char* why);
  // A request refused with an answer: a request no honest client sends is logged as a refusal,
  // one the client may send in good faith only in verbose logs.
  void RefuseWith(Player& player, const char* why, bool hostile, uint8_t kind,
                  std::unique_ptr<TBitStream> answer);
  void Log(SessionId id, const std::string& what) const;
  void SendPayload(SessionId id, uint8_t kind, std::unique_ptr<TBitStream> payload);

  TDevServer& Server;
  TAccountStore& Store;
  WorldOptions Options;
  std::vector<ServerMap> Content;
  std::map<uint16_t, TWorldMap> Maps;
  const ServerMap* StartMap = nullptr;
  uint16_t StartX = 0, StartY = 0;
  std::map<SessionId, Player> Players;
  std::map<uint8_t, MonsterStats> Monsters;
  std::map<uint32_t, WorldNpc> Npcs;
  std::map<uint32_t, GroundItem> Items;
  // Every chest of the maps by its number, with its stacks in order.
  std::map<uint16_t, std::vector<StoredItem>> Chests;
  std::map<uint32_t, WorldParty> Parties;
  uint32_t NextPartyId = 1;
  TGuildRoster Guilds;
  TMarketBook Market;
  // The market's clock (Unix seconds) at the last look for offers that ran out.
  int64_t MarketCheckedAt = 0;
  uint32_t NextItemId = 1;
  TGear Gear;
  std::mt19937 Random;
  int DropListener = 0;
  int TickListener = 0;
  // Last, so its saves finish before the rest of the world goes.
  TWorkerPool StoreWork;
};
