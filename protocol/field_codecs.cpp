/*
 * Encodes and decodes the compact text fields of payloads: names as 5-bit letter codes, guild tags
 * as 5-bit upper-case letters, and Huffman-coded texts through one shared tree. Each Huffman call
 * swaps that tree into the stream only for its own duration. Writers check first and write nothing
 * when the text cannot be encoded. Readers accept any bits and drop or map values that have no
 * character.
 */
#include "protocol/field_codecs.h"

#include <algorithm>

namespace {

constexpr uint32_t kBlankCode = 26;
constexpr uint32_t kHyphenCode = 27;

// Both cases map to 0..25, so case is not carried and readers rebuild it; -1 marks a character
// with no code.
int32_t NameCode(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c == ' ') return kBlankCode;
  if (c == '-') return kHyphenCode;
  return -1;
}

}  // namespace

bool IsNameEncodable(std::string_view name) {
  // 15 is the largest length the 4-bit field holds.
  if (name.size() > static_cast<size_t>(kMaxNameLength)) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return NameCode(c) >= 0; });
}

bool WriteName(TBitStream& stream, std::string_view name) {
  if (!IsNameEncodable(name)) return false;
  stream.WriteBits(static_cast<uint32_t>(name.size()), 4);
  for (char c : name) stream.WriteBits(static_cast<uint32_t>(NameCode(c)), 5);
  return true;
}

std::string ReadName(TBitStream& stream) {
  const uint32_t length = stream.ReadBits(4);
  std::string name;
  // Values 28..31 add nothing, so the result can be shorter than the length field; e.g. codes 7,
  // 26, 8 read as "H i".
  for (uint32_t i = 0; i < length; ++i) {
    const uint32_t code = stream.ReadBits(5);
    if (code < 26) {
      // Upper case for the name's first character, also when dropped values came before it.
      name += static_cast<char>((name.empty() ? 'A' : 'a') + code);
    } else if (code == kBlankCode) {
      name += ' ';
    } else if (code == kHyphenCode) {
      name += '-';
    }
  }
  return name;
}

bool IsTagEncodable(std::string_view tag) {
  if (tag.size() != 2 && tag.size() != 3) return false;
  return std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool WriteTag(TBitStream& stream, std::string_view tag) {
  if (!IsTagEncodable(tag)) return false;
  stream.WriteBool(tag.size() == 3);
  for (char c : tag) stream.WriteBits(static_cast<uint32_t>(c - 'A'), 5);
  return true;
}

std::string ReadTag(TBitStream& stream) {
  // One bit plus 2 gives a length of 2 or 3.
  const uint32_t length = stream.ReadBits(1) + 2;
  std::string tag;
  // Values past Z (26..31) come out as the characters after it, as the wire says.
  for (uint32_t i = 0; i < length; ++i) tag += static_cast<char>('A' + stream.ReadBits(5));
  return tag;
}

Huffman_Tree& TextTree() {
  // Created on first use and never destroyed, so the pointer handed to streams stays valid.
  static Huffman_Tree* tree = [] {
    auto* t = new Huffman_Tree();
    BuildTextTree(*t);
    return t;
  }();
  return *tree;
}

void WriteHuff(TBitStream& stream, std::string_view text) {
  // Longer texts are cut to 255 characters so the count fits its 8-bit field.
  const size_t count = std::min(text.size(), static_cast<size_t>(kMaxHuffLength));
  // The caller's tree is saved and put back, so other fields of the same stream keep their own
  // tree.
  Huffman_Tree* saved = stream.Tree;
  stream.Tree = &TextTree();
  stream.WriteBits(static_cast<uint32_t>(count), 8);
  for (size_t i = 0; i < count; ++i) stream.WriteSymbol(static_cast<uint8_t>(text[i]));
  stream.Tree = saved;
}

std::string ReadHuff(TBitStream& stream) {
  Huffman_Tree* saved = stream.Tree;
  stream.Tree = &TextTree();
  const uint32_t count = stream.ReadBits(8);
  std::string text;
  text.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // The text tree is complete, so every bit sequence (zeros past the end included) leads
    // to a character.
    const int32_t symbol = stream.ReadSymbol();
    // Symbols outside 0..255 are skipped, so the text can come out shorter than its count.
    if (symbol >= 0 && symbol <= 255) text += static_cast<char>(symbol);
  }
  stream.Tree = saved;
  return text;
}

bool ReadNpcId(TBitStream& stream, const ProtocolWidths& widths, uint32_t& id) {
  id = 0;
  // Widths above 32 are refused as well as 0 and below.
  if (widths.CurrentNPCIDBits <= 0 || widths.CurrentNPCIDBits > 32) return false;
  id = stream.ReadBits(widths.CurrentNPCIDBits);
  return true;
}
