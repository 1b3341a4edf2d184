/*
 * These tests check the item messages' payload writers and readers. Requests and replies must
 * round-trip at the largest values their fields hold, and writers must return nullptr when a value
 * does not fit. The pick-up refusal's owner field follows ProtocolWidths, character information
 * carries texts and fifteen slots whose armour list depends on gender, and any payload cut short
 * by whole bytes must read as nothing.
 */
#include "protocol/item_messages.h"

#include <gtest/gtest.h>

#include <functional>

#include "protocol/messages.h"

namespace {

// These item type codes appear on the character slots below; the tunics are chosen to test the
// gender-dependent armour list.
constexpr uint16_t kCopperRing = 76, kSilverRing = 77, kClothTunic = 5, kLinenTunic = 60;
constexpr uint16_t kWoodenSword = 31;

// Only ObjectCount is set; the pick-up refusal sizes its owner field from it.
ProtocolWidths Widths(uint32_t objects) {
  ProtocolWidths w;
  w.ObjectCount = objects;
  return w;
}

// A nullptr payload, which is what a refused write gives, becomes nullopt, so a test can pass a
// writer's result straight in. The stream is rewound because writing leaves the position at the
// end.
template <typename T>
std::optional<T> RoundTrip(std::unique_ptr<TBitStream> payload,
                           const std::function<std::optional<T>(TBitStream&)>& read) {
  if (!payload) return std::nullopt;
  payload->Seek(0);
  return read(*payload);
}

TEST(ItemMessages, RequestsRoundTripAtTheirFieldLimitsAndRefuseWhatDoesNotFit) {
  // Map and X at 1023 and Amount at 0xFFFFFF are the largest values shown to round-trip; 1024 and
  // 0x1000000 are refused.
  const DropRequest drop{1023, 1023, 0, 714, 0xFFFFFF};
  auto back = RoundTrip<DropRequest>(DropRequestPayload(drop), ReadDropRequest);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Map, 1023);
  EXPECT_EQ(back->X, 1023);
  EXPECT_EQ(back->Y, 0);
  EXPECT_EQ(back->Type, 714);
  EXPECT_EQ(back->Amount, 0xFFFFFFu);
  EXPECT_EQ(DropRequestPayload({1024, 0, 0, 1, 1}), nullptr);
  EXPECT_EQ(DropRequestPayload({0, 0, 0, 1, 0x1000000}), nullptr);

  auto move = RoundTrip<MoveItemRequest>(MoveItemRequestPayload({714, 56}), ReadMoveItemRequest);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->Type, 714);
  EXPECT_EQ(move->Place, 56);
  // Place 56 round-trips, but 64 is not written.
  EXPECT_EQ(MoveItemRequestPayload({1, 64}), nullptr);

  auto junk = RoundTrip<ItemAmount>(JunkRequestPayload({3, 7}), ReadJunkRequest);
  ASSERT_TRUE(junk);
  EXPECT_EQ(junk->Type, 3);
  EXPECT_EQ(junk->Amount, 7u);
}

TEST(ItemMessages, RepliesRoundTrip) {
  // Type 1023 and amount 0xFFFFFF are both at their largest.
  auto amount = RoundTrip<ItemAmount>(ItemAmountPayload({1023, 0xFFFFFF}), ReadItemAmount);
  ASSERT_TRUE(amount);
  EXPECT_EQ(amount->Type, 1023);
  EXPECT_EQ(amount->Amount, 0xFFFFFFu);

  auto drop_refusal = RoundTrip<uint8_t>(DropRefusalPayload(255), ReadDropRefusal);
  ASSERT_TRUE(drop_refusal);
  EXPECT_EQ(*drop_refusal, 255);

  auto equipped =
      RoundTrip<EquipmentChange>(EquippedPayload({kWoodenSword, 15, true}), ReadEquipped);
  ASSERT_TRUE(equipped);
  EXPECT_EQ(equipped->Type, kWoodenSword);
  EXPECT_EQ(equipped->Slot, 15);  // read as sent; the client checks the slot
  // The writer refuses slot 16 even though the reader does not check slots.
  EXPECT_EQ(EquippedPayload({1, 16, false}), nullptr);
  // The BackToInventory flag is tried both ways to show that it is carried separately from the
  // slot.
  for (bool back_flag : {false, true}) {
    auto unequipped =
        RoundTrip<EquipmentChange>(UnequippedPayload({kWoodenSword, 8, back_flag}), ReadUnequipped);
    ASSERT_TRUE(unequipped);
    EXPECT_EQ(unequipped->Slot, 8);
    EXPECT_EQ(unequipped->BackToInventory, back_flag);
  }
  EXPECT_EQ(RoundTrip<uint8_t>(EquipmentRefusalPayload(4), ReadEquipmentRefusal), 4);

  // The amounts lie on both sides of 6/7 and of 4101/4102, up to 0x7FFFFFFF; 0x80000000 is
  // refused.
  for (uint32_t n : {0u, 6u, 7u, 4101u, 4102u, 0x7FFFFFFFu}) {
    auto notice =
        RoundTrip<DropNotice>(DropNoticePayload({9, n, true, false, true}), ReadDropNotice);
    ASSERT_TRUE(notice) << n;
    EXPECT_EQ(notice->Amount, n);
    EXPECT_TRUE(notice->ByNpc);
    EXPECT_FALSE(notice->Sound);
    EXPECT_TRUE(notice->OwnDrop);
  }
  EXPECT_EQ(DropNoticePayload({9, 0x80000000u, false, false, false}), nullptr);
}

// The owner of a protected item follows only code 1, in the width of the awareness list.
TEST(ItemMessages, APickUpRefusalCarriesTheOwnerOnlyWhenTheItemIsProtected) {
  // With two bits, owner 3 fits and owner 4 does not, so the writer returns nullptr for it.
  const ProtocolWidths w = Widths(2);  // OID1 of 2 bits
  auto owned = PickUpRefusalPayload({kPickUpProtected, 3}, w);
  ASSERT_NE(owned, nullptr);
  owned->Seek(0);
  auto back = ReadPickUpRefusal(*owned, w);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Owner1, 3u);
  EXPECT_EQ(PickUpRefusalPayload({kPickUpProtected, 4}, w), nullptr);

  // Code 2 is not the protected code, so the owner 6 is not written: the payload is one byte long
  // and Owner1 reads back as 0.
  auto full = PickUpRefusalPayload({2, 6}, w);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->Length(), 1);
  full->Seek(0);
  back = ReadPickUpRefusal(*full, w);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Code, 2);
  EXPECT_EQ(back->Owner1, 0u);
}

// The armour's list follows the gender; an item no list of its slot holds is sent as empty.
TEST(ItemMessages, CharacterInformationCarriesTextsAndTheFifteenSlots) {
  // The same info is sent once per gender, with slot 13 holding an armour that is in that gender's
  // list.
  for (uint8_t gender : {0, 1}) {
    CharacterInfo info;
    info.Name = "Mira";
    info.Gender = gender;
    // The seven texts include an empty one and a 31-character one.
    info.Texts = {"Adventurer", "Level 3", "", "a", "b", "c", std::string(31, 'x')};
    info.Slots.fill(52);
    info.Slots[13] = gender == 1 ? 4 : kClothTunic;  // list 2 holds 4, list 3 holds 5
    info.Slots[0] = kCopperRing;
    info.Slots[1] = kSilverRing;
    info.Slots[8] = kWoodenSword;
    info.Slots[9] = kWoodenSword;  // not a shield
    auto back = RoundTrip<CharacterInfo>(CharacterInfoPayload(info), ReadCharacterInfo);
    ASSERT_TRUE(back) << int{gender};
    EXPECT_EQ(back->Name, "Mira");
    EXPECT_EQ(back->Gender, gender);
    EXPECT_EQ(back->Texts, info.Texts);
    // Every slot is expected back unchanged except slot 9, where the sword is not a shield and so
    // comes back as 52, the value that fills the empty slots.
    std::array<int32_t, kCharacterInfoSlots> expected = info.Slots;
    expected[9] = 52;
    EXPECT_EQ(back->Slots, expected);
  }
  CharacterInfo male;
  male.Name = "Oren";
  male.Gender = 0;
  male.Slots.fill(52);
  // A male character in a linen tunic keeps the tunic in slot 13 after the round trip.
  male.Slots[13] = kLinenTunic;
  auto back = RoundTrip<CharacterInfo>(CharacterInfoPayload(male), ReadCharacterInfo);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Slots[13], kLinenTunic);

  CharacterInfo too_long = male;
  too_long.Texts[2] = std::string(16, 'x');  // the third text has 4 length bits
  EXPECT_EQ(CharacterInfoPayload(too_long), nullptr);
}

// A payload cut anywhere short reads as nothing, never as a half-filled value.
TEST(ItemMessages, CutPayloadsReadAsNothing) {
  // Slots are filled with 52 so that the character info payload has no slot item to refuse.
  CharacterInfo info;
  info.Name = "Mira";
  info.Slots.fill(52);
  const ProtocolWidths w = Widths(5);
  struct Case {
    const char* name;
    std::unique_ptr<TBitStream> payload;
    std::function<bool(TBitStream&)> reads;
  };
  Case cases[] = {
      {"drop", DropRequestPayload({1, 2, 3, 4, 5}),
       [](TBitStream& p) { return ReadDropRequest(p).has_value(); }},
      {"amount", ItemAmountPayload({1, 2}),
       [](TBitStream& p) { return ReadItemAmount(p).has_value(); }},
      {"pick-up refusal", PickUpRefusalPayload({kPickUpProtected, 1}, w),
       [&w](TBitStream& p) { return ReadPickUpRefusal(p, w).has_value(); }},
      {"unequipped", UnequippedPayload({1, 2, true}),
       [](TBitStream& p) { return ReadUnequipped(p).has_value(); }},
      {"notice", DropNoticePayload({1, 5000, true, true, true}),
       [](TBitStream& p) { return ReadDropNotice(p).has_value(); }},
      {"character info", CharacterInfoPayload(info),
       [](TBitStream& p) { return ReadCharacterInfo(p).has_value(); }},
  };
  for (Case& c : cases) {
    ASSERT_NE(c.payload, nullptr) << c.name;
    const int64_t length = c.payload->Length();
    // Every whole-byte prefix from 0 up to length - 1 bytes is copied into a fresh stream and must
    // fail to read; the full length is not tried here.
    for (int64_t cut = 0; cut < length; ++cut) {
      TBitStream shorter(0, 64, 64);
      c.payload->Seek(0);
      // Bytes are copied one at a time through ReadBits(8), so the prefix matches the original
      // exactly.
      for (int64_t i = 0; i < cut; ++i) shorter.WriteBits(c.payload->ReadBits(8), 8);
      shorter.Seek(0);
      EXPECT_FALSE(c.reads(shorter)) << c.name << " cut at " << cut;
    }
  }
}

}  // namespace
