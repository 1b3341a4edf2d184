// A marriage on the dev server, through both clients: Mira and Bram each buy an approval
// naming the other at the registration office, the priest marries them, and Mira divorces
// Bram at the office again. Both clients follow, the gold goes once, and the store keeps
// each step on both sides.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/game/interaction_fixture.h"
#include "tests/game/two_players_fixture.h"
#include "world/world.h"

namespace {

constexpr int32_t kGold = 0;
constexpr uint32_t kMiraGold = 10000, kBramGold = 1000;

class MarriageEndToEndTest : public WithInteractionPages<TwoPlayersTest> {
 protected:
  // Mira and Bram stand where both the registry and the priest hear them.
  void SetUp() override {
    TwoPlayersTest::SetUp();
    const ServerMap& town = Town();
    const auto priest = std::find_if(town.Residents.begin(), town.Residents.end(),
                                     [](const MapResident& r) { return r.Role == "priest"; });
    ASSERT_NE(priest, town.Residents.end());
    std::vector<std::pair<uint16_t, uint16_t>> tiles = TilesNear("registry", 24);
    std::erase_if(tiles, [&](const std::pair<uint16_t, uint16_t>& t) {
      return std::max(std::abs(t.first - priest->X), std::abs(t.second - priest->Y)) > 3;
    });
    ASSERT_GE(tiles.size(), 2u);
    EnterMiraAndBram(tiles[0], {{kGold, kMiraGold, 1}}, tiles[1], {{{kGold, kBramGold, 1}}});
  }

  // At the office: the services, then marriage (0) or divorce (1), the link and the name.
  void Register(size_t service, const std::string& partner, const std::string& answer) {
    TalkTo("Odile", [&] { return Window() != nullptr; });
    PressRow(0);
    PressRow(service);
    PressLink();
    FillAndConfirm(Newest<ZO_InputBox>(*client), {partner});
    ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }, 400));
    EXPECT_EQ(NoticeText(), answer);
    CloseNotice();
    EXPECT_EQ(Window(), nullptr);
  }
  bool SpousesAre(const std::string& mira, const std::string& bram) {
    return client->State->Player.SpouseName == mira &&
           other.client->State->Player.SpouseName == bram;
  }
  int64_t Bram() {
    for (const CharacterRecord& c : store->Characters(store->FindAccount("bob")->Id)) return c.Id;
    return 0;
  }
};

TEST_F(MarriageEndToEndTest, TwoPlayersMarryAtThePriestAndDivorceAtTheOffice) {
  Register(0, "Bram", "You received a marriage approval.");
  SwapClients();
  Register(0, "mira", "You received a marriage approval.");
  SwapClients();
  ASSERT_TRUE(
      PassUntil([&] { return client->State->Inventory.AmountOf(kGold) == kMiraGold - 500; }));

  TalkTo("Anselm", [&] { return Newest<ZO_LargePromptWindow>(*client) != nullptr; });
  ClickCentre(OkButton(Newest<ZO_LargePromptWindow>(*client)));
  ASSERT_TRUE(PassUntil([&] { return SpousesAre("Bram", "Mira"); }, 400));
  EXPECT_EQ(Information(), "[Information] You are now married to Bram");
  world->WaitForStore();
  EXPECT_EQ(store->LoadCharacter(character)->Services.Spouse, "Bram");
  EXPECT_EQ(store->LoadCharacter(Bram())->Services.Spouse, "Mira");

  Register(1, "Bram", "You have been divorced from your partner.");
  ASSERT_TRUE(PassUntil([&] { return SpousesAre("", ""); }, 400));
  EXPECT_EQ(client->State->Inventory.AmountOf(kGold), kMiraGold - 500 - 7500);
  world->WaitForStore();
  EXPECT_EQ(store->LoadCharacter(character)->Services.SpouseId, 0);
  EXPECT_EQ(store->LoadCharacter(Bram())->Services.SpouseId, 0);
  const std::vector<InventoryEntry> kept = store->LoadCharacter(character)->Items;
  const auto gold = std::find_if(kept.begin(), kept.end(),
                                 [](const InventoryEntry& e) { return e.Type == kGold; });
  ASSERT_NE(gold, kept.end());
  EXPECT_EQ(gold->Amount, kMiraGold - 500 - 7500);
}

}  // namespace
