// The character services on the wire: renaming, reputation, registration, the wedding, the
// news of a marriage, the experience figures and the server's tables. Every message
// round-trips and reads as nothing when cut short; values past their fields are not sent.

#include <gtest/gtest.h>

#include "protocol/character_services.h"
#include "protocol/messages.h"
#include "tests/protocol/round_trip.h"
#include "ui/list_box.h"

namespace {

TEST(CharacterServiceMessages, RepliesRoundTripAndReadNothingWhenCut) {
  {
    // Builds the reply for a rename code, reads it back and checks that every shortened copy reads
    // as nothing.
    const auto payload = ServiceCodePayload(rename_code::kRenamed);
    EXPECT_EQ(RoundTrip<uint8_t>(payload, ReadServiceCode), rename_code::kRenamed);
    ExpectCutReadsNothing<uint8_t>(payload, ReadServiceCode);
    // A code of 16 does not fit its field, so no payload is built.
    EXPECT_EQ(ServiceCodePayload(16), nullptr);
  }
  {
    const auto payload = RegistrationResultPayload({registration::kDivorce, 5});
    const auto back = RoundTrip<RegistrationResult>(payload, ReadRegistrationResult);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Mode, registration::kDivorce);
    EXPECT_EQ(back->Code, 5);
    ExpectCutReadsNothing<RegistrationResult>(payload, ReadRegistrationResult);
    // Mode 2 is refused outright.
    EXPECT_EQ(RegistrationResultPayload({2, 0}), nullptr);
  }
  {
    const auto payload = MarriageNewsPayload({false, "mary ann"});
    const auto back = RoundTrip<MarriageNews>(payload, ReadMarriageNews);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->Divorced);
    // Case is not sent, so the name comes back with only its first letter raised.
    EXPECT_EQ(back->Spouse, "Mary ann");
    ExpectCutReadsNothing<MarriageNews>(payload, ReadMarriageNews);
    const auto divorce = RoundTrip<MarriageNews>(MarriageNewsPayload({true, ""}), ReadMarriageNews);
    ASSERT_TRUE(divorce);
    EXPECT_TRUE(divorce->Divorced);
    // Digits cannot be encoded in a name, so the payload is refused.
    EXPECT_EQ(MarriageNewsPayload({false, "Mary99"}), nullptr);
  }
}

TEST(CharacterServiceMessages, ExperienceFiguresUseEveryFieldOfTheirLadderAndAreCappedAtTheTop) {
  ExperienceDetails details;
  // Each figure needs its last field; the last one is past every field and is capped.
  details.Figures = {(1u << 20) + (1u << 24), 5,          (1u << 18) + 3, 0,
                     (1u << 12) + (1u << 16), (1u << 14), 2047,           UINT32_MAX};
  const auto payload = ExperienceDetailsPayload(details);
  const auto back = RoundTrip<ExperienceDetails>(payload, ReadExperienceDetails);
  ASSERT_TRUE(back);
  // Every figure but the last must come back exactly; the last exceeds all fields and is capped.
  for (size_t i = 0; i + 1 < kExperienceFigures; ++i)
    EXPECT_EQ(back->Figures[i], details.Figures[i]);
  EXPECT_EQ(back->Figures[7], ExperienceFigureLimit(7));
  // The cap is spelled out from three field maxima less one, so a change to the ladder's widths
  // shows up here.
  EXPECT_EQ(ExperienceFigureLimit(7), 255u + 65535u + 2147483647u - 1);
  ExpectCutReadsNothing<ExperienceDetails>(payload, ReadExperienceDetails);
}

TEST(CharacterServiceMessages, RequestsRoundTripAndRefuseWhatDoesNotFit) {
  {
    const auto payload = RenameRequestPayload("Odalys");
    EXPECT_EQ(RoundTrip<std::string>(payload, ReadRenameRequest), "Odalys");
    ExpectCutReadsNothing<std::string>(payload, ReadRenameRequest);
    EXPECT_EQ(RenameRequestPayload("Odal1s"), nullptr);
    // A rename with another code is not a rename.
    TBitStream other(0, 8, 8);
    other.WriteBits(3, 4);
    other.WriteBits(0, 4);
    other.PadToByte();
    other.Seek(0);
    EXPECT_FALSE(ReadRenameRequest(other));
  }
  {
    const auto payload = RegistrationRequestPayload({registration::kDivorce, "Tomasina Brooks"});
    const auto back = RoundTrip<RegistrationRequest>(payload, ReadRegistrationRequest);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Mode, registration::kDivorce);
    EXPECT_EQ(back->Partner, "Tomasina Brooks");
    ExpectCutReadsNothing<RegistrationRequest>(payload, ReadRegistrationRequest);
    // Sixteen letters are one more than a name can carry.
    EXPECT_EQ(RegistrationRequestPayload({0, std::string(16, 'a')}), nullptr);
  }
  {
    const auto payload = WeddingRequestPayload((1u << 30) - 1);
    EXPECT_EQ(RoundTrip<uint32_t>(payload, ReadWeddingRequest), (1u << 30) - 1);
    ExpectCutReadsNothing<uint32_t>(payload, ReadWeddingRequest);
    // The wedding value must stay below 2^30; that bound itself is refused.
    EXPECT_EQ(WeddingRequestPayload(1u << 30), nullptr);
  }
}

TEST(CharacterServiceMessages, ATableReadsBackAsTheClientsListBox) {
  const std::vector<ListWindowColumn> columns = {{0, 0}, {20, 120}, {200, 0}};
  const std::vector<ListWindowEntry> entries = {
      {0, "Most experienced", 0, std::nullopt},
      {1, "Mary", 30, 0x0000FF},
      {2, "Level 12", 40, std::nullopt},
  };
  const auto payload = ListWindowPayload(columns, entries);
  ASSERT_NE(payload, nullptr);
  // The payload is left at its end after writing, so it is rewound before the list box reads it.
  payload->Seek(0);
  std::vector<ZO_ListBoxColumn> read_columns;
  std::vector<ZO_ListBoxEntry> read_entries;
  ASSERT_TRUE(ReadListBoxContent(*payload, read_columns, read_entries));
  ASSERT_EQ(read_columns.size(), 3u);
  EXPECT_EQ(read_columns[1].X, 20);
  EXPECT_EQ(read_columns[1].Width, 120);
  ASSERT_EQ(read_entries.size(), 3u);
  EXPECT_EQ(read_entries[1].Text, "Mary");
  EXPECT_EQ(read_entries[1].Translucency, 30);
  EXPECT_EQ(read_entries[1].Colour, 0x0000FFu);
  // An entry sent without a colour reads back as white.
  EXPECT_EQ(read_entries[2].Colour, 0xFFFFFFu);
  // A column at 1024, an entry index of 16 and a 128-character text are each out of range, so each
  // payload is refused.
  EXPECT_EQ(ListWindowPayload({{1024, 0}}, {}), nullptr);
  EXPECT_EQ(ListWindowPayload(columns, {{16, "x", 0, std::nullopt}}), nullptr);
  EXPECT_EQ(ListWindowPayload(columns, {{1, std::string(128, 'x'), 0, std::nullopt}}), nullptr);
}

}  // namespace
