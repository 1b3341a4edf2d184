// The HUD around the world: its pages and their buttons, the value bars, the statistics page
// with raising a stat, the spell bar's dragging, the hotkeys, the news and the player menu
// (MORVANE_UPDATE_GOLDEN=1 rewrites the pictures).

#include <gtest/gtest.h>

#include "game/view/hud.h"
#include "game/view/news_page.h"
#include "game/view/player_menu.h"
#include "library/frame_buffer.h"
#include "platform/headless/headless_platform.h"
#include "protocol/object_messages.h"
#include "protocol/player_requests.h"
#include "protocol/skill_messages.h"
#include "protocol/spell_messages.h"
#include "protocol/status_messages.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "world/pc.h"

namespace {

constexpr int32_t kPotion = 20;

// The player enters at level 1 with 133 experience, 80 of 100 HP, 20 of 50 TP, three spells on the
// bar, a potion hotkey and twelve news lines. Drag and RightClick inject raw mouse events and pass
// twice so they are handled, and LowerPart compares the 640 by 180 band starting at row 300.
class HudTest : public InWorldTest {
 protected:
  void BeforeEntering() override {
    welcome.Level = 1;
    welcome.Experience = 133;
    welcome.Hp = 80;
    welcome.HpMax = 100;
    welcome.Tp = 20;
    welcome.TpMax = 50;
    welcome.StatPoints = 0;
    welcome.BaseStats = {5, 6, 7, 8, 9, 10};
    welcome.Spells.fill(-1);
    welcome.Spells[0] = 2;  // Self Heal: the wire counts from 0
    welcome.Spells[1] = 0;  // Small Thunder
    welcome.Spells[9] = 3;  // Ice Shard
    welcome.Hotkeys[0] = kPotion;
    // The 1250 of type 0 is the gold the statistics page shows.
    welcome.Items = {{0, 1250, 1}, {2, 3, 5}};
    welcome.News.clear();
    for (int i = 0; i < 12; ++i) {
      welcome.News.push_back({i % 3 == 0, "News line " + std::to_string(i)});
    }
  }
  GameHud& Hud() { return client->View->Hud; }
  void Drag(int from_x, int from_y, int to_x, int to_y) {
    window->Inject([=](platform::WindowEventSink& sink) {
      sink.OnMouseMove(from_x, from_y);
      sink.OnMouseDown(platform::MouseButton::kLeft, from_x, from_y);
      sink.OnMouseMove(to_x, to_y);
      sink.OnMouseUp(platform::MouseButton::kLeft, to_x, to_y);
    });
    Pass();
    Pass();
  }
  void RightClick(int x, int y) {
    window->Inject([x, y](platform::WindowEventSink& sink) {
      sink.OnMouseMove(x, y);
      sink.OnMouseDown(platform::MouseButton::kOther, x, y);
      sink.OnMouseUp(platform::MouseButton::kOther, x, y);
    });
    Pass();
    Pass();
  }
  std::string LowerPart(const std::string& golden) {
    Draw();
    return CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 300, 640, 180), golden);
  }
};

TEST_F(HudTest, EnteringFillsTheBarsTheSpellBarTheHotkeysAndShowsTheLastNewsLines) {
  EXPECT_EQ(Hud().ShownPage(), GameHud::kNewsPage);
  EXPECT_EQ(Hud().News->FirstShown(), 5);  // twelve lines: 5..11 show
  const ZO_PointBar& hp = *Hud().Bars[ZO_PointBar::kHp];
  EXPECT_EQ(hp.Text, "80 / 100");
  // Bars have 20 segments, rounded down, so 80 of 100 gives 16.
  EXPECT_EQ(hp.Segments(), 16);
  EXPECT_EQ(Hud().Bars[ZO_PointBar::kSp]->Text, "40 / 40");
  // Level 1 begins at 133: the bar is empty, its text the total and what is still missing.
  const ZO_PointBar& exp = *Hud().Bars[ZO_PointBar::kExperience];
  EXPECT_EQ(exp.Current, 0);
  // Level 1 runs from 133 to 864, so the bar holds 864 - 133 = 731, and 133 experience fills none
  // of it.
  EXPECT_EQ(exp.Maximum, 731);
  EXPECT_EQ(exp.Text, "133 / 731");
  const auto& spells = Hud().Spells.Spells;
  ASSERT_NE(spells[0], nullptr);
  // Icons count spells from 1, one above the wire, so wire values 2, 0 and 3 give icons 3, 1 and
  // 4.
  EXPECT_EQ(spells[0]->Spell, 3);
  EXPECT_EQ(spells[1]->Spell, 1);
  EXPECT_EQ(spells[9]->Spell, 4);
  // Of the 16 slots, the 13 that the welcome left at -1 have no icon.
  EXPECT_EQ(std::count(spells.begin(), spells.end(), nullptr), 13);
  // A potion the inventory lacks: a red 0.
  const ZO_HotkeyUsable& potion = *Hud().Hotkeys[0];
  EXPECT_EQ(potion.Item, kPotion);
  EXPECT_EQ(potion.CountLabel->Text, "0");
  EXPECT_EQ(potion.CountLabel->Colour, 0x0000FFu);
  Draw();
  EXPECT_EQ(CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 480), "hud_news"),
            "");
}

TEST_F(HudTest, EachPageButtonShowsItsPageOrSendsItsRequest) {
  struct Case {
    int32_t Button;
    int32_t Page;  // -1: the page stays
    int32_t Kind;  // -1: nothing is sent
    const char* Golden;
  } cases[] = {
      {0, GameHud::kInventoryPage, -1, "hud_inventory"},
      {1, -1, client_kind::kPageButton1, nullptr},
      {2, GameHud::kSpellsPage, -1, "hud_spells"},
      {4, GameHud::kChatPage, -1, "hud_chat"},
      {5, GameHud::kStatsPage, -1, "hud_stats"},
      {6, GameHud::kOnlineListPage, client_kind::kOnlineList, "hud_online"},
      {7, GameHud::kPartyPage, -1, "hud_party"},
      {8, -1, client_kind::kPageButton8, nullptr},
      {3, -1, -1, nullptr},
      {9, -1, -1, nullptr},
  };
  for (const Case& c : cases) {
    const int32_t before = Hud().ShownPage();
    // Clearing received before each click lets the counts below see only that click's frames; ping
    // frames are left out of the count so that only requests remain.
    received.clear();
    ClickCentre(Hud().PageButtons[static_cast<size_t>(c.Button)]);
    EXPECT_EQ(Hud().ShownPage(), c.Page < 0 ? before : c.Page) << c.Button;
    if (c.Kind >= 0) {
      EXPECT_EQ(received[static_cast<uint8_t>(c.Kind)].size(), 1u) << c.Button;
    }
    size_t sent = 0;
    for (const auto& [kind, frames] : received) {
      if (kind != client_kind::kPing && kind != client_kind::kPingAnswer) sent += frames.size();
    }
    EXPECT_EQ(sent, c.Kind >= 0 ? 1u : 0u) << c.Button;
    if (c.Golden != nullptr) {
      EXPECT_EQ(LowerPart(c.Golden), "") << c.Button;
    }
  }
  // The friend and ignore list buttons ask for their lists.
  Click(596 + 7, 312 + 7);
  Click(612 + 7, 312 + 7);
  // The friend and ignore list buttons sit at 596 and 612 across and 312 down, and +7 clicks
  // inside each; their fetches carry 0 and 1 in that order.
  const auto fetches = Requests(client_kind::kFetchList, ReadListFetch);
  ASSERT_EQ(fetches.size(), 2u);
  EXPECT_EQ(fetches[0].first, 0);
  EXPECT_EQ(fetches[1].first, 1);
  ClickCentre(Hud().PageButtons[10]);
  // Button 10 hands an address to the window to open, and only its https scheme is checked.
  ASSERT_EQ(window->opened_urls.size(), 1u);
  EXPECT_EQ(window->opened_urls[0].rfind("https://", 0), 0u);
}

TEST_F(HudTest, TheOnlineListIsAskedForAtMostOnceInTwentySeconds) {
  ZO_Button* online = Hud().PageButtons[6];
  ClickCentre(online);
  ClickCentre(online);
  EXPECT_EQ(received[client_kind::kOnlineList].size(), 1u);
  clock->Advance(GameHud::kOnlineListRefreshMs - 100);  // exactly 20 s after: still recent
  ClickCentre(online);
  EXPECT_EQ(received[client_kind::kOnlineList].size(), 1u);
  clock->Advance(200);
  ClickCentre(online);
  EXPECT_EQ(received[client_kind::kOnlineList].size(), 2u);
  // A list that just arrived counts like a request.
  clock->Advance(30000);
  // Read takes the current tick as the list's time, so the click right after falls within the wait
  // even 30 s after the last request.
  State().OnlineList.Read({}, client->Game->TickCount());
  ClickCentre(online);
  EXPECT_EQ(received[client_kind::kOnlineList].size(), 2u);
}

TEST_F(HudTest, ValueBarsFollowTheServerAndShowTheirFiguresOnAClick) {
  struct Case {
    int64_t Current, Maximum;
    int32_t Segments;
  } cases[] = {{39, 40, 19}, {40, 40, 20}, {0, 40, 0}, {1, 0, 0}, {-5, 10, 0}, {50, 40, 20}};
  ZO_PointBar& sp = *Hud().Bars[ZO_PointBar::kSp];
  for (const Case& c : cases) {
    sp.SetValues(c.Current, c.Maximum, "");
    EXPECT_EQ(sp.Segments(), c.Segments) << c.Current << " of " << c.Maximum;
  }

  Send(server_kind::kVitals, VitalsPayload({300, 120, 90, 60, 45}));
  Send(server_kind::kTpChanges, TpChangePayload({0, 5}, Widths()));
  Send(server_kind::kHpChanges, HpChangePayload({0, 30, 7}, Widths()));
  // The test waits for the HP set by the last message before checking what all three messages
  // changed.
  ASSERT_TRUE(PassUntil([&] { return State().Player.Hp == 60; }));
  EXPECT_EQ(Hud().Bars[ZO_PointBar::kHp]->Text, "60 / 120");
  EXPECT_EQ(Hud().Bars[ZO_PointBar::kTp]->Text, "40 / 60");
  // The first vitals figure becomes the inventory's carrying limit.
  EXPECT_EQ(State().Inventory.MaxWeight, 300u);

  ZO_PointBar& hp = *Hud().Bars[ZO_PointBar::kHp];
  // A click opens the figures popup, which closes by itself after kPopupPasses passes.
  ClickCentre(&hp);
  EXPECT_TRUE(hp.Popup);
  for (int i = 0; i < ZO_PointBar::kPopupPasses; ++i) Pass();
  EXPECT_FALSE(hp.Popup);
}

TEST_F(HudTest, ExperienceFillsTheBarWithinTheLevel) {
  // 864 begins level 2: 731 more fill the bar.
  Send(server_kind::kExperienceGained, ExperienceGainedPayload(731));
  ASSERT_TRUE(PassUntil([&] { return State().Player.Experience == 864; }));
  const ZO_PointBar& exp = *Hud().Bars[ZO_PointBar::kExperience];
  // With all 731 of level 1 gained the bar is full, and the text shows 864 with 0 still missing.
  EXPECT_EQ(exp.Segments(), 20);
  EXPECT_EQ(exp.Text, "864 / 0");
  EXPECT_EQ(State().Player.Level, 1u);  // the level rises with its own message
}

class StatsPageTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The handler records each requested stat and answers with answer_code and with answer_stat if
    // it is set, otherwise the requested stat, so a test can have the server answer about a
    // different stat.
    server->SetHandler(
        client_kind::kRaiseStat, [this](TDevServer& s, SessionId id, TBitStream& payload) {
          const std::optional<uint8_t> stat = ReadRaiseStatRequest(payload);
          ASSERT_TRUE(stat);
          requested.push_back(*stat);
          auto reply = StatRaiseResultPayload({answer_code, answer_stat.value_or(*stat)});
          s.SendFrame(id, server_kind::kStatRaiseResult, *reply);
        });
    // Page button 5 shows the statistics page, where the raise buttons and labels live.
    ClickCentre(Hud().PageButtons[5]);
    ASSERT_EQ(Hud().ShownPage(), GameHud::kStatsPage);
  }
  bool ButtonsShown() {
    for (ZO_Button* button : Hud().Stats.RaiseButtons) {
      if (!button->Visible) return false;
    }
    return true;
  }
  std::string Label(int i) { return Hud().Stats.StatsLabels[static_cast<size_t>(i)]->Text; }

  std::vector<uint8_t> requested;
  uint8_t answer_code = 0;
  std::optional<uint8_t> answer_stat;
};

TEST_F(StatsPageTest, TheLabelsShowThePlayersValues) {
  // The first six labels are the base stats in order; label 8 holds the free points, label 10 the
  // 1250 gold, label 12 the experience and label 13 the 731 of the level.
  const char* expected[] = {"5", "6",    "7", "8",   "9",   "10", "Mira", "None",    "0",
                            "0", "1250", "1", "133", "731", "80", "20",   "Neutral", ""};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(Label(i), expected[i]) << i;
  EXPECT_NE(Label(17).find(" / "), std::string::npos);
  // With no free points the raise buttons stay hidden.
  EXPECT_FALSE(ButtonsShown());
}

TEST_F(StatsPageTest, HiddenPageLabelsWaitUntilThePageShows) {
  ClickCentre(Hud().PageButtons[4]);  // the chat page
  // The stats arrive while the chat page is shown, and label 0 keeps 5 until page button 5 brings
  // the statistics page back.
  Send(server_kind::kBaseStats, BaseStatsPayload({9, 9, 9, 9, 9, 9}));
  ASSERT_TRUE(PassUntil([&] { return State().Player.BaseStats[0] == 9; }));
  EXPECT_EQ(Label(0), "5");
  ClickCentre(Hud().PageButtons[5]);
  EXPECT_EQ(Label(0), "9");
}

TEST_F(StatsPageTest, ARaiseRefusedChangesNothingAndOneAcceptedRaisesTheStat) {
  State().Player.StatPoints = 1;
  // Setting the state directly does not tell the view, so PlayerValuesChanged is called to show
  // the buttons and the new label.
  client->View->PlayerValuesChanged();
  EXPECT_TRUE(ButtonsShown());
  EXPECT_EQ(Label(8), "1");

  // Code 1 refuses the raise: stat 2 stays 7, the point is kept, and a warning shows on the
  // information bar.
  answer_code = 1;
  ClickCentre(Hud().Stats.RaiseButtons[2]);
  // Waiting until no modal control is left covers the round trip to the handler and back.
  ASSERT_TRUE(PassUntil([&] { return client->Interface->ModalControl == nullptr; }));
  EXPECT_EQ(requested, std::vector<uint8_t>{2});
  EXPECT_EQ(State().Player.BaseStats[2], 7);
  EXPECT_EQ(State().Player.StatPoints, 1u);
  ASSERT_NE(client->Interface->InformationBar, nullptr);
  EXPECT_EQ(client->Interface->InformationBar->Text, "[Warning] Couldn't raise stat");

  // Code 0 accepts the raise: stat 2 goes from 7 to 8, the last point is spent and the buttons
  // hide.
  answer_code = 0;
  ClickCentre(Hud().Stats.RaiseButtons[2]);
  ASSERT_TRUE(PassUntil([&] { return client->Interface->ModalControl == nullptr; }));
  EXPECT_EQ(State().Player.BaseStats[2], 8);
  EXPECT_EQ(State().Player.StatPoints, 0u);
  EXPECT_EQ(Label(2), "8");
  EXPECT_FALSE(ButtonsShown());
}

TEST_F(StatsPageTest, ARaiseOfAStatPastTheSixIsIgnored) {
  State().Player.StatPoints = 2;
  client->View->PlayerValuesChanged();
  // The reply names stat 6, one past the six base stats, so nothing changes and both points stay.
  answer_stat = 6;
  ClickCentre(Hud().Stats.RaiseButtons[0]);
  ASSERT_TRUE(PassUntil([&] { return client->Interface->ModalControl == nullptr; }));
  EXPECT_EQ(State().Player.BaseStats, (std::array<uint8_t, 6>{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(State().Player.StatPoints, 2u);
}

TEST_F(HudTest, SpellIconsMoveByDraggingButNeverOntoTheLastSlotOfTheFirstRow) {
  ClickCentre(Hud().PageButtons[2]);
  auto& spells = Hud().Spells.Spells;
  ZO_SpellIcon* heal = spells[0];
  auto centre = [](int slot) {
    // Slots run eight to a row, 45 pixels apart across and 52 down; slot 15, for example, has its
    // centre at 539, 409.
    return std::pair<int, int>{102 + 105 + 45 * (slot % 8) + 17, 330 + 11 + 52 * (slot / 8) + 16};
  };
  auto drag = [&](int from, int to) {
    Drag(centre(from).first, centre(from).second, centre(to).first, centre(to).second);
  };
  // Slot 7 is the last slot of the first row and refuses the icon, so nothing is sent.
  drag(0, 7);
  EXPECT_EQ(spells[0], heal);
  EXPECT_TRUE(received[client_kind::kMoveSpell].empty());
  drag(0, 9);  // taken by Ice Shard
  EXPECT_EQ(spells[0], heal);
  // A drop on the empty slot 15 moves the icon, its slot number and the player's spell entry, and
  // sends one move from 0 to 15.
  drag(0, 15);
  EXPECT_EQ(spells[0], nullptr);
  EXPECT_EQ(spells[15], heal);
  EXPECT_EQ(heal->Slot, 15);
  EXPECT_EQ(State().Player.Spells[15], 3);
  EXPECT_EQ(State().Player.Spells[0], -1);
  const auto moves = Requests(client_kind::kMoveSpell, ReadSpellBarMove);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].From, 0);
  EXPECT_EQ(moves[0].To, 15);
  EXPECT_EQ(LowerPart("hud_spells_moved"), "");
}

TEST_F(HudTest, ARightClickEmptiesAHotkeySlotAndTellsTheServer) {
  // This is the centre of the first hotkey slot; a right click there empties it and sends a change
  // for slot 0 with no item.
  RightClick(14 + 20, 331 + 20);
  EXPECT_EQ(Hud().Hotkeys[0]->Item, kNoItem);
  const auto changes = Requests(client_kind::kSetHotkey, ReadHotkeyChange);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].Slot, 0);
  EXPECT_FALSE(changes[0].Item.has_value());
}

TEST_F(HudTest, AltShowsTheSecondRowOfHotkeys) {
  // While key 18 is held, hotkey 0 hides and hotkey 3 shows, and releasing it swaps them back.
  HoldKey(18, true);
  Pass();
  Pass();
  EXPECT_FALSE(Hud().Hotkeys[0]->Visible);
  EXPECT_TRUE(Hud().Hotkeys[3]->Visible);
  HoldKey(18, false);
  Pass();
  Pass();
  EXPECT_TRUE(Hud().Hotkeys[0]->Visible);
  EXPECT_FALSE(Hud().Hotkeys[3]->Visible);
}

class PlayerMenuTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // Bob appears at 6, 5 as the only known object, so Aware(0) is his and the cast to ZO_PC
    // holds.
    PcAppears bob;
    bob.Name = "Bob";
    bob.X = 6;
    bob.Y = 5;
    Send(server_kind::kObjectAppears, ObjectAppearsPayload(bob, Widths()));
    ASSERT_TRUE(PassUntil([&] { return State().AwarenessList.size() == 1; }));
    Draw();  // gives Bob his place on the screen
    pc = static_cast<ZO_PC*>(State().Aware(0));
    Hud().OpenPlayerMenu(*pc);
    ASSERT_NE(Hud().PlayerMenu(), nullptr);
  }
  ZO_PC* pc = nullptr;
};

TEST_F(PlayerMenuTest, EntriesSendTheirRequestsAndClose) {
  struct Case {
    int32_t Entry;
    uint8_t Kind;
  } cases[] = {{0, client_kind::kCharacterInfo}, {2, client_kind::kPartyRequest},
               {3, client_kind::kPartyRequest},  {4, client_kind::kTradeRequest},
               {6, client_kind::kChangeList},    {7, client_kind::kChangeList}};
  // Entries 2 and 3 both send party requests, with modes 0 and 1 and the second naming Bob;
  // entries 6 and 7 send list changes for lists 0 and 1.
  for (const Case& c : cases) {
    const size_t before = received[c.Kind].size();
    // A click closes the menu, so each case opens it again.
    Hud().OpenPlayerMenu(*pc);
    ClickCentre(Hud().PlayerMenu()->Entries[static_cast<size_t>(c.Entry)]);
    EXPECT_EQ(Hud().PlayerMenu(), nullptr) << c.Entry;
    EXPECT_EQ(received[c.Kind].size(), before + 1) << c.Entry;
  }
  const auto parties = Requests(client_kind::kPartyRequest, ReadPartyRequest);
  ASSERT_EQ(parties.size(), 2u);
  EXPECT_EQ(parties[0].Mode, 0);
  EXPECT_EQ(parties[1].Mode, 1);
  EXPECT_EQ(parties[1].Name, "Bob");
  const auto lists = Requests(client_kind::kChangeList, ReadListChange);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].List, 0);
  EXPECT_EQ(lists[1].List, 1);
  EXPECT_EQ(lists[1].Stamp, ~0u);
  EXPECT_TRUE(lists[1].Add);
  EXPECT_EQ(Requests(client_kind::kCharacterInfo, ReadCharacterInfoRequest),
            std::vector<std::string>{"Bob"});

  Hud().OpenPlayerMenu(*pc);
  // Entry 5 fills the chat edit with '!', Bob's name and a space.
  ClickCentre(Hud().PlayerMenu()->Entries[5]);
  EXPECT_EQ(client->View->ChatBox.ChatEdit->Text, "!Bob ");
}

TEST_F(PlayerMenuTest, AMenuWhosePlayerWalkedAwayStaysOneSecond) {
  // Object 0 is Bob, and his walk sets MovedAt on the open menu.
  Send(server_kind::kObjectWalks, ObjectWalksPayload({0, false, 7, 5, 2}, Widths()));
  ASSERT_TRUE(PassUntil([&] { return Hud().PlayerMenu()->MovedAt.has_value(); }));
  const uint64_t moved = *Hud().PlayerMenu()->MovedAt;
  // Passes go by on the clock; the menu lasts while the move is at most a second old.
  while (clock->NowMs() - moved < ZO_PlayerMenu::kMovedCloseMs) {
    Pass();
    ASSERT_NE(Hud().PlayerMenu(), nullptr) << clock->NowMs() - moved;
  }
  ASSERT_TRUE(PassUntil([&] { return Hud().PlayerMenu() == nullptr; }, 5));
  // The menu goes only on a pass that comes more than kMovedCloseMs after the move.
  EXPECT_GT(clock->NowMs() - moved, ZO_PlayerMenu::kMovedCloseMs);
}

TEST_F(PlayerMenuTest, AMenuClosesWhenItsPlayerLeaves) {
  Send(server_kind::kObjectDisappears, ObjectNumberPayload(0, Widths()));
  ASSERT_TRUE(PassUntil([&] { return Hud().PlayerMenu() == nullptr; }));
}

TEST_F(PlayerMenuTest, TheReputationButtonsAskFirst) {
  // The first small button closes the menu and opens a modal question, and no rating is sent
  // before it is answered.
  ClickCentre(Hud().PlayerMenu()->SmallButtons[0]);
  EXPECT_EQ(Hud().PlayerMenu(), nullptr);
  ASSERT_NE(client->Interface->ModalControl, nullptr);
  EXPECT_TRUE(received[client_kind::kRateReputation].empty());
}

TEST_F(HudTest, TheLogOutButtonReturnsToTheStartScreen) {
  Click(591 + 16, 11 + 10);
  EXPECT_FALSE(client->View->Visible());
  EXPECT_FALSE(State().InGame);
}

}  // namespace

namespace {

class SkillRepliesTest : public HudTest {};

TEST_F(SkillRepliesTest, LearningForgettingAndResettingChangeTheSpellBar) {
  auto& spells = State().Player.Spells;
  auto& icons = Hud().Spells.Spells;
  // Poison Dart (SpellId 4, spell 5) into slot 3 for 100 gold.
  Send(server_kind::kLearnSkillResult, SkillLearntPayload({0, 4, 3, 100}));
  ASSERT_TRUE(PassUntil([&] { return spells[3] == 5; }));
  ASSERT_NE(icons[3], nullptr);
  EXPECT_EQ(icons[3]->Spell, 5);
  // The 100 gold fee comes off the 1250, leaving 1150.
  EXPECT_EQ(State().Inventory.AmountOf(kGoldItem), 1150u);
  EXPECT_EQ(NoticeTitle(), "Skill learned");
  CloseNotice();

  // A taken slot or a spell past the table contradicts the bar: nothing changes.
  Send(server_kind::kLearnSkillResult, SkillLearntPayload({0, 4, 0, 100}));
  Send(server_kind::kLearnSkillResult, SkillLearntPayload({0, 30, 4, 100}));
  Send(server_kind::kLearnSkillResult, SkillLearntPayload({2, 4, 5, 100}));
  // Only the third message, with code 2, makes a notice; the test waits for it before checking
  // that the first two changed nothing.
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }));
  EXPECT_EQ(NoticeText(), "You don't have the required stats for this\nskill.");
  CloseNotice();
  EXPECT_EQ(spells[0], 3);
  EXPECT_EQ(spells[4], -1);
  EXPECT_EQ(State().Inventory.AmountOf(kGoldItem), 1150u);

  // Self Heal (SpellId 2) leaves slot 0.
  Send(server_kind::kForgetSkillResult, SkillForgottenPayload({0, 2}));
  // Self Heal, with spell id 2, sat in slot 0 as spell 3, so forgetting it empties that slot and
  // its notice names the spell.
  ASSERT_TRUE(PassUntil([&] { return spells[0] == -1; }));
  EXPECT_EQ(icons[0], nullptr);
  EXPECT_EQ(NoticeText(), "You forgot Self Heal.");
  CloseNotice();

  // A level 1 character reset: no spells, no stats, three points.
  Send(server_kind::kResetCharacterResult, ResetResultPayload(0));
  // Reset code 0 leaves all 16 slots empty, all six base stats at 0 and three free points.
  ASSERT_TRUE(PassUntil([&] { return State().Player.StatPoints == 3; }));
  EXPECT_EQ(std::count(icons.begin(), icons.end(), nullptr), 16);
  EXPECT_EQ(State().Player.BaseStats, (std::array<uint8_t, 6>{}));
}

}  // namespace
