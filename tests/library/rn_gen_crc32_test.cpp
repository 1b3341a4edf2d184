/*
 * Tests the RN_Gen generator and the CRC32 routines through what they output. Seeding builds the
 * whole State table from the seed and a fixed second word. Generators seeded alike stay in step,
 * and a keystream byte costs two or three draws. CRC32 can be resumed across pieces or taken
 * straight from a bit stream.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "library/bit_stream.h"
#include "library/crc32.h"
#include "library/rn_gen.h"
#include "library/wire_constants.h"

namespace {

TEST(RNGenTest, SeedFillsTheTableFromTwoWords) {
  RN_Gen g;
  g.Seed(12345);
  EXPECT_EQ(g.Index, 0);
  EXPECT_EQ(g.State[0], 12345u);
  EXPECT_EQ(g.State[1], kRNGenSecondWord);
  // From the third word on, each word is the previous word times 11 plus (the word before that
  // times 19) shifted right by 4, in unsigned 32-bit arithmetic. The check at index 54 shows the
  // rule runs to the end of the table.
  EXPECT_EQ(g.State[2], kRNGenSecondWord * 11 + ((12345u * 19) >> 4));
  EXPECT_EQ(g.State[54], g.State[53] * 11 + ((g.State[52] * 19) >> 4));
}

TEST(RNGenTest, GeneratorsSeededAlikeStayInStep) {
  RN_Gen a, b, other;
  a.Seed(0xDEADBEEF);
  b.Seed(0xDEADBEEF);
  other.Seed(0xDEADBEF0);
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    uint32_t n = static_cast<uint32_t>(i % 300) + 1;
    ASSERT_EQ(a.Next(n), b.Next(n));
    uint8_t byte = a.NextByte();
    ASSERT_EQ(byte, b.NextByte());
    // Counts bytes on which a generator seeded one higher disagrees; more than 900 of 1000 must
    // differ.
    differences += byte != other.NextByte();
  }
  EXPECT_GT(differences, 900);
}

TEST(RNGenTest, KeystreamByteDrawsTwoOrThreeValues) {
  RN_Gen g, replica;
  g.Seed(99);
  replica.Seed(99);
  int three_draws = 0;
  for (int i = 0; i < 200; ++i) {
    uint8_t byte = g.NextByte();
    // Replays NextByte on a twin: a first draw below 4 equal to 1 costs an extra draw below 100,
    // then the byte is a draw below 256.
    if (replica.Next(4) == 1) {
      replica.Next(100);
      ++three_draws;
    }
    ASSERT_EQ(byte, replica.Next(256));
  }
  EXPECT_GT(three_draws, 0);
}

TEST(RNGenTest, ModulusOneAdvancesAndAFullCycleUpdatesEveryWord) {
  RN_Gen g;
  g.Seed(7);
  uint32_t before[RN_Gen::kWords];
  std::memcpy(before, g.State, sizeof before);
  // Next(1) returns 0 yet still advances Index; after kWords calls Index wraps to 0 and every word
  // has been rewritten.
  for (int i = 0; i < RN_Gen::kWords; ++i) ASSERT_EQ(g.Next(1), 0u);
  EXPECT_EQ(g.Index, 0);
  for (int i = 0; i < RN_Gen::kWords; ++i) EXPECT_NE(g.State[i], before[i]) << i;
  EXPECT_EQ(g.Next(0), 0u);  // no range, but no division by zero either
  // Next(0) advances Index from 0 to 1 like any other draw.
  EXPECT_EQ(g.Index, 1);
}

TEST(CRC32Test, StandardCheckValueAndContinuation) {
  const char* digits = "123456789";
  EXPECT_EQ(CRC32(0, digits, 9), 0xCBF43926u);
  EXPECT_EQ(CRC32(CRC32(0, digits, 4), digits + 4, 5), 0xCBF43926u);
  // A null buffer yields 0 even from a nonzero start value.
  EXPECT_EQ(CRC32(0x1234, nullptr, 10), 0u);
  EXPECT_EQ(CRC32(0, digits, 0), 0u);

  TBitStream s;
  s.WriteChars(digits);
  // The stream is written but not rewound; afterwards Position is 9, the number of bytes written.
  EXPECT_EQ(StreamCRC32(s), 0xCBF43926u);
  EXPECT_EQ(s.Position(), 9);
}

}  // namespace
