// Three players on the dev server, through their clients' menus, windows and chat: Mira invites
// Bram into a party and both pages show both members' hit points; Mira keeps Cora as a friend
// and sees her online and then gone; Cora ignores Bram, whose whisper to her never arrives;
// Mira trades a sword for Bram's gold and each side changes exactly once; and a trade that
// Bram agreed to and then left moves nothing.

#include <functional>
#include <tuple>

#include "game/view/party_page.h"
#include "game/view/player_menu.h"
#include "game/windows/feature_windows.h"
#include "game/windows/friend_list_window.h"
#include "game/windows/trade_item.h"
#include "game/windows/trade_window.h"
#include "tests/game/two_players_fixture.h"
#include "ui/chat_window.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "world/name_cache.h"
#include "world/party.h"

namespace {

constexpr int32_t kGold = 0, kPotion = 20, kWoodenSword = 31;
constexpr uint16_t kTown = 1;
// The player menu's entries.
constexpr int32_t kInvite = 3, kTrade = 4, kAddFriend = 6, kIgnore = 7;
// The centres of the HUD's friend list and ignore list buttons.
constexpr int kFriendsButtonX = 603, kIgnoredButtonX = 619, kListButtonY = 319;

class PeopleEndToEndTest : public TwoPlayersTest {
 protected:
  // Mira, Bram and Cora stand on a street of the town, two tiles apart.
  void SetUp() override {
    TwoPlayersTest::SetUp();
    const ServerMap& town = Town();
    const int d = OpenDirection(town);
    ASSERT_NE(d, 0);
    auto tile = [&](int steps) {
      return std::pair<uint16_t, uint16_t>(
          static_cast<uint16_t>(town.Start->first + kDx[d] * steps),
          static_cast<uint16_t>(town.Start->second + kDy[d] * steps));
    };
    std::optional<CharacterRecord> mira = store->LoadCharacter(character);
    ASSERT_TRUE(mira);
    mira->Map = kTown;
    std::tie(mira->X, mira->Y) = tile(0);
    mira->Items = {{kWoodenSword, 1, 1}};
    ASSERT_TRUE(store->SaveCharacter(*mira));
    const std::pair<uint16_t, uint16_t> bram_at = tile(2), cora_at = tile(4);
    AddSecondPlayer("bob", "Bram", [&](CharacterRecord& bram) {
      bram.Map = kTown;
      std::tie(bram.X, bram.Y) = bram_at;
      bram.Items = {{kGold, 100, 1}, {kPotion, 2, 3}};
      bram.Hp = static_cast<uint16_t>(bram.HpMax / 2);
    });
    AddSecondPlayer("carol", "Cora", [&](CharacterRecord& cora) {
      cora.Map = kTown;
      std::tie(cora.X, cora.Y) = cora_at;
      cora.Items.clear();
    });
  }

  World& Bram() { return *other.client->State; }
  World& Cora() { return *third.client->State; }

  // What the slot's player does, with the fixture's clicks and keys going to its client.
  void As(OtherClient& slot, const std::function<void()>& act) {
    SwapClients(slot);
    act();
    SwapClients(slot);
  }
  // The player opens the menu over another and picks an entry.
  void ChooseFromMenu(const std::string& target, int32_t entry) {
    World& state = State();
    ASSERT_TRUE(PassUntil([&] { return PcNamed(state, target) != nullptr; }, 400)) << target;
    const ZO_PC* pc = PcNamed(state, target);
    RightPressOn(*client, pc->Pos().X, pc->Pos().Y);
    auto* menu = Newest<ZO_PlayerMenu>(*client);
    ASSERT_NE(menu, nullptr);
    ClickCentre(menu->Entries[static_cast<size_t>(entry)]);
  }
  // The player answers yes to the question the server asked.
  void Accept() {
    ASSERT_TRUE(PassUntil([&] { return Newest<ZO_PromptWindow>(*client) != nullptr; }, 400));
    ClickCentre(OkButton(Newest<ZO_PromptWindow>(*client)));
  }
  static const ZO_PartyMemberControl* PartyRow(Client& c, const std::string& name) {
    for (const ZO_PartyMemberControl* row : c.View->Hud.Party.Rows) {
      if (row->Visible && row->Member != nullptr && row->Member->Name == name) return row;
    }
    return nullptr;
  }
  static int32_t HpShownFor(Client& c, const std::string& name) {
    const ZO_PartyMemberControl* row = PartyRow(c, name);
    return row != nullptr ? row->Member->HPShare : -1;
  }
  // Whether any chat list of the client holds a line with the text.
  static bool ChatHas(Client& c, const std::string& text) {
    for (const ZO_ChatList* list : c.Game->Chat->Lists) {
      if (list == nullptr) continue;
      for (auto* node = list->ChatLines.First; node != nullptr && node->Data != nullptr;
           node = node->Next) {
        if (node->Data->Message.find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  // The name's entry in the friend or ignore list, opened by the HUD's button and closed.
  std::optional<ZO_FL_Friend> ListedAs(const std::string& name, int button_x = kFriendsButtonX) {
    Click(button_x, kListButtonY);
    if (!PassUntil([&] { return client->View->Windows.FriendList() != nullptr; }, 400)) {
      return std::nullopt;
    }
    ZO_FriendListWindow* list = client->View->Windows.FriendList();
    std::optional<ZO_FL_Friend> found;
    for (const ZO_FL_Friend& f : list->Friends) {
      if (f.Name == name) found = f;
    }
    ClickCentre(list->CloseButton);
    EXPECT_EQ(client->View->Windows.FriendList(), nullptr);
    return found;
  }
  static uint32_t Stored(const CharacterRecord& c, int32_t type) {
    uint32_t held = 0;
    for (const InventoryEntry& e : c.Items) held += e.Type == type ? e.Amount : 0;
    return held;
  }
  // The player drags a stack from the inventory onto the world: an offer while trading.
  void Offer(int32_t type, const std::string& amount) {
    client->View->Hud.ShowPage(GameHud::kInventoryPage);
    Pass();
    const auto [x, y] = StackCentre(*client, type);
    ASSERT_GE(x, 0);
    DragTo(x, y, 560, 290);
    if (auto* prompt = Newest<ZO_DropWindow>(*client)) ConfirmAmount(prompt, amount);
  }
  ZO_TradeWindow* TradeOf(Client& c) { return c.View->Windows.Trade(); }
  // Mira asks Bram to trade and he accepts: both windows open.
  void OpenTrade() {
    ChooseFromMenu("Bram", kTrade);
    As(other, [&] { Accept(); });
    ASSERT_TRUE(PassUntil(
        [&] { return TradeOf(*client) != nullptr && TradeOf(*other.client) != nullptr; }, 400));
  }
  // Another request of the same kind is allowed only a little later.
  void LetRequestsCoolDown() { clock->Advance(2500); }
};

TEST_F(PeopleEndToEndTest, PartyFriendsAndIgnoredWhispers) {
  StartFirstClient();
  LogInAndEnter();
  EnterSecondClient("bob");
  EnterThirdClient("carol");

  // Mira invites Bram; he accepts; both party pages show both members and their hit points.
  ChooseFromMenu("Bram", kInvite);
  As(other, [&] { Accept(); });
  for (Client* c : {client.get(), other.client.get()}) {
    c->View->Hud.ShowPage(GameHud::kPartyPage);
    ASSERT_TRUE(PassUntil([&] { return HpShownFor(*c, "Bram") >= 0; }, 400));
    EXPECT_EQ(HpShownFor(*c, "Mira"), kFullHpShare);
    EXPECT_EQ(HpShownFor(*c, "Bram"), kFullHpShare / 2);
  }
  EXPECT_EQ(PartyRow(*client, "Mira")->Member->Role, kPartyLeader);
  EXPECT_EQ(client->View->Hud.Party.CountLabel->Text,
            other.client->View->Hud.Party.CountLabel->Text);
  // Bram drinks a potion: Mira's page follows his hit points.
  As(other, [&] {
    client->View->Hud.ShowPage(GameHud::kInventoryPage);
    Pass();
    const auto [x, y] = StackCentre(*client, kPotion);
    ASSERT_GE(x, 0);
    DoubleClick(x, y);
  });
  ASSERT_TRUE(PassUntil([&] { return HpShownFor(*client, "Bram") > kFullHpShare / 2; }, 400));
  EXPECT_EQ(HpShownFor(*client, "Bram"), HpShownFor(*other.client, "Bram"));

  // Mira keeps Cora as a friend: her list shows her online, and then gone when she leaves.
  // The list the server sends then is kept too.
  ChooseFromMenu("Cora", kAddFriend);
  std::optional<ZO_FL_Friend> cora = ListedAs("Cora");
  ASSERT_TRUE(cora);
  EXPECT_TRUE(cora->Online);
  const ZO_CacheFIL* kept = State().NameCache.Find("Mira", kFriendList);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->CharNameList, std::vector<std::string>{"Cora"});

  // Cora ignores Bram: his whisper to her never arrives, while the one to Mira does.
  As(third, [&] {
    ChooseFromMenu("Bram", kIgnore);
    EXPECT_TRUE(ListedAs("Bram", kIgnoredButtonX));
  });
  As(other, [&] {
    Type("!Cora are you there");
    PressKey(kVkEnter);
    Type("!Mira hello friend");
    PressKey(kVkEnter);
  });
  ASSERT_TRUE(PassUntil([&] { return ChatHas(*client, "hello friend"); }, 400));
  for (int i = 0; i < 20; ++i) Pass();
  EXPECT_FALSE(ChatHas(*third.client, "are you there"));
  EXPECT_FALSE(ChatHas(*client, "are you there"));

  // Cora leaves: Mira is told, and her friend list shows Cora offline.
  third.client.reset();
  ASSERT_TRUE(PassUntil(
      [&] {
        auto* told = Newest<ZO_GlobalNotification>(*client);
        return told != nullptr && told->Text == "Cora logged off";
      },
      400));
  cora = ListedAs("Cora");
  ASSERT_TRUE(cora);
  EXPECT_FALSE(cora->Online);
}

TEST_F(PeopleEndToEndTest, ASwordForGoldChangesHandsOnceAndALeavingPartnerMovesNothing) {
  StartFirstClient();
  LogInAndEnter();
  EnterSecondClient("bob");
  EnterThirdClient("carol");
  World& mira = State();

  // Mira offers her sword, Bram his hundred gold; both agree.
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  Offer(kWoodenSword, "1");
  As(other, [&] { Offer(kGold, "100"); });
  ASSERT_TRUE(PassUntil(
      [&] {
        return TradeOf(*client)->PartnerItems.size() == 1 &&
               TradeOf(*other.client)->PartnerItems.size() == 1;
      },
      400));
  EXPECT_EQ(TradeOf(*client)->PartnerItems[0]->ItemType, kGold);
  EXPECT_EQ(TradeOf(*other.client)->PartnerItems[0]->ItemType, kWoodenSword);
  ClickCentre(TradeOf(*client)->AgreeButton);
  As(other, [&] { ClickCentre(TradeOf(*client)->AgreeButton); });
  ASSERT_TRUE(PassUntil(
      [&] { return TradeOf(*client) == nullptr && TradeOf(*other.client) == nullptr; }, 400));
  for (int i = 0; i < 30; ++i) Pass();
  EXPECT_EQ(mira.Inventory.AmountOf(kWoodenSword), 0u);
  EXPECT_EQ(mira.Inventory.AmountOf(kGold), 100u);
  EXPECT_EQ(Bram().Inventory.AmountOf(kWoodenSword), 1u);
  EXPECT_EQ(Bram().Inventory.AmountOf(kGold), 0u);
  EXPECT_EQ(NoticeTitle(), "Trade successful");
  CloseNotice();
  As(other, [&] {
    EXPECT_EQ(NoticeTitle(), "Trade successful");
    CloseNotice();
  });
  // Cora, who watched, holds what she held.
  EXPECT_EQ(Cora().Inventory.AmountOf(kGold), 0u);

  // Again, the other way: Bram offers the sword back and agrees, then leaves the game.
  LetRequestsCoolDown();
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  Offer(kGold, "40");
  As(other, [&] { Offer(kWoodenSword, "1"); });
  ASSERT_TRUE(PassUntil(
      [&] {
        return TradeOf(*client)->PartnerItems.size() == 1 &&
               TradeOf(*other.client)->PartnerItems.size() == 1;
      },
      400));
  As(other, [&] { ClickCentre(TradeOf(*client)->AgreeButton); });
  ASSERT_TRUE(PassUntil([&] { return TradeOf(*client)->PartnerState->Text == "Agreed"; }, 400));
  other.client.reset();
  ASSERT_TRUE(PassUntil([&] { return TradeOf(*client) == nullptr; }, 400));
  // Mira's agreement now reaches no trade.
  for (int i = 0; i < 30; ++i) Pass();
  EXPECT_EQ(mira.Inventory.AmountOf(kWoodenSword), 0u);
  EXPECT_EQ(mira.Inventory.AmountOf(kGold), 100u);
  // Bram left with the sword he had, and without the gold.
  std::optional<CharacterRecord> bram;
  ASSERT_TRUE(PassUntil(
      [&] {
        for (const CharacterRecord& listed : store->Characters(store->FindAccount("bob")->Id)) {
          bram = store->LoadCharacter(listed.Id);
        }
        return bram && Stored(*bram, kWoodenSword) == 1;
      },
      400));
  EXPECT_EQ(Stored(*bram, kGold), 0u);
}

}  // namespace
