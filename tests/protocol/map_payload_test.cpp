/*
 * These tests check map payloads: PackMapPayload turns a MapPayload into LZSSK-packed bytes and
 * UnpackMapPayload turns them back. The helpers unpack a payload into plain bits so its layout can
 * be read directly: two 16-bit sides, then one byte-aligned record per tile holding a 10-bit
 * ground, an object count, 11-bit object codes and flag bits. The tests cover round trips of
 * chosen and random maps, refusal to pack maps outside the format, and empty results for
 * hand-built or damaged payloads. RawPayload and Compress build payloads directly, without
 * PackMapPayload.
 */
#include "protocol/map_payload.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "library/bit_stream.h"
#include "library/lzssk.h"

namespace {

// Plain bits are packed with LZSSK and the packed bytes are returned; this is used for
// hand-written payloads that PackMapPayload would not produce.
std::vector<uint8_t> Compress(TBitStream& plain) {
  TBitStream packed;
  EXPECT_EQ(LZSSK_Pack(1u << 16, 12, 4, 1.0, false, plain, packed), kLZSSKOk);
  return packed.ReadAll();
}

// The unpacked bytes of a payload.
std::vector<uint8_t> UnpackedBytes(const std::vector<uint8_t>& payload) {
  // The payload bytes are loaded into a stream and unpacked, and the result is returned as bytes
  // so a test can read its bits.
  TBitStream packed;
  packed.WriteBlock(payload.data(), payload.size());
  TBitStream plain;
  EXPECT_EQ(LZSSK_Unpack(packed, plain), kLZSSKOk);
  return plain.ReadAll();
}

void Fill(TBitStream& s, const std::vector<uint8_t>& bytes) {
  // The stream is rewound after the write so the bytes can be read from the first bit.
  s.WriteBlock(bytes.data(), bytes.size());
  s.Seek(0);
}

// The 1x1 map has ground 42 and is walkable and not an overlay; it is interactive exactly when a
// sign is given.
MapPayload OneTile(std::vector<uint16_t> objects, std::optional<std::string> sign = {}) {
  MapPayload map;
  map.Width = map.Height = 1;
  map.AddTile(42, objects, true, false, sign.has_value(), sign);
  return map;
}

// Objects are compared as code lists through ObjectsOf, so two maps that store their codes at
// different offsets still count as the same map.
void ExpectSameMap(const MapPayload& a, const MapPayload& b) {
  ASSERT_EQ(a.Width, b.Width);
  ASSERT_EQ(a.Height, b.Height);
  ASSERT_EQ(a.Tiles.size(), b.Tiles.size());
  for (size_t i = 0; i < a.Tiles.size(); ++i) {
    const MapTileRecord &x = a.Tiles[i], &y = b.Tiles[i];
    EXPECT_EQ(x.Ground, y.Ground) << "tile " << i;
    EXPECT_EQ(x.Walkable, y.Walkable) << "tile " << i;
    EXPECT_EQ(x.Overlay, y.Overlay) << "tile " << i;
    EXPECT_EQ(x.Interactive, y.Interactive) << "tile " << i;
    auto ox = a.ObjectsOf(x), oy = b.ObjectsOf(y);
    EXPECT_EQ(std::vector<uint16_t>(ox.begin(), ox.end()),
              std::vector<uint16_t>(oy.begin(), oy.end()))
        << "tile " << i;
  }
  EXPECT_EQ(a.Signs, b.Signs);
}

// The object count field of a one-tile map, read from the unpacked bits.
TEST(MapPayloadTest, ObjectCountFormsOnTheWire) {
  struct Case {
    size_t objects;
    // Each pair is read in order with ReadBits. No objects is a single 0 bit and one object is 1
    // then 0. Two to seventeen objects are 1, 1 and then the count minus 2 in four bits, so 2
    // gives 0 and 17 gives 15.
    std::vector<std::pair<uint32_t, int32_t>> count_field;  // (value, width) in order
  };
  const Case cases[] = {
      {0, {{0, 1}}},
      {1, {{1, 1}, {0, 1}}},
      {2, {{1, 1}, {1, 1}, {0, 4}}},
      {17, {{1, 1}, {1, 1}, {15, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    MapPayload map = OneTile(std::vector<uint16_t>(c.objects, 701));
    std::vector<uint8_t> payload = PackMapPayload(map);
    ASSERT_FALSE(payload.empty());
    TBitStream bits;
    Fill(bits, UnpackedBytes(payload));
    // These are the two 16-bit sides and the 10-bit ground, ahead of the count field.
    EXPECT_EQ(bits.ReadBits(16), 1u);
    EXPECT_EQ(bits.ReadBits(16), 1u);
    EXPECT_EQ(bits.ReadBits(10), 42u);
    for (auto [value, width] : c.count_field) EXPECT_EQ(bits.ReadBits(width), value);
    for (size_t i = 0; i < c.objects; ++i) EXPECT_EQ(bits.ReadBits(11), 701u);

    auto back = UnpackMapPayload(payload);
    ASSERT_TRUE(back.has_value());
    ExpectSameMap(map, *back);
  }
}

TEST(MapPayloadTest, RecordEndingMidByteIsFilledAndNextStartsOnTheNextByte) {
  MapPayload map;
  map.Width = 2;
  map.Height = 1;
  // The first record is 10 ground bits plus 5 flag bits with no objects and no sign, which is 15
  // bits.
  map.AddTile(5, {}, true, false, true);  // 15 bits: one fill bit
  map.AddTile(1023, {}, false, false, false);
  std::vector<uint8_t> plain = UnpackedBytes(PackMapPayload(map));
  // The 8 bytes are 4 bytes of sides, plus 2 for each record once the records are padded to whole
  // bytes.
  ASSERT_EQ(plain.size(), 8u);
  TBitStream bits;
  Fill(bits, plain);
  // Seek(4) skips the two 16-bit sides, which shows that the position here counts bytes.
  bits.Seek(4);
  EXPECT_EQ(bits.ReadBits(10), 5u);
  EXPECT_EQ(bits.ReadBits(5), 0b01010u);  // no objects, walkable, not overlay, interactive, no sign
  // The fill bit comes out as 1, not 0.
  EXPECT_EQ(bits.ReadBits(1), 1u);        // the fill bit
  EXPECT_EQ(bits.ReadBits(10), 1023u);    // the second record at byte 6
}

TEST(MapPayloadTest, ObjectCodesAndSignsRoundTrip) {
  MapPayload map;
  map.Width = 3;
  map.Height = 2;
  // Codes 0 and 2047 are the two ends of the 11-bit range.
  map.AddTile(0, std::vector<uint16_t>{0, 1, 699, 700, 1847, 2047}, false, false, false);
  map.AddTile(1, {}, true, true, true, "Welcome to the village");
  // Four objects end the count and codes on a byte boundary, so the sign starts aligned.
  map.AddTile(2, std::vector<uint16_t>{3, 4, 5, 6}, false, false, true, std::string(255, '\xE9'));
  map.AddTile(3, {}, false, false, true, "");
  // Ground 1023 and seventeen objects are each the largest the format allows.
  map.AddTile(1023, std::vector<uint16_t>(17, 699), true, true, false);
  map.AddTile(7, std::vector<uint16_t>{700}, true, false, false);
  auto back = UnpackMapPayload(PackMapPayload(map));
  ASSERT_TRUE(back.has_value());
  ExpectSameMap(map, *back);
  // At(1, 1) on a map 3 wide is tile 1 * 3 + 1 = 4, the fifth one added, whose ground is 1023.
  EXPECT_EQ(back->At(1, 1).Ground, 1023);
  EXPECT_EQ(back->ObjectsOf(back->At(1, 1)).size(), 17u);
}

TEST(MapPayloadTest, LargeRandomMapRoundTrips) {
  // A fixed seed makes the 97 x 61 = 5917 tiles the same on every run. About a quarter of the
  // tiles get 0 to 17 objects, and about one in fifty gets a sign of up to 255 characters.
  std::mt19937 rng(7);
  MapPayload map;
  map.Width = 97;
  map.Height = 61;
  for (int i = 0; i < map.Width * map.Height; ++i) {
    std::vector<uint16_t> objects(rng() % 4 == 0 ? rng() % 18 : 0);
    for (uint16_t& code : objects) code = static_cast<uint16_t>(rng() % 2048);
    std::optional<std::string> sign;
    if (rng() % 50 == 0) sign = std::string(rng() % 256, static_cast<char>('a' + rng() % 26));
    map.AddTile(static_cast<uint16_t>(rng() % 1024), objects, rng() % 2, rng() % 2, rng() % 2,
                sign);
  }
  auto back = UnpackMapPayload(PackMapPayload(map));
  ASSERT_TRUE(back.has_value());
  ExpectSameMap(map, *back);
}

TEST(MapPayloadTest, PackRefusesMapsOutsideTheFormat) {
  // Each case starts from a valid one-tile map with one object and changes a single thing, so the
  // refusal can only come from that change.
  auto with = [](auto change) {
    MapPayload map = OneTile({700});
    change(map);
    return map;
  };
  struct Case {
    const char* name;
    MapPayload map;
  };
  // Each map below breaks one rule. Width 0 and 4096 are out of range, and height 2 asks for two
  // tiles when there is one. Ground 1024 and code 2048 do not fit their fields, and more than 17
  // objects is too many. FirstObject 1 points past the single code, a sign of 256 characters is
  // too long, and a sign keyed to tile 1 has no tile.
  const Case cases[] = {
      {"zero width", with([](MapPayload& m) { m.Width = 0; })},
      {"width 4096", with([](MapPayload& m) { m.Width = 4096; })},
      {"fewer tiles than the sides", with([](MapPayload& m) { m.Height = 2; })},
      {"ground past 10 bits", with([](MapPayload& m) { m.Tiles[0].Ground = 1024; })},
      {"code past 11 bits", with([](MapPayload& m) { m.ObjectCodes[0] = 2048; })},
      {"18 objects", with([](MapPayload& m) { m = OneTile(std::vector<uint16_t>(18, 1)); })},
      {"300 objects", with([](MapPayload& m) { m = OneTile(std::vector<uint16_t>(300, 1)); })},
      {"objects past the codes", with([](MapPayload& m) { m.Tiles[0].FirstObject = 1; })},
      {"sign of 256", with([](MapPayload& m) { m = OneTile({}, std::string(256, 'x')); })},
      {"sign on no tile", with([](MapPayload& m) { m.Signs[1] = "x"; })},
  };
  for (const Case& c : cases) EXPECT_TRUE(PackMapPayload(c.map).empty()) << c.name;
}

// Unpacked bits written by hand, for payloads no packer of ours makes.
std::vector<uint8_t> RawPayload(uint32_t width, uint32_t height, size_t records,
                                uint32_t objects_per_record = 0) {
  // Every record has ground 1 and four zero bits. When objects_per_record is nonzero, the record
  // adds the two count bits and the count minus 2 in four bits, which is the form for 2 to 17
  // objects, followed by the codes of 700.
  TBitStream plain;
  plain.WriteBits(width, 16);
  plain.WriteBits(height, 16);
  for (size_t i = 0; i < records; ++i) {
    plain.WriteBits(1, 10);
    plain.WriteBool(objects_per_record > 0);
    if (objects_per_record > 0) {
      plain.WriteBool(true);
      plain.WriteBits(objects_per_record - 2, 4);
      for (uint32_t j = 0; j < objects_per_record; ++j) plain.WriteBits(700, 11);
    }
    plain.WriteBits(0, 4);
    plain.PadToByte();
  }
  return Compress(plain);
}

TEST(MapPayloadTest, MalformedPayloadsGiveNothing) {
  // Both controls must unpack, so each failure below comes from the one thing its case changes.
  std::vector<uint8_t> good = PackMapPayload(OneTile({700, 12}, "sign"));
  ASSERT_TRUE(UnpackMapPayload(good).has_value());
  ASSERT_TRUE(UnpackMapPayload(RawPayload(3, 2, 6)).has_value());

  std::vector<uint8_t> random(300);
  std::mt19937 rng(3);
  for (uint8_t& b : random) b = static_cast<uint8_t>(rng());
  std::vector<uint8_t> random_with_magic = random;
  // The first two bytes are set to 'K' and 'C'; everything after them stays random.
  random_with_magic[0] = 'K';
  random_with_magic[1] = 'C';

  // One stream holds both sides but no records, and the other holds only the width.
  TBitStream sides_only;
  sides_only.WriteBits(1, 16);
  sides_only.WriteBits(1, 16);
  TBitStream width_only;
  width_only.WriteBits(1, 16);

  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
  };
  // Every case here must unpack to nothing. Width 4096 fails even with 4096 records present, so
  // the side limit is checked on its own. Sides of 4095 x 4095 announce 16769025 tiles but carry
  // only 3 records, and 3 x 2 with 5 records is one record short.
  const Case cases[] = {
      {"empty", {}},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3)},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"zero width", RawPayload(0, 2, 2)},
      {"zero height", RawPayload(2, 0, 2)},
      {"width 4096", RawPayload(4096, 1, 4096)},
      {"height 65535", RawPayload(1, 65535, 4)},
      {"sides larger than the data", RawPayload(4095, 4095, 3)},
      {"one record short", RawPayload(3, 2, 5)},
      // Enough bytes for 36 bare records, but the objects use them up after eight.
      {"records longer than the data", RawPayload(6, 6, 8, 17)},
      {"sides only", Compress(sides_only)},
      {"width only", Compress(width_only)},
      {"random bytes", random},
      {"random bytes after the magic", random_with_magic},
  };
  for (const Case& c : cases) EXPECT_FALSE(UnpackMapPayload(c.payload).has_value()) << c.name;
}

}  // namespace
