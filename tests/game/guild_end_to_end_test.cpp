// A guild's life on the dev server, through the clients' menus, the guild master's pages and
// forms, and the prompts: Mira and Bram, in a party, found a guild and Mira pays the fee; Cora
// asks to join while the guild has no funds and is turned away; Mira deposits gold, Cora asks
// again and is accepted for the joining fee from the funds; Mira makes her a recruiter. After
// each step the players see it, the store holds it, and gold is only ever moved or paid.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/view/hud.h"
#include "game/view/player_menu.h"
#include "game/view/stats_page.h"
#include "game/windows/interaction_window.h"
#include "tests/game/interaction_fixture.h"
#include "tests/game/two_players_fixture.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/toolkit.h"
#include "world/npc.h"
#include "world/party.h"

namespace {

constexpr int32_t kGold = 0;
constexpr uint16_t kTown = 1;
constexpr uint32_t kMiraGold = 30000, kFoundingFee = 25000, kJoinFee = 1000, kDeposit = 2000;
// The player menu's party invitation.
constexpr int32_t kInvite = 3;
// The guild master's main page once in a guild.
constexpr size_t kInformationRow = 0, kAdministrationRow = 1, kManagementRow = 2, kBankRow = 3;
// The management page of an owner.
constexpr size_t kAssignRow = 2;
// The statistics page's guild label.
constexpr size_t kGuildLabel = 7;

class GuildEndToEndTest : public WithInteractionPages<TwoPlayersTest> {
 protected:
  // Mira, Bram and Cora stand within talking range of Master Hale; a party of two may found.
  void SetUp() override {
    TwoPlayersTest::SetUp();
    world.reset();
    WorldOptions options = WorldOptionsForTests();
    options.GuildFoundingParty = 2;
    options.GuildFoundingFee = kFoundingFee;
    options.GuildJoinFee = kJoinFee;
    world = std::make_unique<TWorld>(*server, *store, maps, options);

    const std::vector<std::pair<uint16_t, uint16_t>> tiles = TilesNear("guild", 3);
    ASSERT_EQ(tiles.size(), 3u);
    std::optional<CharacterRecord> mira = store->LoadCharacter(character);
    ASSERT_TRUE(mira);
    mira->Map = kTown;
    std::tie(mira->X, mira->Y) = tiles[0];
    mira->Items = {{kGold, kMiraGold, 1}};
    ASSERT_TRUE(store->SaveCharacter(*mira));
    AddSecondPlayer("bob", "Bram", [&](CharacterRecord& bram) {
      bram.Map = kTown;
      std::tie(bram.X, bram.Y) = tiles[1];
      bram.Items.clear();
    });
    AddSecondPlayer("carol", "Cora", [&](CharacterRecord& cora) {
      cora.Map = kTown;
      std::tie(cora.X, cora.Y) = tiles[2];
      cora.Items.clear();
    });
    StartFirstClient();
    LogInAndEnter();
    EnterSecondClient("bob");
    EnterThirdClient("carol");
  }

  World& Bram() { return *other.client->State; }
  const PlayerValues& Values(OtherClient& slot) { return slot.client->State->Player; }

  // What the slot's player does, with the fixture's clicks and keys going to its client.
  void As(OtherClient& slot, const std::function<void()>& act) {
    SwapClients(slot);
    act();
    SwapClients(slot);
  }

  void TalkToTheMaster() {
    TalkTo("Master Hale", [&] { return Window() != nullptr; });
  }
  void CloseWindow() {
    if (Window() != nullptr) ClickCentre(Window()->CloseButton);
    EXPECT_EQ(Window(), nullptr);
  }
  // The first lines of the window's points, as the player reads them.
  std::vector<std::string> FirstLines() {
    std::vector<std::string> lines = Shown();
    for (std::string& line : lines) line = line.substr(0, line.find(" | "));
    return lines;
  }
  // A lookup through the information page: the lines the window shows, then closed.
  std::vector<std::string> LookUp(bool members, const std::string& tag) {
    TalkToTheMaster();
    PressRow(kInformationRow);
    PressRow(members ? 1 : 0);
    FillAndConfirm(Newest<ZO_InputBox>(*client), {tag});
    std::vector<std::string> lines;
    if (PassUntil([&] { return Newest<ZO_InputBox>(*client) == nullptr; }, 400))
      lines = FirstLines();
    CloseWindow();
    return lines;
  }
  // Cora asks at the master to be recruited by Mira.
  void CoraAsksMira() {
    As(third, [&] {
      TalkToTheMaster();
      PressRow(kAdministrationRow);
      ASSERT_EQ(FirstLines(), (std::vector<std::string>{"Join guild", "Register guild"}));
      PressRow(0);
      PressLink();
      FillAndConfirm(Newest<ZO_MultipleInputBox>(*client), {"oak", "Mira"});
      EXPECT_EQ(Window(), nullptr);
    });
  }
  // The notice the slot's player sees, then closed.
  std::string NoticeOf(OtherClient& slot) {
    std::string title;
    As(slot, [&] {
      if (!PassUntil([&] { return OpenNotice() != nullptr; }, 400)) return;
      title = NoticeTitle();
      CloseNotice();
    });
    return title;
  }
  std::string GuildOnTheStatsPage(Client& c) {
    c.View->Hud.ShowPage(GameHud::kStatsPage);
    Pass();
    return c.View->Hud.Stats.StatsLabels[kGuildLabel]->Text;
  }

  // What the store holds once the world's saves are done.
  std::optional<GuildRecord> Stored(const std::string& tag) {
    world->WaitForStore();
    for (const GuildRecord& guild : store->LoadGuilds()) {
      if (guild.Tag == tag) return guild;
    }
    return std::nullopt;
  }
  // The guild's stored funds, or -1 without the guild.
  int64_t Funds(const std::string& tag) {
    const std::optional<GuildRecord> guild = Stored(tag);
    return guild ? guild->Funds : -1;
  }
  static std::vector<std::pair<std::string, int>> Ranks(const GuildRecord& guild) {
    std::vector<std::pair<std::string, int>> ranks;
    for (const GuildMemberRecord& m : guild.Members) ranks.emplace_back(m.Name, m.Rank);
    std::sort(ranks.begin(), ranks.end());
    return ranks;
  }
  uint32_t StoredGold(int64_t id) {
    world->WaitForStore();
    std::optional<CharacterRecord> c = store->LoadCharacter(id);
    uint32_t held = 0;
    for (const InventoryEntry& e : c ? c->Items : std::vector<InventoryEntry>{}) {
      held += e.Type == kGold ? e.Amount : 0;
    }
    return held;
  }
  int64_t CharacterOf(const std::string& account_name) {
    const std::vector<CharacterRecord> listed =
        store->Characters(store->FindAccount(account_name)->Id);
    return listed.empty() ? 0 : listed.front().Id;
  }
};

TEST_F(GuildEndToEndTest, APartyFoundsAGuildThatTakesDepositsRecruitsAndPromotes) {
  ZO_Inventory& gold = State().Inventory;

  // Mira invites Bram into a party.
  {
    ASSERT_TRUE(PassUntil([&] { return PcNamed(State(), "Bram") != nullptr; }, 400));
    const ZO_PC* bram = PcNamed(State(), "Bram");
    RightPressOn(*client, bram->Pos().X, bram->Pos().Y);
    auto* menu = Newest<ZO_PlayerMenu>(*client);
    ASSERT_NE(menu, nullptr);
    ClickCentre(menu->Entries[static_cast<size_t>(kInvite)]);
    As(other, [&] {
      ASSERT_TRUE(PassUntil([&] { return Newest<ZO_PromptWindow>(*client) != nullptr; }, 400));
      ClickCentre(OkButton(Newest<ZO_PromptWindow>(*client)));
    });
    ASSERT_TRUE(PassUntil(
        [&] { return State().CurrentParty && State().CurrentParty->Members.size() == 2; }, 400));
  }

  // She registers the guild at the master and pays the fee; both are members.
  TalkToTheMaster();
  EXPECT_EQ(Window()->TitleLabel->Text, "Guild master");
  EXPECT_EQ(FirstLines(), (std::vector<std::string>{"Information", "Administration"}));
  PressRow(kAdministrationRow);
  PressRow(1);  // Register guild
  PressLink();
  FillAndConfirm(Newest<ZO_MultipleInputBox>(*client),
                 {"OAK", "Oak Knights", "We keep the road to the mine."});
  EXPECT_EQ(Window(), nullptr);
  ASSERT_TRUE(PassUntil([&] { return State().Player.InGuild && Values(other).InGuild; }, 400));
  EXPECT_EQ(State().Player.GuildName, "Oak Knights");
  EXPECT_EQ(State().Player.OwnGuildTag, "OAK");
  EXPECT_EQ(State().Player.GuildRank, 0u);
  EXPECT_EQ(State().Player.GuildRankName, "Owner");
  EXPECT_EQ(Values(other).GuildRank, 11u);
  EXPECT_EQ(Values(other).GuildRankName, "Recruit");
  EXPECT_EQ(GuildOnTheStatsPage(*client), "Oak Knights");
  ASSERT_TRUE(PassUntil(
      [&] {
        const ZO_PC* mira = PcNamed(Bram(), "Mira");
        return mira != nullptr && mira->GuildTag == "OAK";
      },
      400));
  EXPECT_FALSE(Values(third).InGuild);
  EXPECT_EQ(gold.AmountOf(kGold), kMiraGold - kFoundingFee);
  std::optional<GuildRecord> stored = Stored("OAK");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Name, "Oak Knights");
  EXPECT_EQ(stored->Description, "We keep the road to the mine.");
  EXPECT_EQ(stored->Funds, 0);
  EXPECT_EQ(Ranks(*stored), (std::vector<std::pair<std::string, int>>{{"Bram", 11}, {"Mira", 0}}));
  EXPECT_EQ(StoredGold(character), kMiraGold - kFoundingFee);

  // Cora asks to join, Mira says yes, but the guild cannot pay the fee yet: nothing changes.
  CoraAsksMira();
  EXPECT_EQ(AnswerYes(), (std::vector<std::string>{"Guild join request",
                                                   "Cora wants to join your guild. 1k will be",
                                                   "taken from the guild bank. Do you accept?"}));
  EXPECT_EQ(NoticeOf(third), "Not enough gold");
  EXPECT_FALSE(Values(third).InGuild);
  stored = Stored("OAK");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Funds, 0);
  EXPECT_EQ(stored->Members.size(), 2u);

  // Mira deposits gold into the guild's funds: it leaves her once and arrives once.
  TalkToTheMaster();
  EXPECT_EQ(FirstLines(), (std::vector<std::string>{"Information", "Administration", "Management",
                                                    "Bank Account"}));
  PressRow(kBankRow);
  PressLink();
  FillAndConfirm(Newest<ZO_InputBox>(*client), {std::to_string(kDeposit)});
  EXPECT_EQ(Newest<ZO_InputBox>(*client), nullptr);
  ASSERT_TRUE(
      PassUntil([&] { return gold.AmountOf(kGold) == kMiraGold - kFoundingFee - kDeposit; }, 400));
  ASSERT_TRUE(PassUntil(
      [&] {
        return Information() == "[Information] You deposited 2000 gold; the guild now holds 2000.";
      },
      400));
  CloseWindow();
  for (int i = 0; i < 20; ++i) Pass();
  EXPECT_EQ(gold.AmountOf(kGold), kMiraGold - kFoundingFee - kDeposit);
  EXPECT_EQ(Funds("OAK"), kDeposit);
  EXPECT_EQ(StoredGold(character), kMiraGold - kFoundingFee - kDeposit);

  // Cora asks again, a little later; this time the funds pay for her.
  clock->Advance(2500);
  CoraAsksMira();
  AnswerYes();
  EXPECT_EQ(NoticeOf(third), "Joined guild");
  ASSERT_TRUE(PassUntil([&] { return Values(third).InGuild; }, 400));
  EXPECT_EQ(Values(third).OwnGuildTag, "OAK");
  EXPECT_EQ(Values(third).GuildRankName, "Recruit");
  stored = Stored("OAK");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Funds, kDeposit - kJoinFee);
  EXPECT_EQ(Ranks(*stored),
            (std::vector<std::pair<std::string, int>>{{"Bram", 11}, {"Cora", 11}, {"Mira", 0}}));
  EXPECT_EQ(gold.AmountOf(kGold), kMiraGold - kFoundingFee - kDeposit);

  // Mira makes Cora a recruiter (rank 7 in the form) through the management page.
  TalkToTheMaster();
  PressRow(kManagementRow);
  ASSERT_EQ(FirstLines(), (std::vector<std::string>{"Modify guild", "Ranking", "Ranking",
                                                    "Remove member", "Disband"}));
  PressRow(kAssignRow);
  PressLink();
  FillAndConfirm(Newest<ZO_MultipleInputBox>(*client), {"Cora", "7"});
  ASSERT_TRUE(PassUntil([&] { return Values(third).GuildRank == 6; }, 400));
  EXPECT_EQ(Values(third).GuildRankName, "Recruiter");
  EXPECT_EQ(Newest<ZO_MultipleInputBox>(*client), nullptr);
  EXPECT_EQ(OpenNotice(), nullptr);
  EXPECT_EQ(FirstLines().size(), 4u);  // back on the main page
  CloseWindow();
  stored = Stored("OAK");
  ASSERT_TRUE(stored);
  EXPECT_EQ(Ranks(*stored),
            (std::vector<std::pair<std::string, int>>{{"Bram", 11}, {"Cora", 6}, {"Mira", 0}}));

  // What a member reads of the guild now, and what everyone holds.
  EXPECT_EQ(LookUp(true, "OAK"),
            (std::vector<std::string>{"Mira - Owner", "Cora - Recruiter", "Bram - Recruit"}));
  const std::vector<std::string> details = LookUp(false, "OAK");
  ASSERT_GE(details.size(), 5u);
  EXPECT_EQ(details[0], "Oak Knights [OAK]");
  EXPECT_EQ(details[1], "Owner: Mira");
  EXPECT_EQ(details[2], "Members: 3");
  EXPECT_NE(std::find(details.begin(), details.end(), "Funds: 1000 gold"), details.end());
  // Gold was only moved or paid in fees: what Mira held is what she holds, the funds and fees.
  const int64_t total = int64_t{StoredGold(character)} + Funds("OAK") + kFoundingFee + kJoinFee +
                        StoredGold(CharacterOf("bob")) + StoredGold(CharacterOf("carol"));
  EXPECT_EQ(total, kMiraGold);
}

}  // namespace
