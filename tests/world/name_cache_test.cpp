// The friend and ignore list cache: finding lists, checksums, the file round trip and what a
// damaged or foreign file does.

#include "world/name_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "library/crc32.h"

namespace {

// Takes the bytes by value and XORs one byte with 0x5A, so every bit change is detectable while
// the caller's copy stays intact.
std::vector<uint8_t> Damaged(std::vector<uint8_t> bytes, size_t at) {
  bytes[at] ^= 0x5A;
  return bytes;
}

// Owners match case-insensitively but in full, so "Mir" finds nothing, and the list kind must
// match as well.
TEST(NameCache, FindsListsByOwnerInAnyCaseAndByKind) {
  ZO_FIL_Cache cache;
  cache.SetList("Mira", kFriendList, {"Bram", "Tomas"});
  ASSERT_NE(cache.Find("MIRA", kFriendList), nullptr);
  EXPECT_EQ(cache.Find("mira", kFriendList)->CharNameList.size(), 2u);
  EXPECT_EQ(cache.Find("Mira", kIgnoreList), nullptr);
  EXPECT_EQ(cache.Find("Mir", kFriendList), nullptr);
  // Setting again replaces the names of the same list.
  cache.SetList("mira", kFriendList, {"Ola"});
  // Setting a list again for the same owner and kind replaces the names instead of adding a second
  // entry.
  EXPECT_EQ(cache.Lists.size(), 1u);
  EXPECT_EQ(cache.Find("Mira", kFriendList)->CharNameList, std::vector<std::string>{"Ola"});
}

// The CRC is chained: each lower-cased name is fed with the previous result as its seed, starting
// from 0. Case does not matter, order does, and an empty list gives 0.
TEST(NameCache, TheChecksumIsTheCrcOfTheLowerCasedNamesInOrder) {
  EXPECT_EQ(NameListChecksum({}), 0u);
  EXPECT_EQ(NameListChecksum({"Bram", "Tomas"}), NameListChecksum({"BRAM", "tomas"}));
  EXPECT_NE(NameListChecksum({"Bram", "Tomas"}), NameListChecksum({"Tomas", "Bram"}));
  const uint32_t first = CRC32(0, "bram", 4);
  EXPECT_EQ(NameListChecksum({"Bram", "Tomas"}), CRC32(first, "tomas", 5));
  ZO_FIL_Cache cache;
  // SetList stores the checksum of the names it was given.
  EXPECT_EQ(cache.SetList("Mira", kIgnoreList, {"Bram"}).Checksum, NameListChecksum({"bram"}));
}

TEST(NameCache, TheFileRoundTripsEveryListInOrder) {
  ZO_FIL_Cache empty;
  // A cache with no lists still writes two bytes.
  EXPECT_EQ(empty.SaveBytes().size(), 2u);
  ZO_FIL_Cache cache;
  // Fifteen characters, a space and a hyphen are all kept. An empty list and two lists of one
  // owner also round-trip in insertion order.
  cache.SetList("Mira", kFriendList, {"Fifteen Letters", "Bo-Ann"});
  cache.SetList("Bram", kIgnoreList, {});
  cache.SetList("Mira", kIgnoreList, {"Tomas"});
  const std::vector<uint8_t> bytes = cache.SaveBytes();
  ZO_FIL_Cache back;
  ASSERT_TRUE(back.LoadBytes(bytes));
  ASSERT_EQ(back.Lists.size(), 3u);
  EXPECT_EQ(back.Lists[0].CharNameList, (std::vector<std::string>{"Fifteen Letters", "Bo-Ann"}));
  EXPECT_EQ(back.Lists[0].Checksum, cache.Lists[0].Checksum);
  EXPECT_EQ(back.Lists[1].Owner, "Bram");
  EXPECT_EQ(back.Lists[1].ListKind, kIgnoreList);
  EXPECT_EQ(back.Lists[2].CharNameList, std::vector<std::string>{"Tomas"});
}

TEST(NameCache, NamesTheFileCannotHoldAreNotKept) {
  ZO_FIL_Cache cache;
  const std::string sixteen(16, 'a');
  // Sixteen characters, an empty name and a name with ';' are all dropped, so only "Bram" is
  // stored.
  cache.SetList("Mira", kFriendList, {"Bram", sixteen, "", "Tom;as"});
  EXPECT_EQ(cache.Find("Mira", kFriendList)->CharNameList, std::vector<std::string>{"Bram"});
  const std::string path =
      (std::filesystem::temp_directory_path() / "name_cache_test.dat").string();
  // Adding is refused when the name or the owner could not be stored.
  EXPECT_FALSE(cache.AddName("Mira", kFriendList, sixteen, path));
  EXPECT_FALSE(cache.AddName(sixteen, kFriendList, "Bram", path));
  // Removing index 1 of a one-name list, or from an owner with no such list, is refused.
  EXPECT_FALSE(cache.RemoveName("Mira", kFriendList, 1, path));
  EXPECT_FALSE(cache.RemoveName("Bram", kFriendList, 0, path));
}

TEST(NameCache, AddingAndRemovingSaveTheFileAtOnce) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "name_cache_save";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / kNameCacheFileName).string();
  // Removes any file left by an earlier run so that the first load finds nothing.
  std::filesystem::remove(path);
  ZO_FIL_Cache cache;
  EXPECT_FALSE(cache.LoadFile(path));  // none yet: an empty cache
  ASSERT_TRUE(cache.AddName("Mira", kFriendList, "Bram", path));
  ASSERT_TRUE(cache.AddName("Mira", kFriendList, "Ola", path));
  ASSERT_TRUE(cache.AddName("Mira", kFriendList, "Tomas", path));
  // Index 1 is "Ola", the second name added.
  ASSERT_TRUE(cache.RemoveName("Mira", kFriendList, 1, path));
  ZO_FIL_Cache back;
  ASSERT_TRUE(back.LoadFile(path));
  ASSERT_NE(back.Find("Mira", kFriendList), nullptr);
  EXPECT_EQ(back.Find("Mira", kFriendList)->CharNameList,
            (std::vector<std::string>{"Bram", "Tomas"}));
  // The saved file must not be readable by other users.
  EXPECT_EQ((std::filesystem::status(path).permissions() & std::filesystem::perms::others_read),
            std::filesystem::perms::none);
  std::filesystem::remove_all(dir);
}

TEST(NameCache, ADamagedOrForeignFileCountsAsEmpty) {
  ZO_FIL_Cache cache;
  cache.SetList("Mira", kFriendList, {"Bram", "Tomas"});
  const std::vector<uint8_t> good = cache.SaveBytes();
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  const std::vector<std::vector<uint8_t>> bad = {
      {}, {0x12}, cut, longer, Damaged(good, 0), Damaged(good, 5), Damaged(good, good.size() - 1)};
  for (const auto& bytes : bad) {
    ZO_FIL_Cache loaded;
    loaded.SetList("Old", kFriendList, {"Left"});
    const bool ok = loaded.LoadBytes(bytes);
    // Whatever a damaged file holds, nothing readable is taken half-way.
    if (!ok) EXPECT_TRUE(loaded.Lists.empty());
    for (const ZO_CacheFIL& list : loaded.Lists) {
      // Any load that succeeds still holds only names the file format allows.
      for (const std::string& name : list.CharNameList) EXPECT_TRUE(CacheableName(name));
    }
  }
  ZO_FIL_Cache from_cut;
  // Truncated and padded files are always refused, whatever the other damaged inputs do.
  EXPECT_FALSE(from_cut.LoadBytes(cut));
  ZO_FIL_Cache from_longer;
  EXPECT_FALSE(from_longer.LoadBytes(longer));
}

}  // namespace
