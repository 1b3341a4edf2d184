// Quests on the dev server: a giver's dialogue follows the player's standing with its quests;
// an answer counts only with the reply context that player was given, once; kills count
// toward the killer's quests; a hand-in takes what was asked and gives the reward, or changes
// nothing; the quest list; and the quests kept with the character.
#include <tuple>

#include "tests/server/npc_services_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The NPC ids follow the order BuildQuests lists its NPCs in: Hollis, Pip, then Brom.
constexpr uint32_t kGiver = 1, kPipNpc = 2, kFarGiver = 3;

// Every quest gets the same texts, so a dialogue line shows its stage: Offer while the quest is
// untaken, Reminder while it is unfinished, HandIn when it is ready, and Done after it is
// finished. In the "109" line the Offer parts are joined by spaces and the two answers are put in
// brackets.
QuestDefinition Quest(uint16_t id, const std::string& name, const std::string& giver) {
  QuestDefinition q;
  q.Id = id;
  q.Name = name;
  q.Description = name + " for " + giver;
  q.Giver = giver;
  q.Icon = 3;
  q.Offer = {"Will you help?", "\n", "Please."};
  q.Reminder = {"Not yet?"};
  q.HandIn = {"Well done."};
  q.Done = {"Thanks again."};
  q.OfferAnswers = {"Yes", "No"};
  q.HandInAnswers = {"Here", "Later"};
  return q;
}

class QuestTest : public ServicesTest {
 protected:
  // Rats asks for two rat kills. Pelts waits on quest 1 through After and wants two fox pelts.
  // Bones wants leather gloves and is given by Pip. Far belongs to Brom, who stands out of
  // hearing.
  static WorldOptions WithQuests() {
    WorldOptions options = Calm();
    QuestDefinition rats = Quest(1, "Rats", "Hollis");
    rats.Monster = kRat;
    rats.Count = 2;
    // The reward is gold, then experience, then items. The hand-in below checks 50 gold, 100
    // experience and two potions.
    rats.Reward = {50, 100, {{kSmallHealingPotion, 2}}};
    QuestDefinition pelts = Quest(2, "Pelts", "Hollis");
    pelts.After = 1;
    pelts.Goal = QuestGoalKind::kBring;
    pelts.Item = kFoxPelt;
    pelts.Count = 2;
    QuestDefinition bones = Quest(3, "Bones", "Pip");
    bones.Goal = QuestGoalKind::kBring;
    bones.Item = kLeatherGloves;
    bones.Reward = {10, 0, {{kWoodenSword, 1}}};
    QuestDefinition far = Quest(4, "Far", "Brom");
    options.Quests = {rats, pelts, bones, far};
    return options;
  }
  // With a rat beside the start, which fights back and comes back 2 s after it died.
  void BuildQuests(bool with_rat) {
    std::vector<MapSpawn> spawns;
    if (with_rat) spawns.push_back({2, 1, kRat, 1, 0, 2000});
    // The first two numbers of each NPC are its x and y: Hollis at (0, 1), Pip at (0, 0), Brom at
    // (30, 1).
    Build(spawns,
          {{0, 1, 141, 0, "Hollis", "", "Lovely weather.", 0, 0, ""},
           {0, 0, 142, 0, "Pip", "guard", "", 0, 0, ""},
           {30, 1, 127, 0, "Brom", "", "Hm.", 0, 0, ""}},
          WithQuests());
  }
  void Answer(TServerConnection& c, QuestReplyContext context, uint8_t answer) {
    c.SendMessage(client_kind::kQuestAnswer, QuestAnswerPayload({context, answer}));
  }
  // Returns the context the server stored with the player's open question, or a default context
  // when none is open. The tests answer with it as a client would.
  QuestReplyContext Asked(std::string_view name) {
    const Player* p = PlayerOf(name);
    return p && p->QuestAsked ? p->QuestAsked->Context : QuestReplyContext{};
  }
  // What a quest changed, without the fight around it: dialogues, lists, texts, items.
  static Lines QuestLines(const Lines& lines) {
    Lines kept;
    for (const std::string& line : lines) {
      for (const char* prefix : {"109 ", "110 ", "104 ", "41 ", "42 "}) {
        // rfind at position 0 is a prefix test. The prefixes differ, so each line is kept at most
        // once, in the order it came.
        if (line.rfind(prefix, 0) == 0) kept.push_back(line);
      }
    }
    return kept;
  }
  Lines TalkTo(TServerConnection& c, Eyes& eyes, uint32_t npc) {
    now += 2000;
    Talk(c, npc);
    return QuestLines(Look(c, eyes));
  }
  Lines AnswerAsked(TServerConnection& c, Eyes& eyes, std::string_view name, uint8_t answer) {
    Answer(c, Asked(name), answer);
    return QuestLines(Look(c, eyes));
  }
  uint32_t RatId() {
    for (const auto& [id, npc] : world->AllNpcs()) {
      // The first rat monster the world lists; 0 when there is none.
      if (npc.Monster && npc.Kind == kRat) return id;
    }
    return 0;
  }
  // Strikes the rat beside (1, 1) until it dies; what the striker saw.
  Lines KillRat(TServerConnection& c, Eyes& eyes) {
    Lines saw;
    const uint32_t rat = RatId();
    // At most 40 swings, half a second apart, stopping as soon as the rat is no longer alive. The
    // check after the loop flags a rat that outlived them all.
    for (int swing = 0; swing < 40 && world->FindNpc(rat)->State == NpcState::kAlive; ++swing) {
      now += 500;
      Swing(c);
      for (const std::string& line : Look(c, eyes)) saw.push_back(line);
    }
    EXPECT_NE(world->FindNpc(rat)->State, NpcState::kAlive);
    return saw;
  }
  const std::vector<QuestState>& QuestsOf(std::string_view name) {
    // A reference into the live character, valid only while that player is in the world.
    return PlayerOf(name)->Character.Quests;
  }
};

TEST_F(QuestTest, AKillQuestIsOfferedTakenCountedHandedInAndRewarded) {
  BuildQuests(true);
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Look(*client, eyes);

  EXPECT_EQ(TalkTo(*client, eyes, kGiver), (Lines{"109 Rats: Will you help? \n Please. [Yes|No]"}));
  // Answer 0 ("Yes") takes the quest at progress 0 and closes the dialogue. It also clears
  // QuestAsked, so the same context cannot be used again.
  EXPECT_EQ(AnswerAsked(*client, eyes, "Mary", 0),
            (Lines{"109 closed", "104 [Information] New quest: Rats"}));
  EXPECT_EQ(QuestsOf("Mary"), (std::vector<QuestState>{{1, kQuestInProgress, 0}}));
  EXPECT_FALSE(PlayerOf("Mary")->QuestAsked);
  EXPECT_EQ(TalkTo(*client, eyes, kGiver), (Lines{"109 Rats: Not yet?"}));

  // Each kill adds one to the progress and announces it.
  EXPECT_EQ(Only(KillRat(*client, eyes), "104 "), (Lines{"104 [Information] Rats: 1/2"}));
  Wait(*client, 4000);  // the rat comes back
  Look(*client, eyes);
  // The rat is back after the wait (4 s against its 2 s return), and the second kill completes the
  // count.
  EXPECT_EQ(Only(KillRat(*client, eyes), "104 "), (Lines{"104 [Information] Rats: 2/2"}));
  Wait(*client, 4000);
  Look(*client, eyes);
  // A third kill brings no notice, and the progress stays at the asked-for 2.
  EXPECT_TRUE(Only(KillRat(*client, eyes), "104 ").empty());
  EXPECT_EQ(QuestsOf("Mary")[0].Progress, 2u);

  // "Later" leaves it in progress; "Here" hands it in.
  EXPECT_EQ(TalkTo(*client, eyes, kGiver), (Lines{"109 Rats: Well done. [Here|Later]"}));
  // Answer 1 ("Later") closes the dialogue and leaves the quest in progress.
  EXPECT_EQ(AnswerAsked(*client, eyes, "Mary", 1), (Lines{"109 closed"}));
  EXPECT_EQ(QuestsOf("Mary")[0].State, kQuestInProgress);
  const uint32_t gold = Held("Mary", kGold), potions = Held("Mary", kSmallHealingPotion);
  const uint32_t experience = PlayerOf("Mary")->Character.Experience;
  // A fresh talk is needed for a new context, because the last answer closed the question.
  TalkTo(*client, eyes, kGiver);
  const Lines handed = AnswerAsked(*client, eyes, "Mary", 0);
  // The reward comes as item additions, gold first and then the potions, alongside the notice that
  // the quest is finished.
  EXPECT_EQ(Only(handed, "41 "), (Lines{"41 added 0 x50", "41 added 20 x2"}));
  EXPECT_EQ(Only(handed, "104 "), (Lines{"104 [Information] Quest finished: Rats"}));
  EXPECT_EQ(Held("Mary", kGold), gold + 50);
  EXPECT_EQ(Held("Mary", kSmallHealingPotion), potions + 2);
  EXPECT_EQ(PlayerOf("Mary")->Character.Experience, experience + 100);
  EXPECT_EQ(QuestsOf("Mary")[0].State, kQuestFinished);

  // The next quest waited for this one; declined, it stays untaken.
  EXPECT_EQ(TalkTo(*client, eyes, kGiver),
            (Lines{"109 Pelts: Will you help? \n Please. [Yes|No]"}));
  EXPECT_EQ(AnswerAsked(*client, eyes, "Mary", 1), (Lines{"109 closed"}));
  // Declining adds nothing to the list, so Pelts can still be offered later.
  EXPECT_EQ(QuestsOf("Mary").size(), 1u);

  client->SendMessage(client_kind::kPageButton1, nullptr);
  // Page button 1 with no payload asks for the quest list, which holds only Rats with its 2/2.
  EXPECT_EQ(Only(Look(*client, eyes), "110 "), (Lines{"110 Rats 1 2/2"}));
}

TEST_F(QuestTest, ABringQuestTakesTheItemsOnlyWhenTheyAreThereAndTheRewardFits) {
  BuildQuests(false);
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary", Carrying({{kLeatherGloves, 1, 1}}));
  auto tomas = MakeClient();
  // Tomas carries a full grid, which leaves no room for the sword reward.
  Join(*tomas, tomas_eyes, "Bertram", "Tomas", Carrying(FullGrid()));
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);
  for (auto [c, eyes, name] : {std::tuple{client.get(), &mary_eyes, "Mary"},
                               std::tuple{tomas.get(), &tomas_eyes, "Tomas"}}) {
    TalkTo(*c, *eyes, kPipNpc);
    AnswerAsked(*c, *eyes, name, 0);
    c->SendMessage(client_kind::kPageButton1, nullptr);
    // Both see 1/1 as soon as they take Bones, because a bring quest counts the items held. That
    // is why the next talk already shows the hand-in.
    EXPECT_EQ(Look(*c, *eyes), (Lines{"110 Bones 0 1/1"})) << name;
    EXPECT_EQ(TalkTo(*c, *eyes, kPipNpc), (Lines{"109 Bones: Well done. [Here|Later]"})) << name;
  }

  // Tomas has no room for the sword: nothing changes.
  const std::vector<InventoryEntry> before = ItemsOf("Tomas");
  EXPECT_EQ(Only(AnswerAsked(*tomas, tomas_eyes, "Tomas", 0), "104 "),
            (Lines{"104 [Warning] Make room in your inventory for the reward first."}));
  // A refused hand-in leaves the inventory exactly as it was and the quest in progress.
  EXPECT_EQ(ItemsOf("Tomas"), before);
  EXPECT_EQ(QuestsOf("Tomas")[0].State, kQuestInProgress);

  // Mary's gloves went between the dialogue and the answer: nothing changes.
  Drop(*client, 1, 2, kLeatherGloves, 1);
  Look(*client, mary_eyes);
  EXPECT_EQ(Only(AnswerAsked(*client, mary_eyes, "Mary", 0), "104 "),
            (Lines{"104 [Warning] You have not done what was asked yet."}));
  EXPECT_EQ(QuestsOf("Mary")[0].State, kQuestInProgress);
  EXPECT_EQ(TalkTo(*client, mary_eyes, kPipNpc), (Lines{"109 Bones: Not yet?"}));

  PickUp(*client, 1, 2);
  Look(*client, mary_eyes);
  TalkTo(*client, mary_eyes, kPipNpc);
  // The "4" prefix catches both the 42 removal and the 41 additions. The removal comes first, then
  // the gold and the sword.
  EXPECT_EQ(Only(AnswerAsked(*client, mary_eyes, "Mary", 0), "4"),
            (Lines{"42 removed 114 x1", "41 added 0 x10", "41 added 31 x1"}));
  EXPECT_EQ(Held("Mary", kLeatherGloves), 0u);
  EXPECT_EQ(Held("Mary", kGold), 10u);
  EXPECT_EQ(Held("Mary", kWoodenSword), 1u);
  // Once finished, the quest shows its Done text.
  EXPECT_EQ(TalkTo(*client, mary_eyes, kPipNpc), (Lines{"109 Bones: Thanks again."}));
}

TEST_F(QuestTest, AnswersWithoutTheContextGivenOrOutOfReachChangeNothing) {
  BuildQuests(false);
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);

  // Nothing asked yet.
  Answer(*client, {1, 1, 0, kGiver}, 0);
  EXPECT_TRUE(Look(*client, mary_eyes).empty());

  TalkTo(*client, mary_eyes, kGiver);
  const QuestReplyContext given = Asked("Mary");
  struct Case {
    const char* what;
    TServerConnection* who;
    QuestReplyContext context;
  };
  // Each case differs from the given context in one way: a nonce flipped by XOR 1, the Bones
  // quest, the hand-in stage, or the right context sent by Tomas. Each is ignored: Tomas sees
  // nothing, no quest is taken, and Mary's question stays open.
  const Case cases[] = {
      {"another nonce", client.get(), {given[0] ^ 1, given[1], given[2], given[3]}},
      {"another quest", client.get(), {given[0], 3, given[2], given[3]}},
      {"the hand-in stage", client.get(), {given[0], given[1], 1, given[3]}},
      {"another player with Mary's context", tomas.get(), given},
  };
  for (const Case& c : cases) {
    Answer(*c.who, c.context, 0);
    Look(*client, mary_eyes);
    EXPECT_TRUE(Look(*tomas, tomas_eyes).empty()) << c.what;
    EXPECT_TRUE(QuestsOf("Mary").empty()) << c.what;
    EXPECT_TRUE(QuestsOf("Tomas").empty()) << c.what;
    EXPECT_TRUE(PlayerOf("Mary")->QuestAsked) << c.what;
  }
  // An answer past the two given ends the question without taking the quest.
  Answer(*client, given, 2);
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"109 closed"}));
  EXPECT_FALSE(PlayerOf("Mary")->QuestAsked);
  Answer(*client, given, 0);
  EXPECT_TRUE(Look(*client, mary_eyes).empty());
  EXPECT_TRUE(QuestsOf("Mary").empty());

  // Walked away from the giver: too far.
  TalkTo(*client, mary_eyes, kGiver);
  // Four steps east take Mary from (1, 1) to (5, 1), away from Hollis at (0, 1), between the talk
  // and the answer.
  for (int i = 0; i < 4; ++i) StepOf(*client, "Mary", 1);
  Look(*client, mary_eyes);
  now += 2000;
  EXPECT_EQ(Only(AnswerAsked(*client, mary_eyes, "Mary", 0), "104 "),
            (Lines{"104 [Information] You are too far away."}));
  EXPECT_TRUE(QuestsOf("Mary").empty());
  // A giver too far off to hear the player answers nothing.
  EXPECT_EQ(TalkTo(*client, mary_eyes, kFarGiver),
            (Lines{"104 [Information] You are too far away."}));
}

TEST_F(QuestTest, QuestsAreKeptWithTheCharacter) {
  BuildQuests(true);
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Look(*client, eyes);
  TalkTo(*client, eyes, kGiver);
  AnswerAsked(*client, eyes, "Mary", 0);
  KillRat(*client, eyes);
  TalkTo(*client, eyes, kPipNpc);
  AnswerAsked(*client, eyes, "Mary", 0);
  // Rats stands at 1 after one kill, and Bones is taken at 0 because Mary carries no gloves.
  const std::vector<QuestState> expected = {{1, kQuestInProgress, 1}, {3, kQuestInProgress, 0}};
  ASSERT_EQ(QuestsOf("Mary"), expected);
  ComeBack(*client, "Alice");
  // The stored record, loaded again by character id, must hold the same quest list as the live
  // character after the return.
  const std::optional<CharacterRecord> stored =
      store->LoadCharacter(PlayerOf("Mary")->Character.Id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Quests, expected);
  EXPECT_EQ(QuestsOf("Mary"), expected);
}

}  // namespace
