/*
 * Checks the two byte sniffers in platform/wave_format against files built by the artkit helpers.
 * A whole WAVE file must pass. Every damaged copy of it must be refused: cut short, renamed, with
 * a length field pointing past the end, or with a short or missing format chunk. The same file
 * must still pass after an extra odd-length chunk is inserted. A MIDI file is accepted only with
 * its full header chunk.
 */
#include "platform/wave_format.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/artkit/sound_files.h"

namespace {

// Writes v little-endian over four bytes that already exist from index at; it indexes with
// operator[], so it never grows the string.
void PutLe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

bool Wave(const std::string& s) {
  return platform::IsWellFormedWave(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

TEST(WaveFormatTest, AcceptsOnlyWholeWaveFiles) {
  const std::vector<uint8_t> bytes = WaveFileBytes(std::vector<int16_t>(101, 5));
  const std::string good(bytes.begin(), bytes.end());
  ASSERT_TRUE(Wave(good));

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> bad = {
      {"empty", ""},
      {"header only", good.substr(0, 12)},
      {"cut inside the samples", good.substr(0, good.size() - 1)},
      {"not RIFF", "RIFX" + good.substr(4)},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
  };
  std::string huge_data = good;
  // These offsets follow the canonical header that the helper writes: 40 is the data chunk's
  // length, 4 the RIFF length and 16 the format chunk's length.
  PutLe32(huge_data, 40, 0xFFFFFFF0u);  // data length far past the end
  bad.push_back({"data length past the end", huge_data});
  std::string huge_riff = good;
  PutLe32(huge_riff, 4, 0xFFFFFFFFu);
  bad.push_back({"RIFF length past the end", huge_riff});
  std::string short_format = good;
  PutLe32(short_format, 16, 8);  // "fmt " of 8 bytes
  bad.push_back({"format chunk too short", short_format});
  std::string no_format = good;
  // Renaming the "fmt " id at offset 12 makes the format chunk an unknown chunk, so the data chunk
  // arrives with no format before it.
  no_format.replace(12, 4, "junk");
  bad.push_back({"data without a format chunk", no_format});
  for (const Case& c : bad) EXPECT_FALSE(Wave(c.bytes)) << c.what;

  // Chunks the player does not know are stepped over, odd lengths with their pad byte.
  std::string with_list =
      good.substr(0, 12) + "LIST" + std::string("\x03\0\0\0abc\0", 8) + good.substr(12);
  // The RIFF length counts everything after the first 8 bytes. It is refitted after the 12-byte
  // LIST chunk (8 header bytes, "abc", 1 pad byte) goes in, so only the unknown chunk is under
  // test.
  PutLe32(with_list, 4, static_cast<uint32_t>(with_list.size() - 8));
  EXPECT_TRUE(Wave(with_list));
}

TEST(WaveFormatTest, MidiNeedsItsHeaderChunk) {
  const std::vector<uint8_t> tune = MidiFileBytes(120, {0}, {{0, 480, 0, 60, 100}});
  EXPECT_TRUE(platform::LooksLikeMidi(tune.data(), tune.size()));
  // A MIDI header chunk is 14 bytes ("MThd", a 4-byte length, 6 bytes of data), so 13 bytes is one
  // short.
  EXPECT_FALSE(platform::LooksLikeMidi(tune.data(), 13));
  std::vector<uint8_t> other = tune;
  // Byte 7 is the low byte of the big-endian header length, which is 6 in a standard file.
  other[7] = 7;
  EXPECT_FALSE(platform::LooksLikeMidi(other.data(), other.size()));
  EXPECT_FALSE(platform::LooksLikeMidi(nullptr, 0));
}

}  // namespace
