// Quests on the wire: the dialogue, the quest list and the answer round-trip and read as
// nothing when cut short; what a field cannot carry is not written; the answer echoes only the
// low bits of each context number.

#include <gtest/gtest.h>

#include "protocol/messages.h"
#include "protocol/quest_messages.h"
#include "tests/protocol/round_trip.h"

namespace {

// Builds a dialogue at its edges. The first three context numbers fill 30, 16 and 8 bits. The
// lines hold a lone line break, a 255-character line and an empty line. Code keeps its default.
QuestDialogue Offer() {
  QuestDialogue d;
  d.Context = {(1u << 30) - 1, 65535, 255, 0};
  d.Title = "Rats in the cellar";
  d.Lines = {"The cellar is full of rats.", "\n", std::string(255, 'r'), ""};
  d.Answers = {"I will help.", "Not now."};
  return d;
}

TEST(QuestMessages, RoundTripAndReadNothingWhenCut) {
  {
    const auto payload = QuestDialoguePayload(Offer());
    const auto back = RoundTrip<QuestDialogue>(payload, ReadQuestDialogue);
    ASSERT_TRUE(back);
    // Offer never sets Code, so kOpen is the default that comes back.
    EXPECT_EQ(back->Code, quest_dialogue_code::kOpen);
    EXPECT_EQ(back->Context, Offer().Context);
    EXPECT_EQ(back->Title, Offer().Title);
    EXPECT_EQ(back->Lines, Offer().Lines);
    EXPECT_EQ(back->Answers, Offer().Answers);
    ExpectCutReadsNothing<QuestDialogue>(payload, ReadQuestDialogue);
  }
  {
    // A close dialogue keeps only its code: the title set here is not written and reads back
    // empty.
    QuestDialogue close;
    close.Code = quest_dialogue_code::kClose;
    close.Title = "not sent";
    const auto back = RoundTrip<QuestDialogue>(QuestDialoguePayload(close), ReadQuestDialogue);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Code, quest_dialogue_code::kClose);
    EXPECT_TRUE(back->Title.empty());
  }
  {
    // The second record sits at each field's edge: state 3, a 63-character name and icon 15. One
    // more in any of them is refused further down.
    const std::vector<QuestRecord> quests = {{0, "Rats", "Clear the cellar", 3, "3/5"},
                                             {3, std::string(63, 'n'), "", 15, ""}};
    const auto payload = QuestProgressPayload(quests);
    const auto back = RoundTrip<std::vector<QuestRecord>>(payload, ReadQuestProgress);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].Progress, "3/5");
    EXPECT_EQ((*back)[0].Icon, 3);
    EXPECT_EQ((*back)[1].State, 3);
    EXPECT_EQ((*back)[1].Name, quests[1].Name);
    EXPECT_EQ((*back)[1].Icon, 15);
    ExpectCutReadsNothing<std::vector<QuestRecord>>(payload, ReadQuestProgress);
    // An empty list reads back as an empty vector, not as nothing.
    const auto none =
        RoundTrip<std::vector<QuestRecord>>(QuestProgressPayload({}), ReadQuestProgress);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
  }
  {
    // Context {123456789, 4321, 7, 200} fits every answer field, so it comes back whole.
    const auto payload = QuestAnswerPayload({{123456789, 4321, 7, 200}, 2});
    const auto back = RoundTrip<QuestAnswer>(payload, ReadQuestAnswer);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Context, (QuestReplyContext{123456789, 4321, 7, 200}));
    EXPECT_EQ(back->Answer, 2);
    ExpectCutReadsNothing<QuestAnswer>(payload, ReadQuestAnswer);
  }
}

TEST(QuestMessages, TheAnswerCarriesTheLowBitsOfContextsWiderThanItsFields) {
  // The dialogue may carry context numbers past the answer's fields.
  const auto back = RoundTrip<QuestAnswer>(
      QuestAnswerPayload({{(1u << 30) + 5, 65536 + 9, 256 + 1, 1000}, 0}), ReadQuestAnswer);
  ASSERT_TRUE(back);
  // Each number keeps only its field's low bits. (1 << 30) + 5 leaves 5 in 30 bits, 65536 + 9
  // leaves 9 in 16 bits, 257 leaves 1 in 8 bits, and 1000 leaves 1000 & 255 = 232 in 8 bits.
  EXPECT_EQ(back->Context, (QuestReplyContext{5, 9, 1, 1000 & 255}));
}

TEST(QuestMessages, WhatAFieldCannotCarryIsNotWritten) {
  struct Case {
    const char* what;
    void (*spoil)(QuestDialogue&);
  };
  // Each value is one past what its field carries. An escaped field tops out one below short
  // all-ones plus wide all-ones, so (1 << 22) - 1 + (1 << 30) - 1, 255 + 65535 and 31 + 1023 are
  // refused. So are code 16, any text of 256 characters, 1086 lines and 70 answers.
  const Case cases[] = {
      {"code", [](QuestDialogue& d) { d.Code = 16; }},
      {"first context", [](QuestDialogue& d) { d.Context[0] = (1u << 22) - 1 + (1u << 30) - 1; }},
      {"second context", [](QuestDialogue& d) { d.Context[1] = 255 + 65535; }},
      {"third context", [](QuestDialogue& d) { d.Context[2] = 31 + 1023; }},
      {"title", [](QuestDialogue& d) { d.Title = std::string(256, 't'); }},
      {"line", [](QuestDialogue& d) { d.Lines.push_back(std::string(256, 'l')); }},
      {"answer", [](QuestDialogue& d) { d.Answers.push_back(std::string(256, 'a')); }},
      {"line count", [](QuestDialogue& d) { d.Lines.assign(63 + 1023, "x"); }},
      {"answer count", [](QuestDialogue& d) { d.Answers.assign(7 + 63, "x"); }},
  };
  for (const Case& c : cases) {
    QuestDialogue d = Offer();
    c.spoil(d);
    EXPECT_EQ(QuestDialoguePayload(d), nullptr) << c.what;
  }
  // The largest counts still fit.
  QuestDialogue most = Offer();
  // 63 + 1023 - 1 = 1085 lines and 7 + 63 - 1 = 69 answers still write and read back at full size.
  most.Lines.assign(63 + 1023 - 1, "x");
  most.Answers.assign(7 + 63 - 1, "y");
  const auto back = RoundTrip<QuestDialogue>(QuestDialoguePayload(most), ReadQuestDialogue);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Lines.size(), most.Lines.size());
  EXPECT_EQ(back->Answers.size(), most.Answers.size());

  // Quest records refuse state 4, a 64-character name, a 128-character third text, icon 16 and a
  // 32-character progress.
  EXPECT_EQ(QuestProgressPayload({{4, "n", "", 0, ""}}), nullptr);
  EXPECT_EQ(QuestProgressPayload({{0, std::string(64, 'n'), "", 0, ""}}), nullptr);
  EXPECT_EQ(QuestProgressPayload({{0, "n", std::string(128, 'd'), 0, ""}}), nullptr);
  EXPECT_EQ(QuestProgressPayload({{0, "n", "", 16, ""}}), nullptr);
  EXPECT_EQ(QuestProgressPayload({{0, "n", "", 0, std::string(32, 'p')}}), nullptr);
}

TEST(QuestMessages, ACountPastWhatArrivedReadsAsNothing) {
  // A forged count with no records behind it, for the list and for the dialogue's lines.
  auto list = NewPayload();
  // A list count of 60000 in the 8-then-16-bit form, with no records after it, reads as nothing.
  list->WriteEscaped(60000, 8, 16);
  list->PadToByte();
  list->Seek(0);
  EXPECT_FALSE(ReadQuestProgress(*list));

  auto dialogue = NewPayload();
  // The dialogue's fields come in the order the tests above bound them: a 4-bit code, four escaped
  // contexts and a title. After them comes a count of 1000 lines with no line behind it.
  dialogue->WriteBits(0, 4);
  dialogue->WriteEscaped(1, 22, 30);
  dialogue->WriteEscaped(1, 8, 16);
  dialogue->WriteEscaped(1, 5, 10);
  dialogue->WriteEscaped(1, 5, 10);
  dialogue->WriteString("T", 8);
  dialogue->WriteEscaped(1000, 6, 10);
  dialogue->PadToByte();
  dialogue->Seek(0);
  EXPECT_FALSE(ReadQuestDialogue(*dialogue));
}

}  // namespace
