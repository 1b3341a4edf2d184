#pragma once

// A client against the dev server's real world: the committed maps, accounts and characters in
// SQLite in memory, the login flow and the world on the test's server.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/view/game_screen.h"
#include "library/frame_buffer.h"
#include "protocol/map_messages.h"
#include "protocol/server_connection.h"
#include "server/content/chest_table.h"
#include "server/content/map_content.h"
#include "server/content/monster_table.h"
#include "server/content/quest_table.h"
#include "server/content/shop_table.h"
#include "server/content/skill_master_table.h"
#include "server/login/login_flow.h"
#include "server/login/password_hash.h"
#include "server/store/account_store.h"
#include "server/world/world.h"
#include "tests/game/screens_fixture.h"
#include "world/npc.h"
#include "world/world.h"

// Directions 1..4 as tile steps, and the arrow key of each.
inline constexpr int kDx[5] = {0, 1, 0, 0, -1}, kDy[5] = {0, 0, -1, 1, 0};
inline constexpr int kArrowFor[5] = {0, 40, 37, 39, 38};

class WorldServerTest : public ScreensTest {
 protected:
  void SetUp() override {
    std::string error;
    store = TAccountStore::Open(":memory:", &error);
    ASSERT_NE(store, nullptr) << error;
    auto loaded = LoadMaps(std::string(MORVANE_CONTENT_DIR) + "/maps");
    ASSERT_TRUE(std::holds_alternative<std::vector<ServerMap>>(loaded));
    maps = std::get<std::vector<ServerMap>>(loaded);
    LoginFlowOptions options;
    options.HashCost = PasswordHashCost::Minimum();
    flow = std::make_unique<TLoginFlow>(*server, *store, options);
    world = std::make_unique<TWorld>(*server, *store, maps, WorldOptionsForTests());
    flow->EnterGame = [this](SessionId id, int64_t account, const CharacterRecord& c) {
      world->Enter(id, account, c);
    };
    flow->InGame = [this](SessionId id) { return world->InGame(id); };
    flow->CharacterInGame = [this](int64_t c) { return world->CharacterInGame(c); };
    flow->PrepareNewCharacter = [this](CharacterRecord& c) { world->PrepareNewCharacter(c); };

    const std::optional<std::string> hash = HashPassword("secret1", PasswordHashCost::Minimum());
    ASSERT_TRUE(hash);
    ASSERT_EQ(
        store->CreateAccount({"alice", *hash, "Alice Doe", "Springfield", "a@b.org"}, &account),
        StoreResult::kOk);
    CharacterRecord mira;
    mira.Name = "Mira";
    world->PrepareNewCharacter(mira);
    ASSERT_EQ(store->CreateCharacter(account, mira, 3, &character), StoreResult::kOk);
    if (start_client) {
      ASSERT_TRUE(StartClient());
    }
  }
  // The committed content: monsters, shops, skill masters and what the chests first hold.
  WorldOptions WorldOptionsForTests() const {
    const std::string folder = MORVANE_CONTENT_DIR;
    WorldOptions options;
    auto monsters = LoadMonsters(folder + "/monsters.tsv");
    auto shops = LoadShops(folder + "/shops.tsv", folder + "/recipes.tsv", maps);
    auto masters = LoadSkillMasters(folder + "/skill_masters.tsv", maps);
    auto chests = LoadChestContents(folder + "/chests.tsv", maps);
    const auto* known = std::get_if<std::vector<MonsterStats>>(&monsters);
    auto quests =
        LoadQuests(folder + "/quests.json", maps, known ? *known : std::vector<MonsterStats>{});
    EXPECT_TRUE(std::holds_alternative<std::vector<MonsterStats>>(monsters));
    EXPECT_TRUE(std::holds_alternative<std::vector<ShopStock>>(shops));
    EXPECT_TRUE(std::holds_alternative<std::vector<SkillMasterOffer>>(masters));
    EXPECT_TRUE(std::holds_alternative<std::vector<ChestStack>>(chests));
    EXPECT_TRUE(std::holds_alternative<std::vector<QuestDefinition>>(quests));
    if (auto* m = std::get_if<std::vector<MonsterStats>>(&monsters)) options.Monsters = *m;
    if (auto* s = std::get_if<std::vector<ShopStock>>(&shops)) options.Shops = *s;
    if (auto* m = std::get_if<std::vector<SkillMasterOffer>>(&masters)) options.SkillMasters = *m;
    if (auto* c = std::get_if<std::vector<ChestStack>>(&chests)) options.ChestContents = *c;
    if (auto* q = std::get_if<std::vector<QuestDefinition>>(&quests)) options.Quests = *q;
    return options;
  }

  void TearDown() override {
    // The client's clock goes with it; the server keeps the last time it told.
    if (clock_bound) {
      const uint64_t last = server->NowMs();
      server->NowMs = [last] { return last; };
    }
    client.reset();  // the client leaves before the world saves its players
    world.reset();
    flow.reset();
  }

  // From here the server's time runs with the (first) client's clock, which tests step.
  void BindServerClock() {
    platform::HeadlessClock* client_clock = clock;
    const uint64_t base = server->NowMs() - client_clock->NowMs();
    server->NowMs = [client_clock, base] { return base + client_clock->NowMs(); };
    clock_bound = true;
  }

  void LogInAndEnter(const std::string& account_name = "alice") {
    LogInAndChoose(account_name);
    ASSERT_TRUE(PassUntil([&] { return client->View->Visible(); }));
    // The placement and the go-ahead follow the map check.
    ASSERT_TRUE(PassUntil([&] { return received.count(client_kind::kMapGoAheadAck) == 1; }, 600));
    ASSERT_TRUE(State().GroundReady && !State().WalkFrozen);
  }
  int MapAnswers(bool have) {
    int count = 0;
    for (const auto& bytes : received[client_kind::kMapCheckAnswer]) {
      TBitStream p(0, 8, 8);
      p.WriteBlock(bytes.data(), bytes.size());
      p.Seek(0);
      const auto answer = ReadMapCheckAnswer(p);
      if (answer && answer->Have == have) ++count;
    }
    return count;
  }
  // How many pixels of the world area are not black.
  int DrawnPixels() {
    Draw();
    int drawn = 0;
    const TDrawingInterface& surface = *client->Screen->Surface;
    for (int y = 0; y < 300; y += 4) {
      for (int x = 0; x < 640; x += 4) drawn += surface.GetPixel(x, y) != 0 ? 1 : 0;
    }
    return drawn;
  }
  World& State() { return *client->State; }
  // Stores Mira on the first field map at its first monster spawn, or on a walkable tile beside.
  void PlaceInTheField() {
    const ServerMap* field = nullptr;
    for (const ServerMap& map : maps) {
      if (!map.Spawns.empty() && !map.Start) field = &map;
    }
    ASSERT_NE(field, nullptr);
    const MapSpawn& spawn = field->Spawns.front();
    std::optional<CharacterRecord> record = store->LoadCharacter(character);
    ASSERT_TRUE(record);
    record->Map = field->Id;
    record->X = spawn.X;
    record->Y = spawn.Y;
    for (int d = 1; d <= 4 && !field->IsWalkable(record->X, record->Y); ++d) {
      record->X = static_cast<uint16_t>(spawn.X + kDx[d]);
      record->Y = static_cast<uint16_t>(spawn.Y + kDy[d]);
    }
    ASSERT_TRUE(store->SaveCharacter(*record));
  }
  // The direction (1..4) of a living NPC on a tile beside the player's character, or 0.
  int AdjacentMonster() {
    const ZO_Position& at = State().MainChar->Pos();
    for (const ZO_Object* object : State().AwarenessList) {
      const auto* npc = dynamic_cast<const ZO_NPC*>(object);
      if (npc == nullptr || npc->Dying) continue;
      for (int d = 1; d <= 4; ++d) {
        if (npc->Pos().X == at.X + kDx[d] && npc->Pos().Y == at.Y + kDy[d]) return d;
      }
    }
    return 0;
  }
  const ServerMap& Town() {
    for (const ServerMap& map : maps) {
      if (map.Start) return map;
    }
    return maps.front();
  }

  std::unique_ptr<TAccountStore> store;
  std::unique_ptr<TLoginFlow> flow;
  std::unique_ptr<TWorld> world;
  std::vector<ServerMap> maps;
  int64_t account = 0, character = 0;
  // Cleared by tests that set up more before the first client starts.
  bool start_client = true;
  bool clock_bound = false;
};
