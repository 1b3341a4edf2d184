// Two players on one dev server: one walks and the other sees every step in order, one speaks
// and the other reads it; and a player fights a monster of the field until it dies and gains
// experience. Both clients run headless in this process, each pass with its own controls; the
// server keeps the first client's time.

#include <filesystem>
#include <utility>
#include <vector>

#include "tests/game/world_server_fixture.h"
#include "ui/chat_window.h"
#include "ui/toolkit.h"
#include "world/npc.h"
#include "world/pc.h"

namespace {

constexpr int kVkCtrl = 17;
// The arrow key that walks in each direction 1..4 (+X, -Y, +Y, -X).

struct TilePos {
  int32_t X = 0, Y = 0;
  bool operator==(const TilePos&) const = default;
};

class TwoPlayersTest : public WorldServerTest {
 protected:
  void SetUp() override {
    start_client = false;
    WorldServerTest::SetUp();
  }
  void TearDown() override {
    if (clock_bound) {  // the second client goes first
      const uint64_t last = server->NowMs();
      server->NowMs = [last] { return last; };
    }
    AlsoEachPass = nullptr;
    other.client.reset();
    std::filesystem::remove_all(other.user);
    WorldServerTest::TearDown();
  }

  // From here the server's time runs with the first client's clock.
  void StartFirstClient() {
    ASSERT_TRUE(StartClient());
    BindServerClock();
  }

  void AddSecondPlayer(const std::string& account_name, const std::string& name) {
    const std::optional<std::string> hash = HashPassword("secret1", PasswordHashCost::Minimum());
    ASSERT_TRUE(hash);
    int64_t id = 0, character_id = 0;
    ASSERT_EQ(store->CreateAccount({account_name, *hash, "Bo B", "Town", "b@b.org"}, &id),
              StoreResult::kOk);
    CharacterRecord record;
    record.Name = name;
    world->PrepareNewCharacter(record);
    ASSERT_EQ(store->CreateCharacter(id, record, 3, &character_id), StoreResult::kOk);
  }

  // The second client takes the fixture's place while it logs in; the first one keeps running.
  void EnterSecondClient(const std::string& account_name) {
    other.user = user.string() + "_second";
    std::filesystem::create_directories(other.user);
    AlsoEachPass = [this] { PassOther(); };
    SwapClients();
    received.clear();
    ASSERT_TRUE(StartClient());
    LogInAndEnter(account_name);
    SwapClients();
  }

  void SwapClients() {
    std::swap(client, other.client);
    std::swap(clock, other.clock);
    std::swap(window, other.window);
    std::swap(identity, other.identity);
    std::swap(audio, other.audio);
    std::swap(user, other.user);
  }

  void PassOther() {
    if (!other.client) return;
    ZO_ToolkitScope scope(*other.client->Interface);
    other.client->Loop->RunPass();
  }

  // A direction in which the five tiles after the start are open ground of the town.
  int OpenDirection(const ServerMap& town) {
    for (int d = 1; d <= 4; ++d) {
      bool open = true;
      for (int i = 1; i <= 6 && open; ++i) {
        const int x = town.Start->first + kDx[d] * i, y = town.Start->second + kDy[d] * i;
        open = town.IsWalkable(x, y) && town.ExitAt(x, y) == nullptr;
      }
      if (open) return d;
    }
    return 0;
  }

  struct {
    std::unique_ptr<Client> client;
    platform::HeadlessClock* clock = nullptr;
    platform::HeadlessWindow* window = nullptr;
    platform::MemoryIdentityStore* identity = nullptr;
    platform::RecordingAudio* audio = nullptr;
    std::filesystem::path user;
  } other;
};

TEST_F(TwoPlayersTest, OneWalksAndSpeaksAndTheOtherSeesAndReadsIt) {
  AddSecondPlayer("bob", "Bram");
  StartFirstClient();
  LogInAndEnter();
  EnterSecondClient("bob");
  const ServerMap& town = Town();
  const int d = OpenDirection(town);
  ASSERT_NE(d, 0) << "no open street from the town's start";

  // Bram's client follows Mira.
  World& seen_by_bram = *other.client->State;
  auto mira_as_seen = [&]() -> const ZO_PC* {
    for (const ZO_Object* object : seen_by_bram.AwarenessList) {
      const auto* pc = dynamic_cast<const ZO_PC*>(object);
      if (pc != nullptr && pc->Name == "Mira") return pc;
    }
    return nullptr;
  };
  ASSERT_TRUE(PassUntil([&] { return mira_as_seen() != nullptr; }, 400));
  std::vector<TilePos> track;
  auto follow = [&] {
    const ZO_PC* mira = mira_as_seen();
    if (mira == nullptr) return;
    const TilePos at{mira->Pos().X, mira->Pos().Y};
    if (track.empty() || !(track.back() == at)) track.push_back(at);
  };

  const TilePos start{town.Start->first, town.Start->second};
  HoldKey(kArrowFor[d], true);
  ASSERT_TRUE(PassUntil(
      [&] {
        follow();
        const ZO_Position& at = State().MainChar->Pos();
        return at.X == start.X + 5 * kDx[d] && at.Y == start.Y + 5 * kDy[d];
      },
      1200))
      << "Mira stopped at " << State().MainChar->Pos().X << "," << State().MainChar->Pos().Y;
  HoldKey(kArrowFor[d], false);
  ASSERT_TRUE(PassUntil(
      [&] {
        follow();
        return track.size() >= 6;
      },
      400));
  std::vector<TilePos> expected;
  for (int i = 0; i <= 5; ++i) expected.push_back({start.X + kDx[d] * i, start.Y + kDy[d] * i});
  EXPECT_EQ(track, expected) << "Bram sees Mira's five steps in order";

  Type("Hello Bram");
  PressKey(kVkEnter);
  const ZO_ChatList* local = other.client->Game->Chat->Local();
  ASSERT_TRUE(PassUntil(
      [&] {
        return local->ChatLines.Last != nullptr && local->ChatLines.Last->Data != nullptr &&
               local->ChatLines.Last->Data->Message.find("Hello Bram") != std::string::npos;
      },
      400));
  EXPECT_EQ(local->ChatLines.Last->Data->Name, "Mira");
}

TEST_F(TwoPlayersTest, AMonsterOfTheFieldFoughtUntilItDiesGivesExperience) {
  PlaceInTheField();
  StartFirstClient();
  LogInAndEnter();

  // Face a monster standing beside the character and swing, again and again.
  const uint32_t experience = State().Player.Experience;
  for (int round = 0; round < 2000 && State().Player.Experience == experience; ++round) {
    ZO_PC& mira = *State().MainChar;
    const int d = AdjacentMonster();
    if (d == 0 || mira.Walking || mira.Attacking) {
      Pass();
      continue;
    }
    if (mira.Look.Direction != d) PressKey(kArrowFor[d]);
    PressKey(kVkCtrl);
    PassUntil([&] { return !State().MainChar->Attacking; }, 40);
  }
  EXPECT_GT(State().Player.Experience, experience)
      << received[client_kind::kAttack].size() << " attacks sent";
  EXPECT_GT(State().Player.Hp, 0u) << "Mira survived the fight";
}

}  // namespace
