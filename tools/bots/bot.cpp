/*
 * Drives one scripted client over Link. Start connects, and OnReady passes each received message
 * to Handle. Handle steps the bot through account creation, log-in, character creation or
 * selection and entering the game, and hands everything else to HandleWorld, which keeps the map,
 * position and objects in view. Act, called on each tick, pings, chats and either fights the
 * nearest monster or wanders, unless a market trader takes over. Counters and Maps are shared
 * references, so several bots tally into one set of numbers and reuse one map cache.
 */
#include "tools/bots/bot.h"

#include <algorithm>
#include <cstdlib>

#include "protocol/action_requests.h"
#include "protocol/chat_messages.h"
#include "protocol/kinds.h"
#include "protocol/login_requests.h"
#include "protocol/map_messages.h"
#include "protocol/object_messages.h"
#include "protocol/status_messages.h"
#include "protocol/walk_request.h"
#include "protocol/welcome.h"

namespace {

// The server's own pace is a step per 500 ms and a swing per 500 ms; a player's hand is a
// little slower, and so are the bots.
constexpr uint64_t kStepMs = 560;
// Minimum time between two attack requests.
constexpr uint64_t kSwingMs = 650;
constexpr uint64_t kPingEveryMs = 5000;
constexpr uint64_t kChatEveryMs = 12000;
// A monster this many tiles away (in steps) is worth walking to.
constexpr int32_t kHuntRange = 6;
// Swings an NPC may take without any hit point change before NearestMonster skips it. Townsfolk
// and cornered targets are set straight to this value.
constexpr uint32_t kSwingsBeforeGivingUp = 4;
// The server answers those this many tiles away along either axis.
constexpr int32_t kTalkReach = 3;

// Account refusal: the name is taken (by an earlier run with the same names).
constexpr uint32_t kAccountNameInUse = 1;

// Chat lines picked at random; Act sends one in eight with a ~ prefix.
const char* const kLines[] = {"hello there",           "anyone seen the wolves?", "nice day",
                              "heading to the fields", "who wants to team up?",   "brb"};

}  // namespace

// Random is seeded from the member Plan, not the moved-from parameter, so Plan must be declared
// before Random. Only market plans get a trader, which shares this bot's Link, Random and
// Counters.
TBot::TBot(BotPlan plan, TBotMaps& maps, BotCounters& counters)
    : Plan(std::move(plan)), Maps(maps), Counters(counters), Random(Plan.Seed) {
  if (Plan.Market) Trader = std::make_unique<TMarketTrader>(Link, Random, Counters);
}

// The connect time is passed truncated to 32 bits. On failure the error is counted and the stage
// becomes kFailed.
bool TBot::Start(const sockaddr_in& address, uint64_t now) {
  if (!Link.Connect(address, static_cast<uint32_t>(now))) {
    Fail(Link.Error);
    return false;
  }
  Current = BotStage::kConnecting;
  // Spread the bots' chores, so a swarm that starts at once does not ping at once.
  NextPingAt = now + 1000 + Random() % kPingEveryMs;
  // The first ping falls 1000..5999 ms after start and the first chat 3000..14999 ms after.
  NextChatAt = now + 3000 + Random() % kChatEveryMs;
  return true;
}

void TBot::Stop() {
  // Only an active bot is marked stopped, so a failed or dropped bot keeps its stage.
  if (Active()) Current = BotStage::kStopped;
  Link.Close();
}

void TBot::Fail(const std::string& error) {
  Error(error);
  Current = BotStage::kFailed;
  Link.Close();
}

void TBot::Error(const std::string& error) {
  // Errors are tallied by their exact text, so the same failure across bots adds up under one key.
  ++Counters.Errors[error];
}

ProtocolWidths TBot::Widths() const {
  // The message readers size their fields from these: the object count, the map size and the NPC
  // id width. Around must therefore list the objects exactly as they were announced.
  return {static_cast<uint32_t>(Around.size()), OnMap ? OnMap->Width : 0u,
          OnMap ? OnMap->Height : 0u, NpcIdBits};
}

void TBot::OnReady(short revents, uint64_t now) {
  std::vector<ServerMessage> received;
  const bool open = Link.OnReady(revents, received);
  for (ServerMessage& message : received) {
    // Once a message fails the bot, the rest of the batch is skipped.
    if (!Active()) break;
    ++Counters.Replies;
    Handle(message, now);
  }
  if (!open && Active()) {
    // A link error starting with connect is kept as it is. Any other closing is counted as
    // dropped: plus the error, and the stage becomes kDropped.
    Error(Link.Error.rfind("connect", 0) == 0 ? Link.Error : "dropped: " + Link.Error);
    Current = BotStage::kDropped;
  }
}

void TBot::Select() {
  Current = BotStage::kEntering;
  // Always enters the first character slot.
  Link.Send(client_kind::kSelectCharacter, SelectCharacterPayload(0));
}

void TBot::Handle(ServerMessage& m, uint64_t now) {
  TBitStream& p = *m.Payload;
  switch (m.Type) {
    case server_kind::kPing:
      // The server's ping is answered with an empty payload.
      return Link.Send(client_kind::kPingAnswer, nullptr);
    case server_kind::kPingAnswer:
      // The round trip is recorded only while Act's ping is outstanding; a stray answer just
      // clears the flag.
      if (PingOut) Counters.PingMs.push_back(static_cast<uint32_t>(now - PingSentAt));
      PingOut = false;
      return;
    case server_kind::kHelloReply: {
      Current = BotStage::kCreatingAccount;
      const std::string account_location = "Botland";
      // Location and email are cut to 15 and 30 characters before sending.
      const std::string email = Plan.Account + "@bots.test";
      Link.Send(client_kind::kCreateAccount,
                CreateAccountPayload({Plan.Account, Plan.Password, "Load Bot",
                                      account_location.substr(0, 15), email.substr(0, 30)}));
      return;
    }
    case server_kind::kVersionRefused:
      return Fail("version refused");
    case server_kind::kAccountCreated:
    case server_kind::kAccountRefused: {
      const uint32_t code = p.ReadBits(8);
      // An account refused only because its name is taken is logged into, so a rerun with the same
      // names reuses its accounts. Any other refusal fails the bot.
      if (m.Type == server_kind::kAccountRefused && code != kAccountNameInUse) {
        return Fail("account refused with code " + std::to_string(code));
      }
      Current = BotStage::kLoggingIn;
      return Link.Send(client_kind::kLogIn, LogInPayload(Plan.Account, Plan.Password));
    }
    case server_kind::kLoginRefused:
      return Fail("log-in refused with code " + std::to_string(p.ReadBits(4)));
    case server_kind::kLoginAccepted:
      // A non-zero 2-bit count means the account already has a character, so slot 0 is entered.
      // Otherwise one is made with random appearance values.
      if (p.ReadBits(2) > 0) return Select();
      Current = BotStage::kCreatingCharacter;
      return Link.Send(
          client_kind::kCreateCharacter,
          CreateCharacterPayload({Plan.Character, uint8_t(Random() % 2), uint8_t(Random() % 6),
                                  uint8_t(Random() % 20), uint8_t(Random() % 10)}));
    case server_kind::kCharacterCreated:
      return Select();
    case server_kind::kCharacterRefused:
      return Fail("character refused with code " + std::to_string(p.ReadBits(8)));
    case server_kind::kEnterRefused:
      return Fail("entering refused with code " + std::to_string(p.ReadBits(4)));
    case server_kind::kEnterGame: {
      const std::optional<WelcomeMessage> welcome = ReadWelcome(p);
      if (!welcome) return Fail("unreadable welcome");
      // Keeps the experience and NPC id width for later messages, gives the trader the starting
      // items, then tells the server the client is ready.
      Exp = welcome->Experience;
      NpcIdBits = welcome->NpcIdBits;
      if (Trader) Trader->Enter(welcome->Items);
      Link.Send(client_kind::kReady, nullptr);
      return;
    }
    default:
      return HandleWorld(m, now);
  }
}

void TBot::HandleWorld(ServerMessage& m, uint64_t now) {
  TBitStream& p = *m.Payload;
  switch (m.Type) {
    case server_kind::kMapCheck: {
      const std::optional<MapCheck> check = ReadMapCheck(p);
      if (!check) return Error("unreadable map check");
      // Placed is cleared until the next go-ahead. The crc is kept because map data and placement
      // look the map up with it.
      Placed = false;
      CheckedMap = check->Map;
      CheckedCrc = check->Crc;
      // Answers whether this map with this crc is already in the shared cache.
      const bool have = Maps.Find(check->Map, check->Crc) != nullptr;
      Link.Send(client_kind::kMapCheckAnswer, MapCheckAnswerPayload({check->Map, have}));
      return;
    }
    case server_kind::kMapData: {
      const std::optional<MapData> data = ReadMapData(p);
      // Map data is stored under the crc of the latest check; data that fails to read, match or
      // add is only counted as an error.
      if (!data || data->Map != CheckedMap || !Maps.Add(data->Map, CheckedCrc, data->Bytes)) {
        Error("map data that does not unpack or match its check");
      }
      return;
    }
    case server_kind::kPlacement: {
      const std::optional<Placement> placement = ReadPlacement(p);
      if (!placement) return Error("unreadable placement");
      // A placement while already playing and placed is counted as a server correction.
      if (Current == BotStage::kPlaying && Placed) ++Counters.Corrections;
      const BotMap* map = Maps.Find(placement->Map, CheckedCrc);
      // Falls back to the latest cached copy of the map when none matches the checked crc; with
      // neither, the bot fails.
      OnMap = map ? map : Maps.Latest(placement->Map);
      if (!OnMap) return Fail("placed on a map it was never sent");
      MapId = placement->Map;
      PosX = placement->X;
      PosY = placement->Y;
      // Stored directions are 1..4, and the placement's are one lower.
      Facing = static_cast<uint8_t>(placement->Direction + 1);
      // A step still on its way is not where the server has the bot.
      NextStepAt = now + kStepMs;
      Route.clear();
      return;
    }
    case server_kind::kMapGoAhead:
      Link.Send(client_kind::kMapGoAheadAck, nullptr);
      Placed = true;
      // Only the first go-ahead moves the bot from entering to playing.
      if (Current == BotStage::kEntering) {
        Current = BotStage::kPlaying;
        Entered = true;
      }
      return;
    case server_kind::kNpcIdWidth:
      if (const auto bits = ReadNpcIdWidth(p)) NpcIdBits = *bits;
      return;
    case server_kind::kExperienceGained:
      if (const auto amount = ReadExperienceGained(p)) Exp += *amount;
      return;
    case server_kind::kObjectAppears: {
      const std::optional<ObjectAppears> object = ReadObjectAppears(p, Widths());
      if (!object) return Error("unreadable object");
      Seen seen;
      if (const auto* npc = std::get_if<NpcAppears>(&*object)) {
        // Seen holds whether the object is an NPC, whether it is named townsfolk, its NPC id and
        // its position. Objects are appended, so an object number is an index into Around.
        seen = {true, !npc->Name.empty(), npc->NpcId, npc->X, npc->Y};
        // Townsfolk go by their own names; monsters by their kind's.
        if (!npc->Name.empty()) Unanswered[npc->NpcId] = kSwingsBeforeGivingUp;
      } else if (const auto* pc = std::get_if<PcAppears>(&*object)) {
        seen = {false, false, 0, pc->X, pc->Y};
      } else {
        const auto& item = std::get<ItemAppears>(*object);
        seen = {false, false, 0, item.X, item.Y};
      }
      Around.push_back(seen);
      return;
    }
    case server_kind::kObjectDisappears: {
      const std::optional<uint32_t> oid = ReadObjectNumber(p, Widths());
      // Erasing shifts every later entry down by one, renumbering the objects after it.
      if (!oid || *oid >= Around.size()) return Error("object number out of range");
      Around.erase(Around.begin() + *oid);
      return;
    }
    case server_kind::kObjectWalks: {
      const std::optional<ObjectWalks> walk = ReadObjectWalks(p, Widths());
      if (!walk || walk->Oid >= Around.size()) return Error("object number out of range");
      Seen& seen = Around[walk->Oid];
      // Absolute moves set the position directly; relative ones carry a direction code.
      if (!walk->Relative) {
        seen.X = walk->X;
        seen.Y = walk->Y;
        return;
      }
      // Codes 0 and 3 are +X and -X for a PC and the reverse for an NPC.
      const int32_t sign = seen.Npc ? -1 : 1;
      if (walk->Code == 0) seen.X += sign;
      if (walk->Code == 3) seen.X -= sign;
      if (walk->Code == 1) seen.Y -= 1;
      if (walk->Code == 2) seen.Y += 1;
      return;
    }
    case server_kind::kHpChanges: {
      const std::optional<HpChange> change = ReadHpChange(p, Widths());
      if (!change) return Error("unreadable hit point change");
      // Object 0 is the bot itself: a negative percent counts a death and drops the target. Other
      // objects are numbered from 1, hence Oid1 - 1.
      if (change->Oid1 == 0) {
        if (change->Percent < 0) {
          ++Counters.Deaths;
          Target = 0;
        }
        return;
      }
      if (change->Oid1 - 1 >= Around.size()) return Error("object number out of range");
      const Seen& seen = Around[change->Oid1 - 1];
      if (!seen.Npc) return;
      // Any hit point change on an NPC resets its swing count, so a monster that reacts is not
      // given up.
      Unanswered[seen.NpcId] = 0;
      // A kill counts only for the current target.
      if (change->Percent < 0 && seen.NpcId == Target) {
        ++Counters.Kills;
        Target = 0;
      }
      return;
    }
    default:
      // Types not handled above go to the trader, if any, and are otherwise ignored.
      if (Trader) Trader->Handle(m.Type, p, now);
      return;
  }
}

void TBot::Act(uint64_t now) {
  // Nothing happens until Walking() holds. At most one ping is outstanding, and the next is due
  // 5000 ms after sending.
  if (!Walking()) return;
  if (!PingOut && now >= NextPingAt) {
    PingOut = true;
    PingSentAt = now;
    NextPingAt = now + kPingEveryMs;
    Link.Send(client_kind::kPing, nullptr);
  }
  // Trader bots skip chat, fighting and wandering.
  if (Trader) return Trader->Act(TownsfolkInReach(), now);
  if (now >= NextChatAt) {
    // The next line is due 6000..17999 ms later.
    NextChatAt = now + kChatEveryMs / 2 + Random() % kChatEveryMs;
    std::string line = kLines[Random() % std::size(kLines)];
    // Now and then on the global channel, as people do.
    if (Random() % 8 == 0) line = "~" + line;
    ++Counters.ChatLines;
    Link.Send(client_kind::kChat, ChatRequestPayload(line));
  }
  if (const Seen* target = NearestMonster()) return Fight(*target, now);
  // With no monster in range the target is cleared before wandering.
  Target = 0;
  Wander(now);
}

const TBot::Seen* TBot::NearestMonster() const {
  const Seen* nearest = nullptr;
  // best starts one beyond kHuntRange, so only monsters within 6 steps of Manhattan distance
  // qualify. Ties keep the earliest in Around, and NPCs at their swing limit are skipped.
  int32_t best = kHuntRange + 1;
  for (const Seen& seen : Around) {
    if (!seen.Npc) continue;
    auto tries = Unanswered.find(seen.NpcId);
    if (tries != Unanswered.end() && tries->second >= kSwingsBeforeGivingUp) continue;
    const int32_t distance = std::abs(seen.X - PosX) + std::abs(seen.Y - PosY);
    if (distance < best) {
      best = distance;
      nearest = &seen;
    }
  }
  return nearest;
}

std::vector<uint32_t> TBot::TownsfolkInReach() const {
  std::vector<std::pair<int32_t, uint32_t>> near;
  for (const Seen& seen : Around) {
    // Reach is the larger axis distance. The pairs sort by reach, then id, so the nearest
    // townsfolk come first.
    const int32_t reach = std::max(std::abs(seen.X - PosX), std::abs(seen.Y - PosY));
    if (seen.Townsfolk && reach <= kTalkReach) near.emplace_back(reach, seen.NpcId);
  }
  std::sort(near.begin(), near.end());
  std::vector<uint32_t> ids;
  for (const auto& [reach, id] : near) ids.push_back(id);
  return ids;
}

void TBot::Fight(const Seen& target, uint64_t now) {
  Target = target.NpcId;
  const int32_t dx = target.X - PosX;
  const int32_t dy = target.Y - PosY;
  // Directions are 1 for +X, 4 for -X, 2 for -Y and 3 for +Y. When the target is adjacent along
  // one axis, the bot turns to face it if needed, then swings no sooner than kSwingMs after the
  // last, and each swing counts towards giving up. A diagonal neighbour is distance 2, so the bot
  // walks towards it instead.
  if (std::abs(dx) + std::abs(dy) == 1) {
    const uint8_t toward = dx > 0 ? 1 : dx < 0 ? 4 : dy < 0 ? 2 : 3;
    if (toward != Facing) Face(toward);
    if (now < NextSwingAt) return;
    NextSwingAt = now + kSwingMs;
    ++Unanswered[target.NpcId];
    ++Counters.Swings;
    Link.Send(client_kind::kAttack, AttackRequestPayload(FrameCounter++));
    return;
  }
  if (now < NextStepAt) return;
  // Along the longer axis first; around an obstacle by the other.
  const uint8_t along_x = dx > 0 ? 1 : 4;
  const uint8_t along_y = dy > 0 ? 3 : 2;
  const bool x_first = std::abs(dx) >= std::abs(dy);
  // Example dx = 3, dy = -1: try direction 1, then 2. An axis with zero distance is skipped; if
  // neither step is walkable, the target is given up and the bot wanders.
  for (uint8_t direction : {x_first ? along_x : along_y, x_first ? along_y : along_x}) {
    if ((direction == along_x && dx == 0) || (direction == along_y && dy == 0)) continue;
    const TileStep step = DirectionStep(direction);
    if (OnMap->IsWalkable(PosX + step.X, PosY + step.Y)) return StepTo(direction, now);
  }
  // Cornered: give it up for a while.
  Unanswered[target.NpcId] = kSwingsBeforeGivingUp;
  Wander(now);
}

void TBot::Wander(uint64_t now) {
  // Route is consumed from its back, so its last element is the next step; a blocked step drops
  // the whole route.
  if (now < NextStepAt) return;
  if (Route.empty()) PickDestination();
  if (!Route.empty()) {
    const uint8_t direction = Route.back();
    Route.pop_back();
    const TileStep step = DirectionStep(direction);
    if (OnMap->IsWalkable(PosX + step.X, PosY + step.Y)) return StepTo(direction, now);
    Route.clear();
  }
  // Nowhere to go: a step to any open side, or a pause.
  uint8_t choices[4];
  size_t count = 0;
  for (uint8_t direction = 1; direction <= 4; ++direction) {
    const TileStep step = DirectionStep(direction);
    if (OnMap->IsWalkable(PosX + step.X, PosY + step.Y)) choices[count++] = direction;
  }
  if (count == 0) {
    // Boxed in: wait one step period and try again.
    NextStepAt = now + kStepMs;
    return;
  }
  StepTo(choices[Random() % count], now);
}

void TBot::PickDestination() {
  // Makes up to 8 tries until a route is found. Half the time the target is a tile from the map's
  // Edge list, otherwise a point up to 20 tiles away on each axis. The current tile and unwalkable
  // targets are skipped, and Route may still come back empty.
  for (int tries = 0; tries < 8 && Route.empty(); ++tries) {
    int32_t x, y;
    if (!OnMap->Edge.empty() && Random() % 2 == 0) {
      const auto& edge = OnMap->Edge[Random() % OnMap->Edge.size()];
      x = edge.first;
      y = edge.second;
    } else {
      // Somewhere within a screen or two.
      x = PosX + static_cast<int32_t>(Random() % 41) - 20;
      y = PosY + static_cast<int32_t>(Random() % 41) - 20;
    }
    if ((x != PosX || y != PosY) && OnMap->IsWalkable(x, y)) Route = OnMap->Route(PosX, PosY, x, y);
  }
}

void TBot::StepTo(uint8_t direction, uint64_t now) {
  const TileStep step = DirectionStep(direction);
  // The position moves before the server confirms the step, and a later placement message resets
  // it. FrameCounter rises with every walk or attack request.
  const uint16_t x = static_cast<uint16_t>(PosX + step.X);
  const uint16_t y = static_cast<uint16_t>(PosY + step.Y);
  Link.Send(client_kind::kWalk, WalkRequestPayload({direction, true, x, y, FrameCounter++}));
  PosX = x;
  PosY = y;
  Facing = direction;
  // The next step is due 560..679 ms later.
  NextStepAt = now + kStepMs + Random() % 120;
  ++Counters.Steps;
}

void TBot::Face(uint8_t direction) {
  // A walk request with the moving flag false and the current tile only turns the bot.
  Link.Send(client_kind::kWalk, WalkRequestPayload({direction, false, PosX, PosY, FrameCounter++}));
  Facing = direction;
}
