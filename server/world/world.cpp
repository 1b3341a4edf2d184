/*
 * Runs the shared world that every session plays in. The constructor keeps only the maps the wire
 * can carry, picks a start tile, loads NPCs, chests, guilds and the market, binds a handler for
 * each listed client kind and adds drop and tick listeners; the destructor undoes the bindings and
 * saves. A player moves through phases: Enter adds a loading entry and has the store worker load
 * the character, FinishEntering sends the welcome and CheckMap, the map check answer leads to
 * Place (kPlacing), and the go-ahead acknowledgement makes it kPlaying. Store jobs return closures
 * that finish the work back on the world's side.
 */
#include "server/world/world.h"

#include <algorithm>

#include "data/item_table.h"
#include "library/log.h"
#include "protocol/equipment_lists.h"
#include "protocol/field_codecs.h"
#include "protocol/kinds.h"
#include "protocol/map_messages.h"
#include "protocol/messages.h"
#include "protocol/status_messages.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"
#include "server/world/spell_book.h"

namespace {

// Coordinates and map numbers of the placement message are 10 bits.
constexpr uint32_t kWireLimit = 1024;
// The most refusal warnings logged for one player; after that its refusals are silent.
constexpr uint32_t kMaxLoggedRefusals = 20;

// A map is kept only if its number and both sides fit the 10-bit wire fields, the tile list
// matches width times height (a 300 by 200 map needs 60000 tiles), and its packed data is neither
// empty nor longer than kMaxMapDataLength.
bool Carriable(const ServerMap& map) {
  return map.Id < kWireLimit && map.Tiles.Width > 0 && map.Tiles.Height > 0 &&
         map.Tiles.Width <= kWireLimit && map.Tiles.Height <= kWireLimit &&
         map.Tiles.Tiles.size() == size_t{map.Tiles.Width} * map.Tiles.Height &&
         !map.Packed.empty() && map.Packed.size() <= kMaxMapDataLength;
}

}  // namespace

TWorld::TWorld(TDevServer& server, TAccountStore& store, std::vector<ServerMap> maps,
               WorldOptions options)
    : Server(server),
      Store(store),
      Options(std::move(options)),
      Content(std::move(maps)),
      Market(Options.MarketOfferLifetimeS),
      Gear(Options.Equipment),
      Random(Options.Seed),
      StoreWork(1, server.Completions()) {
  // A later entry for the same NPC replaces an earlier one.
  for (const MonsterStats& monster : Options.Monsters) Monsters[monster.Npc] = monster;
  for (const ServerMap& map : Content) {
    // When two maps share a number, the first one kept wins and each later one is only logged.
    if (!Carriable(map) || Maps.count(map.Id)) {
      LogWarning("world", "map " + std::to_string(map.Id) + " (" + map.Name +
                              ") left out: its number or size does not fit the wire, or repeats");
      continue;
    }
    // The TWorldMap is built in place from the ServerMap.
    Maps.emplace(std::piecewise_construct, std::forward_as_tuple(map.Id),
                 std::forward_as_tuple(map));
  }
  // Broken exits are only reported here; nothing about them is changed.
  for (const auto& [id, map] : Maps) {
    for (const MapExit& exit : map.Content().Exits) {
      const TWorldMap* target = Map(exit.TargetMap);
      if (!target || !target->IsInMap(exit.TargetX, exit.TargetY)) {
        LogWarning("world", "map " + std::to_string(id) + ": the exit at " +
                                std::to_string(exit.X) + "," + std::to_string(exit.Y) +
                                " leads nowhere; it is ignored");
      }
    }
    const auto& start = map.Content().Start;
    // The first map, in the iteration order of Maps, whose declared start tile is walkable becomes
    // the start.
    if (!StartMap && start && map.IsWalkable(start->first, start->second)) {
      StartMap = &map.Content();
      StartX = start->first;
      StartY = start->second;
    }
  }
  // Without a start point, the first walkable tile of the first map.
  for (auto it = Maps.begin(); !StartMap && it != Maps.end(); ++it) {
    const MapPayload& tiles = it->second.Content().Tiles;
    for (uint32_t i = 0; i < tiles.Tiles.size(); ++i) {
      if (!tiles.Tiles[i].Walkable) continue;
      StartMap = &it->second.Content();
      StartX = static_cast<uint16_t>(i % tiles.Width);
      StartY = static_cast<uint16_t>(i / tiles.Width);
      break;
    }
  }
  // With no start map, Enter refuses every character with code 1.
  if (!StartMap) LogWarning("world", "no map has a walkable tile; nobody can enter the game");
  SpawnNpcs();
  LoadChests();
  LoadGuilds();
  LoadMarket();

  // Adapts a member handler to the server's handler signature; the server argument is dropped.
  auto bind = [this](void (TWorld::*member)(SessionId, TBitStream&)) {
    return [this, member](TDevServer&, SessionId id, TBitStream& payload) {
      (this->*member)(id, payload);
    };
  };
  Server.SetHandler(client_kind::kMapCheckAnswer, bind(&TWorld::OnMapCheckAnswer));
  Server.SetHandler(client_kind::kMapGoAheadAck, bind(&TWorld::OnGoAheadAck));
  Server.SetHandler(client_kind::kReady, bind(&TWorld::OnReady));
  Server.SetHandler(client_kind::kWalk, bind(&TWorld::OnWalk));
  Server.SetHandler(client_kind::kOpenDoor, bind(&TWorld::OnDoorKnock));
  Server.SetHandler(client_kind::kAttack, bind(&TWorld::OnAttack));
  Server.SetHandler(client_kind::kSitOrStand, bind(&TWorld::OnSit));
  Server.SetHandler(client_kind::kChat, bind(&TWorld::OnChat));
  Server.SetHandler(client_kind::kCast, bind(&TWorld::OnCast));
  Server.SetHandler(client_kind::kEmote, bind(&TWorld::OnEmote));
  Server.SetHandler(client_kind::kRaiseStat, bind(&TWorld::OnRaiseStat));
  Server.SetHandler(client_kind::kMoveSpell, bind(&TWorld::OnMoveSpell));
  Server.SetHandler(client_kind::kSetHotkey, bind(&TWorld::OnSetHotkey));
  Server.SetHandler(client_kind::kPickUp, bind(&TWorld::OnPickUp));
  Server.SetHandler(client_kind::kDrop, bind(&TWorld::OnDrop));
  Server.SetHandler(client_kind::kMoveItem, bind(&TWorld::OnMoveItem));
  Server.SetHandler(client_kind::kJunk, bind(&TWorld::OnJunk));
  Server.SetHandler(client_kind::kUseItem, bind(&TWorld::OnUseItem));
  Server.SetHandler(client_kind::kEquip, bind(&TWorld::OnEquip));
  Server.SetHandler(client_kind::kUnequip, bind(&TWorld::OnUnequip));
  Server.SetHandler(client_kind::kCharacterInfo, bind(&TWorld::OnCharacterInfo));
  Server.SetHandler(client_kind::kTalk, bind(&TWorld::OnTalk));
  Server.SetHandler(client_kind::kShopBuy, bind(&TWorld::OnBuy));
  Server.SetHandler(client_kind::kShopSell, bind(&TWorld::OnSell));
  Server.SetHandler(client_kind::kCraft, bind(&TWorld::OnCraft));
  Server.SetHandler(client_kind::kLearnSkill, bind(&TWorld::OnLearn));
  Server.SetHandler(client_kind::kForgetSkill, bind(&TWorld::OnForget));
  Server.SetHandler(client_kind::kResetCharacter, bind(&TWorld::OnReset));
  Server.SetHandler(client_kind::kLockerTransfer, bind(&TWorld::OnLockerTransfer));
  Server.SetHandler(client_kind::kChestClosed, bind(&TWorld::OnChestClosed));
  Server.SetHandler(client_kind::kChestTransfer, bind(&TWorld::OnChestTransfer));
  Server.SetHandler(client_kind::kOnlineList, bind(&TWorld::OnOnlineList));
  Server.SetHandler(client_kind::kFetchList, bind(&TWorld::OnFetchList));
  Server.SetHandler(client_kind::kChangeList, bind(&TWorld::OnChangeList));
  Server.SetHandler(client_kind::kPartyRequest, bind(&TWorld::OnPartyRequest));
  Server.SetHandler(client_kind::kPartyAnswer, bind(&TWorld::OnPartyAnswer));
  Server.SetHandler(client_kind::kRemovePartyMember, bind(&TWorld::OnRemoveMember));
  Server.SetHandler(client_kind::kTradeRequest, bind(&TWorld::OnTradeRequest));
  Server.SetHandler(client_kind::kTradeAction, bind(&TWorld::OnTradeAction));
  Server.SetHandler(client_kind::kPostToBoard, bind(&TWorld::OnPostToBoard));
  Server.SetHandler(client_kind::kReadBoardPost, bind(&TWorld::OnReadPost));
  Server.SetHandler(client_kind::kMailList, bind(&TWorld::OnMailList));
  Server.SetHandler(client_kind::kSendMail, bind(&TWorld::OnSendMail));
  Server.SetHandler(client_kind::kDeleteMail, bind(&TWorld::OnDeleteMail));
  Server.SetHandler(client_kind::kReadMail, bind(&TWorld::OnReadMail));
  Server.SetHandler(client_kind::kGuildLookup, bind(&TWorld::OnGuildLookup));
  Server.SetHandler(client_kind::kGuildMembership, bind(&TWorld::OnGuildMembership));
  Server.SetHandler(client_kind::kGuildManage, bind(&TWorld::OnGuildManage));
  Server.SetHandler(client_kind::kGuildDeposit, bind(&TWorld::OnGuildDeposit));
  Server.SetHandler(client_kind::kGuildJoinAnswer, bind(&TWorld::OnGuildJoinAnswer));
  Server.SetHandler(client_kind::kMarketOffers, bind(&TWorld::OnMarketOffers));
  Server.SetHandler(client_kind::kLeaveMarket, bind(&TWorld::OnLeaveMarket));
  Server.SetHandler(client_kind::kMarketSell, bind(&TWorld::OnMarketSell));
  Server.SetHandler(client_kind::kMarketRetrieve, bind(&TWorld::OnMarketRetrieve));
  Server.SetHandler(client_kind::kMarketBuy, bind(&TWorld::OnMarketBuy));
  Server.SetHandler(client_kind::kTopBarRightButton, bind(&TWorld::OnExperienceDetails));
  Server.SetHandler(client_kind::kTopBarLeftButton, bind(&TWorld::OnAdventurerTable));
  Server.SetHandler(client_kind::kRateReputation, bind(&TWorld::OnRateReputation));
  Server.SetHandler(client_kind::kRenameCharacter, bind(&TWorld::OnRenameCharacter));
  Server.SetHandler(client_kind::kRegistration, bind(&TWorld::OnRegistration));
  Server.SetHandler(client_kind::kWedding, bind(&TWorld::OnWedding));
  Server.SetHandler(client_kind::kQuestAnswer, bind(&TWorld::OnQuestAnswer));
  Server.SetHandler(client_kind::kPageButton1, bind(&TWorld::OnQuestList));
  Server.SetHandler(client_kind::kPageButton8, bind(&TWorld::OnPetList));
  Server.SetHandler(client_kind::kSummonPet, bind(&TWorld::OnSummonPet));
  Server.SetHandler(client_kind::kRenamePet, bind(&TWorld::OnRenamePet));
  Server.SetHandler(client_kind::kBuyHairStyle, bind(&TWorld::OnBuyHairStyle));
  // The listener handles are kept so the destructor can remove them.
  DropListener = Server.AddDropListener([this](SessionId id) { OnDropped(id); });
  TickListener = Server.AddTickListener([this](uint64_t now) { OnTick(now); });
}

// Unbinds every kind bound in the constructor, so no message reaches a world that is gone, then
// saves each loaded player and waits until StoreWork is idle so those saves run.
TWorld::~TWorld() {
  for (uint8_t kind : {client_kind::kMapCheckAnswer,
                       client_kind::kMapGoAheadAck,
                       client_kind::kReady,
                       client_kind::kWalk,
                       client_kind::kOpenDoor,
                       client_kind::kAttack,
                       client_kind::kSitOrStand,
                       client_kind::kChat,
                       client_kind::kCast,
                       client_kind::kEmote,
                       client_kind::kRaiseStat,
                       client_kind::kMoveSpell,
                       client_kind::kSetHotkey,
                       client_kind::kPickUp,
                       client_kind::kDrop,
                       client_kind::kMoveItem,
                       client_kind::kJunk,
                       client_kind::kUseItem,
                       client_kind::kEquip,
                       client_kind::kUnequip,
                       client_kind::kCharacterInfo,
                       client_kind::kTalk,
                       client_kind::kShopBuy,
                       client_kind::kShopSell,
                       client_kind::kCraft,
                       client_kind::kLearnSkill,
                       client_kind::kForgetSkill,
                       client_kind::kResetCharacter,
                       client_kind::kLockerTransfer,
                       client_kind::kChestClosed,
                       client_kind::kChestTransfer,
                       client_kind::kOnlineList,
                       client_kind::kFetchList,
                       client_kind::kChangeList,
                       client_kind::kPartyRequest,
                       client_kind::kPartyAnswer,
                       client_kind::kRemovePartyMember,
                       client_kind::kTradeRequest,
                       client_kind::kTradeAction,
                       client_kind::kPostToBoard,
                       client_kind::kReadBoardPost,
                       client_kind::kMailList,
                       client_kind::kSendMail,
                       client_kind::kDeleteMail,
                       client_kind::kReadMail,
                       client_kind::kGuildLookup,
                       client_kind::kGuildMembership,
                       client_kind::kGuildManage,
                       client_kind::kGuildDeposit,
                       client_kind::kGuildJoinAnswer,
                       client_kind::kMarketOffers,
                       client_kind::kLeaveMarket,
                       client_kind::kMarketSell,
                       client_kind::kMarketRetrieve,
                       client_kind::kMarketBuy,
                       client_kind::kTopBarRightButton,
                       client_kind::kTopBarLeftButton,
                       client_kind::kRateReputation,
                       client_kind::kRenameCharacter,
                       client_kind::kRegistration,
                       client_kind::kWedding,
                       client_kind::kQuestAnswer,
                       client_kind::kPageButton1,
                       client_kind::kPageButton8,
                       client_kind::kSummonPet,
                       client_kind::kRenamePet,
                       client_kind::kBuyHairStyle}) {
    Server.SetHandler(kind, nullptr);
  }
  Server.RemoveDropListener(DropListener);
  Server.RemoveTickListener(TickListener);
  for (auto& [id, player] : Players) {
    // A loading player's Character holds only the id and name set in Enter, so it is not saved.
    if (player.Phase != PlayerPhase::kLoading) Save(player);
  }
  StoreWork.WaitIdle();
}

const Player* TWorld::Find(SessionId id) const {
  auto it = Players.find(id);
  return it == Players.end() ? nullptr : &it->second;
}

const TWorldMap* TWorld::Map(uint16_t id) const {
  auto it = Maps.find(id);
  return it == Maps.end() ? nullptr : &it->second;
}

// Loading entries count as well, so one character cannot be entered twice while its record is
// still being read.
bool TWorld::CharacterInGame(int64_t character) const {
  return std::any_of(Players.begin(), Players.end(),
                     [&](const auto& p) { return p.second.Character.Id == character; });
}

// Places a new character at the start tile when there is one. It then copies only castable
// starting spells into the spell slots in order until they are full: for {0, 3, 1} it gives slot 0
// spell 3 and slot 1 spell 1. After that it adds the starting items.
void TWorld::PrepareNewCharacter(CharacterRecord& c) const {
  if (StartMap) {
    c.Map = StartMap->Id;
    c.X = StartX;
    c.Y = StartY;
  }
  size_t slot = 0;
  for (int16_t spell : Options.StartingSpells) {
    if (slot == c.Spells.size()) break;
    if (SpellRuleOf(spell).Family != SpellFamily::kNone) c.Spells[slot++] = spell;
  }
  // Body armour is made for one gender: each character gets what it can wear.
  const int32_t armour = SlotEquipmentList(kBodyArmourSlot, c.Look.Gender);
  // Unknown types and empty stacks are skipped; a stack of a type already held merges into it, and
  // any other stack needs a free place of the item's size.
  for (const ItemStack& stack : Options.StartingItems) {
    const ZO_ItemData* item = FindItem(stack.Type);
    if (!item || stack.Amount == 0) continue;
    const int32_t list = EquipmentClassOf(stack.Type);
    // Dress or tunic items are skipped unless they belong to the body armour list of this
    // character's gender.
    if ((list == kDressList || list == kTunicList) && list != armour) continue;
    const uint16_t type = static_cast<uint16_t>(stack.Type);
    auto same = std::find_if(c.Items.begin(), c.Items.end(),
                             [&](const InventoryEntry& e) { return e.Type == type; });
    if (same != c.Items.end()) {
      // The new amount is capped at kMaxStackAmount, both the part added and the total.
      same->Amount =
          std::min(kMaxStackAmount, same->Amount + std::min(stack.Amount, kMaxStackAmount));
      continue;
    }
    if (auto place = FindFreePlace(c.Items, item->SlotWidth, item->SlotHeight)) {
      c.Items.push_back({type, std::min(stack.Amount, kMaxStackAmount), *place});
    } else {
      LogWarning("world", "a starting item does not fit the inventory: " + std::string(item->Name));
    }
  }
}

// Only written when Options.Verbose is set.
void TWorld::Log(SessionId id, const std::string& what) const {
  if (Options.Verbose) LogInfo("world", "client " + std::to_string(id) + ": " + what);
}

// Logs at most kMaxLoggedRefusals warnings per player, and the last one says that the rest are
// silenced; after that each refusal returns without logging.
void TWorld::Refuse(Player& player, const char* why) {
  if (player.RefusalsLogged >= kMaxLoggedRefusals) return;
  ++player.RefusalsLogged;
  LogWarning("world", "client " + std::to_string(player.Session) + ": " + why +
                          (player.RefusalsLogged == kMaxLoggedRefusals
                               ? " (further refusals of this client are not logged)"
                               : ""));
}

// A hostile refusal counts toward the player's warning limit and a harmless one is only a verbose
// log; the answer is sent in both cases.
void TWorld::RefuseWith(Player& player, const char* why, bool hostile, uint8_t kind,
                        std::unique_ptr<TBitStream> answer) {
  if (hostile) {
    Refuse(player, why);
  } else {
    Log(player.Session, why);
  }
  SendPayload(player.Session, kind, std::move(answer));
}

// Returns the player only when it exists and is in the given phase; otherwise it logs the request
// as ignored and returns null.
Player* TWorld::PlayerIn(SessionId id, PlayerPhase phase, const char* request) {
  auto it = Players.find(id);
  if (it == Players.end()) {
    Log(id, std::string(request) + " ignored: not in the game");
    return nullptr;
  }
  // A request sent before the client saw the last placement is stale, not hostile.
  if (it->second.Phase != phase) {
    Log(id, std::string(request) + " ignored in this phase");
    return nullptr;
  }
  return &it->second;
}

// A null payload means the message could not be written; it is logged and nothing is sent.
void TWorld::SendPayload(SessionId id, uint8_t kind, std::unique_ptr<TBitStream> payload) {
  if (!payload) {
    LogError("world", "kind " + std::to_string(kind) + " could not be written");
    return;
  }
  Server.SendFrame(id, kind, *payload);
}

// Refusal code 0 is used for a session or character already in the game, and code 1 when there is
// no map.
void TWorld::Enter(SessionId id, int64_t account, const CharacterRecord& character) {
  if (Players.count(id)) return RefuseEntering(id, 0, "entering refused: already in the game");
  if (CharacterInGame(character.Id)) {
    return RefuseEntering(id, 0, "entering refused: the character is in the game");
  }
  if (!StartMap) return RefuseEntering(id, 1, "entering refused: no map to enter");
  // The entry is added at once so CharacterInGame sees it while the record loads.
  Player& player = Players[id];
  player.Session = id;
  player.Account = account;
  player.Character.Id = character.Id;
  player.Character.Name = character.Name;
  // After any save still queued for this character.
  StoreWork.Submit([this, id, character = character.Id]() -> std::function<void()> {
    std::optional<CharacterRecord> record = Store.LoadCharacter(character);
    // Unread mail is only counted when the character loaded.
    const uint32_t unread = record ? Store.UnreadMails(character) : 0;
    return [this, id, character, record = std::move(record), unread]() mutable {
      FinishEntering(id, character, std::move(record), unread);
    };
  });
}

// Removes the session's entry and sends the refusal code in 4 bits, padded to a byte.
void TWorld::RefuseEntering(SessionId id, uint32_t code, const char* why) {
  Players.erase(id);
  auto payload = NewPayload();
  payload->WriteBits(code, 4);
  payload->PadToByte();
  Server.SendFrame(id, server_kind::kEnterRefused, *payload);
  LogInfo("world", "client " + std::to_string(id) + ": " + why);
}

// Runs once the store worker has loaded the character. The result is dropped if the entry is gone,
// is no longer loading, or now holds another character.
void TWorld::FinishEntering(SessionId id, int64_t character, std::optional<CharacterRecord> record,
                            uint32_t unread_mails) {
  auto it = Players.find(id);
  // Gone meanwhile.
  if (it == Players.end() || it->second.Phase != PlayerPhase::kLoading ||
      it->second.Character.Id != character) {
    return;
  }
  if (!record) return RefuseEntering(id, 1, "entering refused: the character could not be loaded");
  Player& player = it->second;
  player.Character = std::move(*record);
  // Out-of-range values are put right and logged; then a character on a missing map or on a tile
  // that cannot be walked is moved to the start.
  if (!SanitiseCharacter(player.Character)) {
    LogWarning("world", "character " + player.Character.Name + " had values put right");
  }
  PlaceValidly(player.Character);
  WelcomeMessage welcome = BuildWelcome(player.Character, Options.News, Options.NpcIdBits);
  FillGuild(welcome, player.Character.Id);
  auto payload = NewPayload();
  // The welcome must fit its fields before anything is sent; otherwise entering is refused.
  if (!WriteWelcome(*payload, welcome)) {
    return RefuseEntering(id, 1, "entering refused: the welcome does not fit its fields");
  }
  Server.SendFrame(id, server_kind::kEnterGame, *payload);
  // Members hear their membership once more; the guildless hear nothing.
  if (welcome.InGuild) SendMembership(player.Character.Id, 1);
  // The save interval in OnTick counts from this moment.
  player.LastSavedAt = Server.NowMs();
  CountPlayTime(player);
  Log(id, "entered the game as " + player.Character.Name);
  // Told once the client plays.
  player.NewMailToTell = unread_mails;
  TellFriends(player, true);
  // Entering the game never announces the area, unlike a later map change that asks for it.
  CheckMap(player, false);
}

void TWorld::PlaceValidly(CharacterRecord& c) const {
  const TWorldMap* map = Map(c.Map);
  if (map && map->IsWalkable(c.X, c.Y)) return;
  c.Map = StartMap->Id;
  c.X = StartX;
  c.Y = StartY;
}

// Order matters here. The awareness lists are emptied first, then services and the trade are
// ended, and only then does the phase change and the map check go out.
void TWorld::CheckMap(Player& player, bool announce_area) {
  // The client keeps its awareness list across a map change: it is emptied here, while the
  // client still reads with the widths of the map it leaves.
  Vanish(player, true);
  // A chest or locker of the map it leaves closes, and a trade ends.
  KeepServicesInReach(player);
  AbortTrade(player, "trade ended by a map change");
  // Maps.at throws if the character's map is not among the kept maps.
  const ServerMap& map = Maps.at(player.Character.Map).Content();
  player.Phase = PlayerPhase::kCheckingMap;
  player.AnnounceArea = announce_area;
  SendPayload(player.Session, server_kind::kMapCheck,
              MapCheckPayload({map.Id, map.Crc, static_cast<uint32_t>(map.Packed.size())}));
}

// Map data is sent only when the client lacks this map; placement follows either way.
void TWorld::OnMapCheckAnswer(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kCheckingMap, "map check answer");
  if (!player) return;
  const std::optional<MapCheckAnswer> answer = ReadMapCheckAnswer(payload);
  if (!answer || answer->Map != player->Character.Map) {
    return Refuse(*player, "map check answer malformed or for another map");
  }
  if (!answer->Have) {
    const ServerMap& map = Maps.at(player->Character.Map).Content();
    SendPayload(id, server_kind::kMapData, MapDataPayload({map.Id, map.Packed}));
  }
  Place(*player);
}

// Sends the placement, an empty go-ahead, and the area name once per CheckMap that asked for it.
// The area is cut to 127 characters because its length takes 7 bits. The NPC id width goes out
// once per session.
void TWorld::Place(Player& player) {
  const CharacterRecord& c = player.Character;
  SendPayload(player.Session, server_kind::kPlacement,
              PlacementPayload({c.Map, c.X, c.Y, c.Direction}));
  Server.SendFrame(player.Session, server_kind::kMapGoAhead, std::vector<uint8_t>());
  player.Phase = PlayerPhase::kPlacing;
  if (player.AnnounceArea) {
    player.AnnounceArea = false;
    auto area = NewPayload();
    area->WriteBool(true);
    WriteStr(*area, Maps.at(c.Map).Content().Area.substr(0, 127), 7);
    area->PadToByte();
    Server.SendFrame(player.Session, server_kind::kAreaEntered, *area);
  }
  if (!player.NpcIdWidthSent) {
    player.NpcIdWidthSent = true;
    SendPayload(player.Session, server_kind::kNpcIdWidth, NpcIdWidthPayload(Options.NpcIdBits));
  }
  // After a map change Vanish has cleared Present, so the player appears again here; a correction
  // in play leaves it present.
  if (!player.Present) Appear(player);
  KeepServicesInReach(player);
}

// Sends the placement again and returns the player to kPlacing, so its requests are ignored until
// it acknowledges.
void TWorld::Correct(Player& player, const char* why) {
  if (why) Refuse(player, why);
  Place(player);
}

// Only a placing player moves to kPlaying; the mail news saved at entering is told now, and a
// rename is asked for if wanted.
void TWorld::OnGoAheadAck(SessionId id, TBitStream&) {
  if (Player* player = PlayerIn(id, PlayerPhase::kPlacing, "go-ahead acknowledgement")) {
    player->Phase = PlayerPhase::kPlaying;
    TellNewMail(*player, player->NewMailToTell);
    AskRenameIfWanted(*player);
  }
}

// Only sets the flag; loading or unknown sessions are ignored.
void TWorld::OnReady(SessionId id, TBitStream&) {
  auto it = Players.find(id);
  if (it == Players.end() || it->second.Phase == PlayerPhase::kLoading) {
    return Log(id, "ready ignored: not in the game");
  }
  it->second.Ready = true;
}

// The job copies the character, so later changes do not reach this save; success returns no
// closure, and failure returns one that logs on the world's side.
void TWorld::Save(Player& player) {
  CountPlayTime(player);
  player.LastSavedAt = Server.NowMs();
  StoreWork.Submit([this, snapshot = player.Character]() -> std::function<void()> {
    if (Store.SaveCharacter(snapshot)) return {};
    return [name = snapshot.Name] { LogError("world", "character " + name + " was not saved"); };
  });
}

// Both snapshots go into one job and one store call, so the two characters are saved together.
void TWorld::SaveTogether(Player& a, Player& b) {
  const uint64_t now = Server.NowMs();
  for (Player* p : {&a, &b}) {
    CountPlayTime(*p);
    p->LastSavedAt = now;
  }
  StoreWork.Submit([this, first = a.Character, second = b.Character]() -> std::function<void()> {
    if (Store.SaveCharacters(first, second)) return {};
    return [names = first.Name + " and " + second.Name] {
      LogError("world", "characters " + names + " were not saved together");
    };
  });
}

// The `now >= LastSavedAt` test keeps the unsigned subtraction from wrapping. With SaveIntervalMs
// 300000 and a last save at 1000000, a tick at 1300000 saves.
void TWorld::OnTick(uint64_t now) {
  for (auto& [id, map] : Maps) map.CloseDoors(now);
  TickNpcs(now);
  ExpireItems(now);
  Regenerate(now);
  TickSpells(now);
  ExpireMarketOffers();
  for (auto& [id, player] : Players) {
    if (player.Phase != PlayerPhase::kLoading && now >= player.LastSavedAt &&
        now - player.LastSavedAt >= Options.SaveIntervalMs) {
      Save(player);
    }
  }
}

// Ends the trade (the partner hears kAborted) and the party, and clears any trade question still
// aimed at this session. A loaded character is then saved and its friends told, its pet dismissed,
// and it is removed from others' sight before the entry goes.
void TWorld::OnDropped(SessionId id) {
  auto it = Players.find(id);
  if (it == Players.end()) return;
  Player& player = it->second;
  CancelTrade(player);
  LeaveParty(player);
  for (auto& [other_id, other] : Players) {
    if (other.TradeAsked == id) other.TradeAsked = 0;
  }
  if (player.Phase != PlayerPhase::kLoading) {
    Save(player);
    TellFriends(player, false);
  }
  DismissPet(player);
  Vanish(player, false);
  Log(id, "left the game");
  Players.erase(it);
}
