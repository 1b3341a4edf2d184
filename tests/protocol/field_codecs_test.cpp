/*
 * Tests the bit-level field codecs on TBitStream. It covers case-free names packed as a four-bit
 * length and five-bit letters, two- or three-letter tags, and Huffman text through a shared tree.
 * It also covers widths that depend on session state, the equipment lists with their position
 * widths, and the character look built on them. Most cases write, pad to a byte, seek to zero and
 * read back. Fields reads raw values to check the exact layout.
 */
#include "protocol/field_codecs.h"

#include <gtest/gtest.h>

#include "protocol/equipment_lists.h"
#include "protocol/look_codec.h"

namespace {

// The bits a writer produced, as values of the given widths.
std::vector<uint32_t> Fields(TBitStream& s, std::initializer_list<int> widths) {
  // Padding completes the last byte and seeking rewinds, so reading starts at the first written
  // bit.
  s.PadToByte();
  s.Seek(0);
  std::vector<uint32_t> out;
  for (int w : widths) out.push_back(s.ReadBits(w));
  return out;
}

TEST(NameCodecTest, CaseIsNotSentAndComesBackAsAName) {
  struct Case {
    const char* sent;
    const char* read;
  } cases[] = {
      {"O-Neil Smith", "O-neil smith"},
      {"mary ann", "Mary ann"},
      {"", ""},
      {"ABCDEFGHIJKLMNO", "Abcdefghijklmno"},
  };
  for (const auto& c : cases) {
    TBitStream s;
    ASSERT_TRUE(WriteName(s, c.sent)) << c.sent;
    s.PadToByte();
    s.Seek(0);
    EXPECT_EQ(ReadName(s), c.read);
  }
  TBitStream s;
  WriteName(s, "O-Neil Smith");
  // The length 12 comes first, then letters numbered from A as 0, so 'O' is 14 and 'N' is 13.
  EXPECT_EQ(Fields(s, {4, 5, 5, 5}), (std::vector<uint32_t>{12, 14, 27, 13}));
}

TEST(NameCodecTest, UnencodableNamesAreRefusedAndOddValuesDropped) {
  // Sixteen letters overflow the four-bit length; digits, underscores and bytes from 128 have no
  // letter code.
  for (const char* name : {"ABCDEFGHIJKLMNOP", "R2D2", "Ann_", "J\xe9r\xf4me"}) {
    TBitStream s;
    EXPECT_FALSE(WriteName(s, name)) << name;
    // A refused name writes nothing at all.
    EXPECT_EQ(s.Length(), 0);
  }
  TBitStream s;
  s.WriteBits(4, 4);
  // With a length of 4, the values 28 and 31 are not letters and are skipped, leaving "Ab".
  for (uint32_t v : {28u, 0u, 31u, 1u}) s.WriteBits(v, 5);
  s.PadToByte();
  s.Seek(0);
  EXPECT_EQ(ReadName(s), "Ab");
  // An empty payload reads as an empty name.
  TBitStream empty;
  // An empty stream gives an empty name rather than failing.
  EXPECT_EQ(ReadName(empty), "");
}

TEST(TagCodecTest, TwoAndThreeLetters) {
  TBitStream ab;
  ASSERT_TRUE(WriteTag(ab, "AB"));
  // A leading bit marks a three-letter tag, followed by five-bit letters with A as 0.
  EXPECT_EQ(Fields(ab, {1, 5, 5}), (std::vector<uint32_t>{0, 0, 1}));
  TBitStream xyz;
  ASSERT_TRUE(WriteTag(xyz, "XYZ"));
  EXPECT_EQ(Fields(xyz, {1, 5, 5, 5}), (std::vector<uint32_t>{1, 23, 24, 25}));
  xyz.Seek(0);
  EXPECT_EQ(ReadTag(xyz), "XYZ");
  for (const char* tag : {"A", "ABCD", "Ab", "A1"}) {
    TBitStream s;
    EXPECT_FALSE(WriteTag(s, tag)) << tag;
  }
}

TEST(HuffCodecTest, TextsRoundTripThroughTheSharedTree) {
  const std::string texts[] = {"", "Hello there!", std::string("\x01\xff\x80 caf\xe9", 9)};
  for (const auto& text : texts) {
    TBitStream s;
    WriteHuff(s, text);
    s.PadToByte();
    s.Seek(0);
    EXPECT_EQ(ReadHuff(s), text);
    EXPECT_EQ(s.Tree, nullptr);  // the stream's own tree is put back
  }
  TBitStream s;
  WriteHuff(s, std::string(300, 'e'));
  s.PadToByte();
  s.Seek(0);
  // The count is eight bits wide, so a 300-character text comes back as 255 characters.
  EXPECT_EQ(ReadHuff(s).size(), 255u);
}

TEST(HuffCodecTest, ATruncatedTextReadsZerosWithoutFailing) {
  TBitStream s;
  s.WriteBits(200, 8);  // a count, and no characters
  s.Seek(0);
  const std::string text = ReadHuff(s);
  EXPECT_EQ(text.size(), 200u);  // each character is the one the all-zeros code names
  // Reading past the end does not fail but leaves the stream exhausted.
  EXPECT_TRUE(s.Exhausted());
}

TEST(FieldWidthsTest, StateDependentWidths) {
  ProtocolWidths w;
  // With no objects and no map, each width is one bit.
  EXPECT_EQ(w.OID(), 1);
  EXPECT_EQ(w.OID1(), 1);
  w.ObjectCount = 7;
  w.MapWidth = 100;
  w.MapHeight = 1;
  // Seven objects need 3 bits and OID1 one more. A map 100 wide needs 7 bits for X, and a height
  // of 1 needs one bit for Y.
  EXPECT_EQ(w.OID(), 3);
  EXPECT_EQ(w.OID1(), 4);
  EXPECT_EQ(w.X(), 7);
  EXPECT_EQ(w.Y(), 1);
  TBitStream s;
  s.WriteBits(0x1F, 5);
  s.PadToByte();
  s.Seek(0);
  uint32_t id = 99;
  // While the NPC width is unknown, the read fails without consuming any bits or touching id.
  EXPECT_FALSE(ReadNpcId(s, w, id));  // the width is not known yet
  EXPECT_EQ(s.Position(), 0);
  w.CurrentNPCIDBits = 5;
  EXPECT_TRUE(ReadNpcId(s, w, id));
  EXPECT_EQ(id, 0x1Fu);
}

TEST(EquipmentListsTest, LengthsWidthsAndLookups) {
  // Each width is the bits needed for the list's last position: 80 entries end at 79, which needs
  // 7 bits, and 4 entries end at 3, which needs 2.
  const int lengths[] = {80, 23, 56, 60, 53, 3, 4, 3, 22, 56, 5, 4, 2};
  const int widths[] = {7, 5, 6, 6, 6, 2, 2, 2, 5, 6, 3, 2, 1};
  for (int r = 0; r < kEquipmentListCount; ++r) {
    EXPECT_EQ(EquipmentList(r).size(), static_cast<size_t>(lengths[r])) << r;
    EXPECT_EQ(EquipmentPositionBits(r), widths[r]) << r;
    // Position 0 of every list means no item.
    EXPECT_EQ(EquipmentList(r)[0], kNoItemType);
    for (size_t i = 1; i < EquipmentList(r).size(); ++i) {
      const int32_t item = EquipmentList(r)[i];
      EXPECT_EQ(EquipmentClassOf(item), r);
      EXPECT_EQ(EquipmentPositionOf(item), i);
    }
  }
  EXPECT_EQ(EquipmentItemAt(0, 79), 598);
  // A position past a list's end, or a list number past the last, gives no item.
  EXPECT_EQ(EquipmentItemAt(0, 80), kNoItemType);  // past the end: none
  EXPECT_EQ(EquipmentItemAt(12, 127), kNoItemType);
  EXPECT_EQ(EquipmentItemAt(13, 0), kNoItemType);
  // Codes found in no list, including negative and large ones, are not wearable.
  EXPECT_EQ(EquipmentClassOf(1), kNotWearable);
  EXPECT_EQ(EquipmentClassOf(-1), kNotWearable);
  EXPECT_EQ(EquipmentClassOf(5000), kNotWearable);
}

TEST(LookCodecTest, RoundTripAndTheGenderedFirstList) {
  for (uint8_t gender : {0, 1}) {
    CharacterLook look;
    look.Gender = gender;
    look.Skin = 2;
    // An absent hair style, -1, must survive the round trip.
    look.HairStyle = -1;
    look.HairColour = 14;
    // The first worn item differs by gender, because the first list depends on it.
    look.WornItems = {gender ? 4 : 5, 61, 33, 31, 207};
    TBitStream s;
    WriteLook(s, look);
    s.PadToByte();
    s.Seek(0);
    const CharacterLook back = ReadLook(s);
    EXPECT_EQ(back.Gender, gender);
    EXPECT_EQ(back.Skin, 2);
    EXPECT_EQ(back.HairStyle, -1);
    EXPECT_EQ(back.HairColour, 14);
    EXPECT_EQ(back.WornItems, look.WornItems);
  }
  // A position past its list reads as no item.
  TBitStream s;
  // Zeros fill the leading gender and appearance fields, then one six-bit position follows for
  // each of two lists.
  s.WriteBits(0, 1 + 3 + 5 + 4);
  s.WriteBits(59, 6);  // list 3 has 60 entries: the last one
  s.WriteBits(63, 6);  // list 9 has 56: past the end
  s.PadToByte();
  s.Seek(0);
  const CharacterLook look = ReadLook(s);
  EXPECT_EQ(look.WornItems[0], 596);
  EXPECT_EQ(look.WornItems[1], kNoItemType);
  // A zero skin field reads back as -1.
  EXPECT_EQ(look.Skin, -1);
}

}  // namespace
