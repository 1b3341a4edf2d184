#pragma once

// One bot: a protocol client that plays as a person would. It creates its account (or finds
// it made by an earlier run), logs in, creates its character when the account has none,
// enters, and then walks the map at walking pace, goes for the monsters it sees and fights
// them, chats now and then and measures its ping. It keeps the list of objects around it as
// the client does, so every message reads with the widths the server meant. A market bot
// instead stays where it entered and trades at the market (tools/bots/market_bot.h).

#include <netinet/in.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "protocol/field_codecs.h"
#include "protocol/messages.h"
#include "tools/bots/bot_link.h"
#include "tools/bots/bot_maps.h"
#include "tools/bots/market_bot.h"

struct BotPlan {
  std::string Account;    // letters, 3..15
  std::string Password;   // 4..15
  std::string Character;  // letters, 4..13, as the server will show it
  uint32_t Seed = 0;
  // Trades at the market instead of playing; the character starts in reach of the clerk.
  bool Market = false;
};

// What every bot adds up, for the swarm's report.
struct BotCounters {
  uint64_t Replies = 0;
  uint64_t Steps = 0;
  uint64_t Swings = 0;
  uint64_t Kills = 0;
  uint64_t ChatLines = 0;
  uint64_t Corrections = 0;  // placements that put a playing bot back
  uint64_t Deaths = 0;
  uint64_t MarketOffered = 0;  // stacks put up for sale
  uint64_t MarketBought = 0;
  uint64_t MarketRetrieved = 0;  // earned gold or unsold stacks taken back
  uint64_t MarketRefused = 0;
  std::vector<uint32_t> PingMs;
  std::map<std::string, uint64_t> Errors;
};

enum class BotStage {
  kConnecting,  // until the hello reply
  kCreatingAccount,
  kLoggingIn,
  kCreatingCharacter,
  kEntering,  // selected: the welcome, the map check and the placement
  kPlaying,
  kStopped,  // closed by the swarm
  kDropped,  // the connection ended
  kFailed,   // refused by the server
};

class TBot {
 public:
  TBot(BotPlan plan, TBotMaps& maps, BotCounters& counters);

  bool Start(const sockaddr_in& address, uint64_t now);
  // Handles what the socket brought.
  void OnReady(short revents, uint64_t now);
  // Does what a player would do by now; queues requests.
  void Act(uint64_t now);
  void Stop();

  BotStage Stage() const { return Current; }
  bool Active() const { return Current < BotStage::kStopped; }
  bool EverEntered() const { return Entered; }
  const std::string& CharacterName() const { return Plan.Character; }
  // Where the bot stands as the server last agreed, and its experience.
  uint16_t Map() const { return MapId; }
  uint16_t X() const { return PosX; }
  uint16_t Y() const { return PosY; }
  uint32_t Experience() const { return Exp; }
  // Walking is allowed (placed and acknowledged).
  bool Walking() const { return Current == BotStage::kPlaying && Placed; }

  TBotLink Link;

 private:
  struct Seen {
    bool Npc = false;
    bool Townsfolk = false;  // an NPC with a name of its own
    uint32_t NpcId = 0;
    int32_t X = 0, Y = 0;
  };

  void Handle(ServerMessage& message, uint64_t now);
  void HandleWorld(ServerMessage& message, uint64_t now);
  void Fail(const std::string& error);
  void Error(const std::string& error);
  void Select();

  void Fight(const Seen& target, uint64_t now);
  // Walks on towards a place picked on the map, often on its edge where the ways to other
  // maps are; a new one when it is reached or the way is lost.
  void Wander(uint64_t now);
  void PickDestination();
  void StepTo(uint8_t direction, uint64_t now);
  void Face(uint8_t direction);
  const Seen* NearestMonster() const;
  // The townsfolk within talking reach, nearest first.
  std::vector<uint32_t> TownsfolkInReach() const;
  ProtocolWidths Widths() const;

  BotPlan Plan;
  TBotMaps& Maps;
  BotCounters& Counters;
  std::mt19937 Random;
  BotStage Current = BotStage::kConnecting;
  bool Entered = false;
  bool Placed = false;

  // The world as this client knows it.
  std::vector<Seen> Around;
  const BotMap* OnMap = nullptr;
  uint16_t CheckedMap = 0;
  uint32_t CheckedCrc = 0;
  int32_t NpcIdBits = 0;
  uint16_t MapId = 0, PosX = 0, PosY = 0;
  uint8_t Facing = 1;  // 1 +X, 2 -Y, 3 +Y, 4 -X
  uint32_t Exp = 0;

  uint64_t NextStepAt = 0;
  uint64_t NextSwingAt = 0;
  uint64_t NextChatAt = 0;
  uint64_t NextPingAt = 0;
  uint64_t PingSentAt = 0;
  bool PingOut = false;
  uint32_t FrameCounter = 1;
  // NPC id -> swings that brought no answer; past a few it is taken for a townsperson.
  std::map<uint32_t, uint32_t> Unanswered;
  uint32_t Target = 0;                    // NPC id of the monster being fought, 0: none
  std::vector<uint8_t> Route;             // directions to the destination, the next step last
  std::unique_ptr<TMarketTrader> Trader;  // market bots only
};
