#pragma once

// The world of the dev server: the maps in play and the players on them. Takes a chosen
// character into the game (the welcome, then the map check, the map data when the client
// lacks it, the placement and the go-ahead), checks every step, door knock and exit against
// the map, and keeps characters in the store: loaded on a worker, saved on leaving, on a map
// change and every SaveIntervalMs. Everything here runs on the loop thread; the store's work
// runs in order on one worker, so a character is never loaded before its last save is made.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/item_weight.h"
#include "protocol/welcome.h"
#include "server/content/map_content.h"
#include "server/net/dev_server.h"
#include "server/net/worker_pool.h"
#include "server/store/account_store.h"
#include "server/world/world_map.h"

struct WorldOptions {
  std::vector<WelcomeNewsLine> News;
  // What a new character carries; each stack is placed in the grid as the client would.
  std::vector<ItemStack> StartingItems;
  uint32_t SaveIntervalMs = 30000;
  // The client closes a door by itself after 4 s.
  uint32_t DoorOpenMs = 4000;
  // A step of the player's own character lasts four updates of 125 ms on the client.
  uint32_t StepMs = 500;
  // How much earlier than its schedule a step may come (a late one followed by one on time).
  uint32_t StepToleranceMs = 250;
  uint8_t NpcIdBits = 10;
  // Log each entry, map change and refused request (never payloads).
  bool Verbose = false;
};

enum class PlayerPhase {
  kLoading,      // the character is read from the store
  kCheckingMap,  // the map check went out; waiting for the client's answer
  kPlacing,      // placed; waiting for the go-ahead's acknowledgement
  kPlaying,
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
  // Start point, vital values and starting items of a new character.
  void PrepareNewCharacter(CharacterRecord& character) const;

  const Player* Find(SessionId id) const;
  const TWorldMap* Map(uint16_t id) const;
  // Waits until the store's worker has done everything asked so far (tests, shutdown); the
  // loop still has to drain the answers.
  void WaitForStore() { StoreWork.WaitIdle(); }

 private:
  void FinishEntering(SessionId id, int64_t character, std::optional<CharacterRecord> record);
  void RefuseEntering(SessionId id, uint32_t code, const char* why);
  // Puts a character whose map or tile is gone on the start point.
  void PlaceValidly(CharacterRecord& character) const;
  // Sends the map check of the character's map; placement follows the client's answer.
  void CheckMap(Player& player, bool announce_area);
  void Place(Player& player);
  // Puts the client's character back where the server has it.
  void Correct(Player& player, const char* why);
  void Save(Player& player);

  void OnMapCheckAnswer(SessionId id, TBitStream& payload);
  void OnGoAheadAck(SessionId id, TBitStream& payload);
  void OnReady(SessionId id, TBitStream& payload);
  void OnWalk(SessionId id, TBitStream& payload);
  void OnDoorKnock(SessionId id, TBitStream& payload);
  void Travel(Player& player, const MapExit& exit);
  void OnTick(uint64_t now);
  void OnDropped(SessionId id);

  // The player of a connection in the given phase, or null (the request is ignored).
  Player* PlayerIn(SessionId id, PlayerPhase phase, const char* request);
  void Refuse(Player& player, const char* why);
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
  int DropListener = 0;
  int TickListener = 0;
  // Last, so its saves finish before the rest of the world goes.
  TWorkerPool StoreWork;
};
