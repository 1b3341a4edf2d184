/*
 * Checks ZO_MapCache, which keeps map payloads in order with a CRC32 of each. A stored copy
 * matches only on id, checksum and length together. SaveBytes writes a 2-byte count and then, for
 * each map, a 2-byte id, a 3-byte length and the data, all little-endian. It then adds to each
 * byte a keystream from RN_Gen seeded by file length times kMapCacheSeedMultiplier. LoadBytes and
 * LoadFile reverse this and leave an empty cache with one warning on any bad file. DecodeMap drops
 * a payload that does not unpack.
 */
#include "world/map_cache.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "library/crc32.h"
#include "library/log.h"
#include "library/rn_gen.h"
#include "library/wire_constants.h"
#include "tests/temp_folder.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes) {
  return bytes;
}

// The same seed always gives the same bytes, so a failure can be repeated.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

// A 2 by 1 map with the given ground on both tiles; the second tile carries the sign "Inn".
std::vector<uint8_t> PackedMap(uint16_t ground) {
  MapPayload map;
  map.Width = 2;
  map.Height = 1;
  map.AddTile(ground, std::vector<uint16_t>{700 + 331}, false, false, true);
  map.AddTile(ground, {}, true, false, false, "Inn");
  return PackMapPayload(map);
}

// The file unscrambled by hand, as the layout says.
std::vector<uint8_t> Unscrambled(std::vector<uint8_t> file) {
  RN_Gen keys;
  keys.Seed(static_cast<uint32_t>(file.size()) * kMapCacheSeedMultiplier);
  for (uint8_t& b : file) b = static_cast<uint8_t>(b - keys.Next(256));
  return file;
}

// Map ids in cache order, which the tests use to check where entries sit.
std::vector<uint16_t> Ids(const ZO_MapCache& cache) {
  std::vector<uint16_t> ids;
  for (const ZO_CacheMap& m : cache.Maps) ids.push_back(m.MapID);
  return ids;
}

TEST(MapCacheTest, ACopyMatchesOnlyWithBothChecksumAndLength) {
  ZO_MapCache cache;
  const std::vector<uint8_t> data = RandomBytes(300, 1);
  const uint32_t crc = cache.StorePayload(12, data);
  EXPECT_EQ(crc, CRC32(0, data.data(), data.size()));
  ASSERT_NE(cache.Find(12), nullptr);
  EXPECT_EQ(cache.Find(12)->Length(), 300u);
  EXPECT_EQ(cache.Find(12)->CRC, crc);

  EXPECT_TRUE(cache.Matches(12, crc, 300));
  // The same checksum with another length counts as stale.
  EXPECT_FALSE(cache.Matches(12, crc, 301));  // stale: same checksum, other length
  EXPECT_FALSE(cache.Matches(12, crc ^ 1, 300));
  EXPECT_FALSE(cache.Matches(13, crc, 300));
  EXPECT_EQ(cache.Find(13), nullptr);
}

TEST(MapCacheTest, ReplacingAMapKeepsItsPlaceAndTheCount) {
  ZO_MapCache cache;
  for (uint16_t id : {5, 7, 9}) cache.StorePayload(id, RandomBytes(20, id));
  // Storing an id that is already held replaces its data in place, so the order stays 5, 7, 9.
  const uint32_t crc = cache.StorePayload(7, Bytes({1, 2, 3}));
  EXPECT_EQ(Ids(cache), (std::vector<uint16_t>{5, 7, 9}));
  EXPECT_TRUE(cache.Matches(7, crc, 3));

  ZO_MapCache loaded;
  ASSERT_TRUE(loaded.LoadBytes(cache.SaveBytes()));
  EXPECT_EQ(Ids(loaded), (std::vector<uint16_t>{5, 7, 9}));
  EXPECT_EQ(loaded.Find(7)->Data, Bytes({1, 2, 3}));
  EXPECT_TRUE(loaded.Matches(7, crc, 3));

  EXPECT_TRUE(cache.Remove(5));
  EXPECT_FALSE(cache.Remove(5));
  EXPECT_EQ(Ids(cache), (std::vector<uint16_t>{7, 9}));
}

TEST(MapCacheTest, TheFileIsTheLayoutUnderALengthKeyedKeystream) {
  ZO_MapCache cache;
  // 0x0203 is written low byte first as 03 02, and each length takes 3 bytes, so the empty map
  // 1023 adds five bytes of header only.
  cache.StorePayload(0x0203, Bytes({0xAA, 0xBB}));
  cache.StorePayload(1023, {});
  const std::vector<uint8_t> file = cache.SaveBytes();
  EXPECT_EQ(Unscrambled(file), Bytes({2, 0,                             // count
                                      0x03, 0x02, 2, 0, 0, 0xAA, 0xBB,  // map 0x203, 2 bytes
                                      0xFF, 0x03, 0, 0, 0}));           // map 1023, empty
  EXPECT_NE(file, Unscrambled(file));

  // The same payload at the same place in two files of different lengths is scrambled apart.
  ZO_MapCache one, two;
  const std::vector<uint8_t> payload = RandomBytes(64, 2);
  one.StorePayload(1, payload);
  two.StorePayload(1, payload);
  two.StorePayload(2, Bytes({9}));
  const std::vector<uint8_t> a = one.SaveBytes(), b = two.SaveBytes();
  // The second file adds a 2-byte id, a 3-byte length and 1 data byte, which is 6 bytes.
  ASSERT_EQ(a.size() + 6, b.size());
  const std::vector<uint8_t> plain_a = Unscrambled(a);
  // Map 1's data starts after the 2-byte count, 2-byte id and 3-byte length, at byte 7.
  EXPECT_EQ(std::vector<uint8_t>(plain_a.begin() + 7, plain_a.end()), payload);
  // The same 64 payload bytes at the same offset differ because each file's keystream is seeded
  // from its own length.
  EXPECT_NE(std::vector<uint8_t>(a.begin() + 7, a.end()),
            std::vector<uint8_t>(b.begin() + 7, b.begin() + 71));
}

TEST(MapCacheTest, AFileThatDoesNotLoadIsAnEmptyCacheLoggedOnce) {
  ZO_MapCache good;
  good.StorePayload(3, RandomBytes(40, 3));
  good.StorePayload(4, RandomBytes(10, 4));
  const std::vector<uint8_t> file = good.SaveBytes();

  // Hand-made plain content, scrambled as a file.
  auto scrambled = [](std::vector<uint8_t> plain) {
    RN_Gen keys;
    keys.Seed(static_cast<uint32_t>(plain.size()) * kMapCacheSeedMultiplier);
    for (uint8_t& b : plain) b = static_cast<uint8_t>(b + keys.Next(256));
    return plain;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {7}},
      {"truncated", std::vector<uint8_t>(file.begin(), file.end() - 1)},
      {"one byte longer",
       [&] {
         auto f = file;
         f.push_back(0);
         return f;
       }()},
      {"random", RandomBytes(2000, 9)},
      {"count past the entries", scrambled(Bytes({3, 0, 1, 0, 1, 0, 0, 0xEE}))},
      {"length past the file", scrambled(Bytes({1, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xEE}))},
      {"a map twice", scrambled(Bytes({2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}))},
      {"unscrambled", Unscrambled(file)},
  };
  std::vector<std::string> warnings;
  // Collects every warning or worse for the count checked below; the sink it replaces is put back
  // at the end.
  LogSink previous = SetLogSink([&](LogLevel level, std::string_view, std::string_view text) {
    if (level >= LogLevel::kWarning) warnings.emplace_back(text);
  });
  TempFolder folder;
  const std::string path = folder.path + "/mapcache.dat";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("mapcache.dat", std::string(c.file.begin(), c.file.end()));
    ZO_MapCache cache;
    // A map stored before a failed load must not survive it.
    cache.StorePayload(99, Bytes({1}));  // loading replaces what was there
    warnings.clear();
    EXPECT_FALSE(cache.LoadFile(path));
    EXPECT_TRUE(cache.Maps.empty());
    // Each bad file logs exactly one warning.
    EXPECT_EQ(warnings.size(), 1u);
  }
  // A plain empty cache is a valid file.
  ZO_MapCache cache;
  // A count of 0 and nothing else, scrambled, loads as a valid empty cache.
  EXPECT_TRUE(cache.LoadBytes(scrambled(Bytes({0, 0}))));
  SetLogSink(std::move(previous));
}

TEST(MapCacheTest, SaveAndLoadRoundTripThroughTheFile) {
  TempFolder folder;
  const std::string path = folder.path + "/mapcache.dat";
  ZO_MapCache missing;
  EXPECT_FALSE(missing.LoadFile(path));
  EXPECT_TRUE(missing.Maps.empty());

  // A damaged file is replaced whole by the next save.
  folder.Write("mapcache.dat", "not a map cache");
  ZO_MapCache cache;
  EXPECT_FALSE(cache.LoadFile(path));
  cache.StorePayload(1, PackedMap(1));
  // 100000 bytes fits in the 3-byte length field.
  cache.StorePayload(700, RandomBytes(100000, 5));
  cache.StorePayload(2, {});
  ASSERT_TRUE(cache.SaveFile(path));
  // After saving, no mapcache.dat.tmp is left in the folder.
  EXPECT_FALSE(folder.Exists("mapcache.dat.tmp"));

  ZO_MapCache loaded;
  ASSERT_TRUE(loaded.LoadFile(path));
  ASSERT_EQ(Ids(loaded), Ids(cache));
  for (size_t i = 0; i < cache.Maps.size(); ++i) {
    EXPECT_EQ(loaded.Maps[i].Data, cache.Maps[i].Data);
    EXPECT_EQ(loaded.Maps[i].CRC, cache.Maps[i].CRC);
  }
  // Saving into a folder that does not exist returns false.
  EXPECT_FALSE(cache.SaveFile(folder.path + "/no such folder/mapcache.dat"));
}

TEST(MapCacheTest, AMapThatDoesNotUnpackIsDroppedToBeAskedForAgain) {
  ZO_MapCache cache;
  cache.StorePayload(1, PackedMap(17));
  std::vector<uint8_t> broken = PackedMap(17);
  broken.resize(broken.size() / 2);
  cache.StorePayload(2, broken);
  cache.StorePayload(3, PackedMap(18));

  std::optional<MapPayload> map = DecodeMap(cache, 1);
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->At(1, 0).Ground, 17);
  EXPECT_EQ(map->Signs.at(1), "Inn");
  // The half-length payload fails to unpack, so it is removed and the next request has to fetch it
  // again.
  EXPECT_FALSE(DecodeMap(cache, 2).has_value());
  EXPECT_EQ(cache.Find(2), nullptr);
  EXPECT_EQ(Ids(cache), (std::vector<uint16_t>{1, 3}));
  // An id that is not held gives no map and leaves the cache as it was.
  EXPECT_FALSE(DecodeMap(cache, 4).has_value());
  EXPECT_EQ(Ids(cache), (std::vector<uint16_t>{1, 3}));
}

}  // namespace
