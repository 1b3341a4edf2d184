#pragma once

// Field kinds of message payloads beyond the bit stream's own: names, guild tags, strings
// with a length field, Huffman-coded texts, and the widths that follow the client's state.
// Readers never fail: a payload that ends early reads as zeros, as the protocol expects.

#include <cstdint>
#include <string>
#include <string_view>

#include "library/bit_stream.h"
#include "library/huffman.h"
#include "library/number_utils.h"

inline constexpr int32_t kMaxNameLength = 15;
inline constexpr int32_t kItemTypeBits = 10;  // BitsFor(715)
inline constexpr int32_t kSpellIdBits = 5;    // BitsFor(25)
inline constexpr int32_t kNpcRefBits = 30;    // an NPC as service requests name it
inline constexpr int32_t kMaxHuffLength = 255;

// Letters, blanks and hyphens, at most 15 of them.
bool IsNameEncodable(std::string_view name);
// 4-bit length, then 5 bits per character (0..25 letters of either case, 26 blank, 27
// hyphen). A name that is not encodable is refused: false, and nothing is written.
bool WriteName(TBitStream& stream, std::string_view name);
// The first letter upper case, the others lower case; values 28..31 are dropped.
std::string ReadName(TBitStream& stream);

// Two or three upper-case letters.
bool IsTagEncodable(std::string_view tag);
// 1 bit (0: two letters, 1: three), then 5 bits per letter from A. Refuses like WriteName.
bool WriteTag(TBitStream& stream, std::string_view tag);
std::string ReadTag(TBitStream& stream);

// Str<width>: a width-bit length, then 8-bit characters.
inline int32_t WriteStr(TBitStream& stream, std::string_view text, int32_t width) {
  return stream.WriteString(text, width);
}
inline std::string ReadStr(TBitStream& stream, int32_t width) {
  return stream.ReadString(width);
}

// The shared tree of chat and speech texts, built on first use.
Huffman_Tree& TextTree();
// An 8-bit count, then each character's code from the text tree. Writes at most 255.
void WriteHuff(TBitStream& stream, std::string_view text);
std::string ReadHuff(TBitStream& stream);

// Widths of fields that depend on what the client currently knows; both ends must agree.
struct ProtocolWidths {
  uint32_t ObjectCount = 0;  // entries of the awareness list
  uint32_t MapWidth = 0;
  uint32_t MapHeight = 0;
  int32_t CurrentNPCIDBits = 0;  // 0 until the server sets it

  int32_t OID() const { return BitsFor(ObjectCount); }
  int32_t OID1() const { return BitsFor(ObjectCount + 1); }
  int32_t X() const { return BitsFor(MapWidth); }
  int32_t Y() const { return BitsFor(MapHeight); }
};

// An NPC id of CurrentNPCIDBits bits. While the width is still 0 the id cannot be read:
// false, nothing read, so the caller drops the message.
bool ReadNpcId(TBitStream& stream, const ProtocolWidths& widths, uint32_t& id);
