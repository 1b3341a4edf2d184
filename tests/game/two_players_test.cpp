// Two players on one dev server: one walks and the other sees every step in order, one speaks
// and the other reads it; and a player fights a monster of the field until it dies and gains
// experience. Both clients run headless in this process, each pass with its own controls; the
// server keeps the first client's time.

#include <filesystem>
#include <utility>
#include <vector>

#include "tests/game/two_players_fixture.h"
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
