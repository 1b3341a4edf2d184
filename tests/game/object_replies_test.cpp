// The objects around the player as the server announces them, and the player's own keys and
// clicks on the game screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/malformed_log.h"
#include "game/view/game_screen.h"
#include "protocol/action_requests.h"
#include "protocol/map_messages.h"
#include "protocol/map_payload.h"
#include "protocol/messages.h"
#include "protocol/object_messages.h"
#include "protocol/walk_request.h"
#include "tests/game/in_world_fixture.h"
#include "ui/chat_window.h"
#include "world/ground_item.h"
#include "world/npc.h"
#include "world/world.h"

namespace {

class ObjectRepliesTest : public InWorldTest {};

TEST_F(ObjectRepliesTest, ObjectsComeWalkSpeakDieAndGo) {
  NpcAppears rat{0, "", 7, 5, 4321, 0};
  Send(server_kind::kObjectAppears, ObjectAppearsPayload(rat, Widths()));
  ASSERT_TRUE(PassUntil([&] { return State().AwarenessList.size() == 1; }));
  ProtocolWidths one = Widths();
  PcAppears bob;
  bob.Name = "Bob";
  bob.X = 4;
  bob.Y = 5;
  Send(server_kind::kObjectAppears, ObjectAppearsPayload(bob, one));
  ASSERT_TRUE(PassUntil([&] { return State().AwarenessList.size() == 2; }));
  auto* npc = dynamic_cast<ZO_NPC*>(State().Aware(0));
  auto* pc = dynamic_cast<ZO_PC*>(State().Aware(1));
  ASSERT_NE(npc, nullptr);
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(npc->NPCID, 4321u);
  EXPECT_EQ(npc->DisplayName(), "Rat");

  // Relative code 0: +X for a player, -X for an NPC.
  Send(server_kind::kObjectWalks, ObjectWalksPayload({1, true, 0, 0, 2}, Widths()));
  Send(server_kind::kObjectWalks, ObjectWalksPayload({0, true, 0, 0, 0}, Widths()));
  ASSERT_TRUE(PassUntil([&] { return pc->Pos().Y == 6 && npc->Pos().X == 6; }));
  EXPECT_TRUE(pc->Walking);

  // An object number past the list is dropped, and so is a tile off the map.
  const uint32_t malformed = client->Malformed->Count;
  Send(server_kind::kObjectWalks, ObjectWalksPayload({3, true, 0, 0, 1}, Widths()));
  Send(server_kind::kObjectWalks, ObjectWalksPayload({0, false, 12, 1, 1}, Widths()));
  ASSERT_TRUE(PassUntil([&] { return client->Malformed->Count == malformed + 2; }));

  Send(server_kind::kObjectSpeaks, ObjectSpeaksPayload({1, "Hello there"}, Widths()));
  ASSERT_TRUE(PassUntil([&] { return pc->Bubble.has_value(); }));
  EXPECT_EQ(pc->Bubble->Text, "Hello there");

  // Killed: the NPC fades out but keeps its number until the server removes it.
  Send(server_kind::kHpChanges, HpChangePayload({1, 12, -1}, Widths()));
  ASSERT_TRUE(PassUntil([&] { return npc->Dying; }));
  ASSERT_TRUE(PassUntil([&] { return State().Aware(0) == nullptr; }));
  EXPECT_EQ(State().Aware(1), pc);
  Send(server_kind::kObjectDisappears, ObjectNumberPayload(0, Widths()));
  ASSERT_TRUE(PassUntil([&] { return State().AwarenessList.size() == 1; }));
  EXPECT_EQ(State().Aware(0), pc);

  // The player's own hit points follow object number 0.
  Send(server_kind::kHpChanges, HpChangePayload({0, 30, 10}, Widths()));
  ASSERT_TRUE(PassUntil([&] { return State().Player.Hp == 50; }));
  Send(server_kind::kHpChanges, HpChangePayload({0, -500, 15}, Widths()));
  ASSERT_TRUE(PassUntil([&] { return State().Player.Hp == 100; })) << "clamped to the maximum";
}

TEST_F(ObjectRepliesTest, ArrowKeysTurnThenWalkAndReleasingClearsTheLatch) {
  // Facing +X (direction 1): Down steps at once.
  HoldKey(40, true);
  ASSERT_TRUE(PassUntil([&] { return Walks().size() == 1; }));
  EXPECT_TRUE(Walks()[0].Moving);
  EXPECT_EQ(Walks()[0].X, 6);
  HoldKey(40, false);
  ASSERT_TRUE(PassUntil([&] { return !State().MainChar->Walking; }));
  // Left turns first; held, it walks.
  HoldKey(37, true);
  ASSERT_TRUE(PassUntil([&] { return Walks().size() == 2; }));
  EXPECT_FALSE(Walks()[1].Moving);
  EXPECT_EQ(Walks()[1].Direction, 2);
  ASSERT_TRUE(PassUntil([&] { return Walks().size() == 3; }));
  EXPECT_TRUE(Walks()[2].Moving);
  EXPECT_EQ(Walks()[2].Y, 4);
  HoldKey(37, false);
}

}  // namespace

namespace {

TEST_F(ObjectRepliesTest, PrintScreenSavesTheNextFreePictureAndNeverOverwrites) {
  const std::filesystem::path folder = user / "screen";
  std::filesystem::create_directories(folder);
  // A link in the first name's place is passed over, not followed.
  std::filesystem::create_symlink(user / "elsewhere.bmp", folder / "MORV0001.bmp");
  constexpr int kVkPrintScreen = 44;
  PressKey(kVkPrintScreen);
  ASSERT_TRUE(std::filesystem::exists(folder / "MORV0002.bmp"));
  EXPECT_EQ(std::filesystem::file_size(folder / "MORV0002.bmp"), 54u + 640u * 480u * 3u);
  EXPECT_FALSE(std::filesystem::exists(user / "elsewhere.bmp"));

  // With every name taken nothing more is written.
  for (int n = 3; n <= 9999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "MORV%04d.bmp", n);
    std::ofstream(folder / name).put('x');
  }
  PressKey(kVkPrintScreen);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 9999u);
  EXPECT_EQ(std::filesystem::file_size(folder / "MORV0003.bmp"), 1u);
}

}  // namespace
