// Pets and the barber on the wire: the pet list, the rename codes, the summon and rename
// requests, the hair style request, the own appearance and the barber's price.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/barber_messages.h"
#include "protocol/messages.h"
#include "protocol/pet_messages.h"
#include "tests/protocol/round_trip.h"

namespace {

// Builds count inactive pets whose numeric fields count down from 216, 255 and 127. The first pet
// sits at 255 and 127, and pet 39 of a 40-pet list still gets 177, 216 and 88, so nothing wraps
// below zero.
std::vector<PetInfo> Pets(size_t count) {
  std::vector<PetInfo> pets;
  for (size_t i = 0; i < count; ++i) {
    pets.push_back({static_cast<uint8_t>(216 - i), "Pet " + std::to_string(i),
                    static_cast<uint8_t>(255 - i), static_cast<uint8_t>(127 - i), false});
  }
  return pets;
}

TEST(PetMessages, PetListsRoundTripWithTheFirstPetActiveOrNot) {
  // The counts are an empty list, then 14 and 15 on either side of 15 (the all-ones value of the
  // 4-bit short count that the hand-built payload below also uses), then 40, well past it. Each
  // count is tried with no pet active and with the first one active.
  for (size_t count : {size_t{0}, size_t{1}, size_t{14}, size_t{15}, size_t{40}}) {
    for (bool active : {false, true}) {
      std::vector<PetInfo> pets = Pets(count);
      if (active && !pets.empty()) pets.front().Active = true;
      const auto payload = PetListPayload(pets);
      const auto back = RoundTrip<std::vector<PetInfo>>(payload, ReadPetList);
      ASSERT_TRUE(back) << count;
      EXPECT_EQ(*back, pets) << count << " " << active;
      if (count > 0) ExpectCutReadsNothing<std::vector<PetInfo>>(payload, ReadPetList);
    }
  }
}

TEST(PetMessages, AHugeCountInAShortPayloadReadsAsNothing) {
  // A count of 65000 in the escaped 4-then-16-bit form is followed by a single bool. That is far
  // fewer bits than 65000 pets need, so the reader must give nothing rather than a short list.
  TBitStream p(0, 8, 8);
  p.WriteEscaped(65000, 4, 16);
  p.WriteBool(true);
  p.PadToByte();
  p.Seek(0);
  EXPECT_FALSE(ReadPetList(p));
}

TEST(PetMessages, PetsThatDoNotFitTheirFieldsAreNotWritten) {
  // Each list holds one valid pet with a single field pushed to or past its edge.
  std::vector<PetInfo> name = Pets(1), percent = Pets(1), type = Pets(1);
  name[0].Name.assign(32, 'a');
  percent[0].Percent = 128;
  type[0].NpcType = 255;  // 8 bits hold it
  EXPECT_EQ(PetListPayload(name), nullptr);
  EXPECT_EQ(PetListPayload(percent), nullptr);
  // NpcType 255 is written, so the two null results above come from their own field alone.
  EXPECT_NE(PetListPayload(type), nullptr);
}

TEST(PetMessages, RequestsRoundTrip) {
  const SummonPetRequest summon{true, "Rex the Brave"};
  EXPECT_EQ(RoundTrip<SummonPetRequest>(SummonPetPayload(summon), ReadSummonPet), summon);
  ExpectCutReadsNothing<SummonPetRequest>(SummonPetPayload(summon), ReadSummonPet);
  EXPECT_EQ(SummonPetPayload({false, std::string(32, 'x')}), nullptr);

  EXPECT_EQ(RoundTrip<std::string>(RenamePetPayload("Fluffy"), ReadRenamePet), "Fluffy");
  ExpectCutReadsNothing<std::string>(RenamePetPayload("Fluffy"), ReadRenamePet);
  // A rename payload is built by hand with code 3 in front of a valid name. The reader refuses it,
  // so it checks the code and not only the name.
  TBitStream other_code(0, 8, 8);
  other_code.WriteBits(3, kPetCodeBits);
  other_code.WriteString("Fluffy", kPetNameWidth);
  other_code.PadToByte();
  other_code.Seek(0);
  EXPECT_FALSE(ReadRenamePet(other_code));
}

TEST(BarberMessages, HairStyleRequestsKeepTheirRanges) {
  // 19, 9 and 5 are the largest values the writer accepts. Each of 20, 10, 6 and -1 is refused on
  // its own below.
  const HairChoice last{19, 9, 5};
  EXPECT_EQ(RoundTrip<HairChoice>(HairStyleRequestPayload(last), ReadHairStyleRequest), last);
  ExpectCutReadsNothing<HairChoice>(HairStyleRequestPayload(last), ReadHairStyleRequest);
  for (const HairChoice& out :
       {HairChoice{20, 0, 0}, HairChoice{0, 10, 0}, HairChoice{0, 0, 6}, HairChoice{-1, 0, 0}}) {
    EXPECT_EQ(HairStyleRequestPayload(out), nullptr);
  }
  // The reader leaves checking to the server: the wire can carry 31, 15 and 7.
  TBitStream p(0, 8, 8);
  // These are the all-ones values of 5, 4 and 3 bits, the widths the reader takes.
  p.WriteBits(31, 5);
  p.WriteBits(15, 4);
  p.WriteBits(7, 3);
  p.PadToByte();
  p.Seek(0);
  EXPECT_EQ(ReadHairStyleRequest(p), (HairChoice{31, 15, 7}));
}

TEST(BarberMessages, TheOwnAppearanceRoundTrips) {
  for (const AppearanceChange& change :
       {AppearanceChange{1, 5, 19, 9, 216}, AppearanceChange{0, -1, -1, -1, -1}}) {
    // A full appearance and one with -1 in its last four fields both come back as sent, so -1 has
    // a form on the wire.
    const auto payload = AppearanceChangePayload(change);
    EXPECT_EQ(RoundTrip<AppearanceChange>(payload, ReadAppearanceChange), change);
    ExpectCutReadsNothing<AppearanceChange>(payload, ReadAppearanceChange);
  }
  // One field each is refused: 7 in the second, 31 in the third, 2 in the first.
  EXPECT_EQ(AppearanceChangePayload({0, 7, 0, 0, -1}), nullptr);
  EXPECT_EQ(AppearanceChangePayload({0, 0, 31, 0, -1}), nullptr);
  EXPECT_EQ(AppearanceChangePayload({2, 0, 0, 0, -1}), nullptr);
}

TEST(BarberMessages, ThePriceAddsWhatChanges) {
  struct Case {
    uint32_t level;
    HairChoice wanted;
    uint64_t price;
  };
  const HairChoice now{3, 4, 2};
  // Against now {3, 4, 2}, each changed part adds its own cost. The first costs level / 5 * 50 +
  // 100 (level 4 gives 100, level 5 gives 150), the second a flat 100, and the third level / 6 *
  // 80 + 150 (level 1 gives 150). The last case comes to about 4.3e10, which fits only the 64-bit
  // price.
  const Case cases[] = {
      {12, {3, 4, 2}, 0},
      {12, {4, 4, 2}, 200},  // 12 / 5 * 50 + 100
      {12, {4, 5, 3}, 610},  // + 100 + 12 / 6 * 80 + 150
      {1, {3, 5, 2}, 100},
      {1, {3, 4, 0}, 150},
      {4, {0, 4, 2}, 100},  // below level 5 the style costs its base
      {5, {0, 4, 2}, 150},
      {4294967295u, {0, 0, 0}, 4294967295ull / 5 * 50 + 100 + 100 + 4294967295ull / 6 * 80 + 150},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BarberPrice(c.level, now, c.wanted), c.price) << c.level;
  }
}

}  // namespace
