/*
 * Tests the machine identity read and write over an in-memory store. A missing record reads as 0
 * and is not created. A set value comes back through an 8-byte masked record. A record of the
 * wrong size or with altered bytes reads as 0. A store that refuses writes makes SetZOID return 1.
 */
#include "app/machine_identity.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace {

TEST(MachineIdentityTest, NoRecordReadsAsZeroWithoutWriting) {
  platform::MemoryIdentityStore store;
  EXPECT_EQ(GetZOID(store), 0u);
  EXPECT_FALSE(store.record.has_value());
}

TEST(MachineIdentityTest, SetThenGetRoundTripsAndReplaces) {
  platform::MemoryIdentityStore store;
  ASSERT_EQ(SetZOID(store, 77), 0);
  // A 32-bit value is kept in eight bytes.
  EXPECT_EQ(store.record->size(), 8u);
  EXPECT_EQ(GetZOID(store), 77u);
  ASSERT_EQ(SetZOID(store, 0xFFFFFFFF), 0);
  EXPECT_EQ(GetZOID(store), 0xFFFFFFFFu);
  // The stored form is masked, not the plain number.
  EXPECT_NE((*store.record)[0], 0xFF);
}

TEST(MachineIdentityTest, WrongSizeOrFailedCheckReadsAsZero) {
  platform::MemoryIdentityStore store;
  SetZOID(store, 1234);
  const std::vector<uint8_t> good = *store.record;
  std::vector<uint8_t> four(good.begin(), good.begin() + 4);
  std::vector<uint8_t> twelve = good;
  twelve.insert(twelve.end(), {0, 0, 0, 0});
  std::vector<uint8_t> edited = good;
  // Flipping one bit of the first byte is enough to make the read give 0.
  edited[0] ^= 1;
  for (const auto& bytes : {four, twelve, edited}) {
    store.record = bytes;
    EXPECT_EQ(GetZOID(store), 0u) << bytes.size();
  }
  store.record = good;
  EXPECT_EQ(GetZOID(store), 1234u);
}

TEST(MachineIdentityTest, UnwritableStoreReportsOne) {
  platform::MemoryIdentityStore store;
  store.fail_writes = true;
  EXPECT_EQ(SetZOID(store, 5), 1);
}

}  // namespace
