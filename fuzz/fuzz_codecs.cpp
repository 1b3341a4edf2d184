// Every field reader over arbitrary payloads. The first byte picks the state-dependent
// widths; the readers then run one after the other over the rest, as a message's fields
// would. Results must stay in their ranges and re-encode to themselves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "library/bit_stream.h"
#include "protocol/equipment_lists.h"
#include "protocol/field_codecs.h"
#include "protocol/handshake.h"
#include "protocol/look_codec.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckName(const std::string& name) {
  Check(IsNameEncodable(name));
  TBitStream again;
  Check(WriteName(again, name));
  again.PadToByte();
  again.Seek(0);
  // The letter case is not sent, so the name must come back exactly as it was read.
  Check(ReadName(again) == name);
}

void CheckItem(int32_t list, int32_t item) {
  Check(item == kNoItemType || EquipmentClassOf(item) == list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  TBitStream stream(0, 420, 420);
  stream.WriteBlock(data + 1, size - 1);
  stream.Seek(0);

  CheckName(ReadName(stream));
  const std::string tag = ReadTag(stream);
  Check(tag.size() == 2 || tag.size() == 3);
  const int32_t str_width = 1 + selector % 16;
  Check(ReadStr(stream, str_width).size() < (size_t{1} << str_width));
  Check(ReadHuff(stream).size() <= static_cast<size_t>(kMaxHuffLength));
  Check(stream.Tree == nullptr);

  const CharacterLook look = ReadLook(stream);
  Check(look.Skin >= -1 && look.Skin <= 6 && look.HairStyle <= 30 && look.HairColour <= 14);
  for (int32_t i = 0; i < 5; ++i) CheckItem(LookItemList(i, look.Gender), look.WornItems[i]);
  const int32_t list = selector % kEquipmentListCount;
  CheckItem(list, ReadEquipmentItem(stream, list));

  ProtocolWidths widths;
  widths.CurrentNPCIDBits = selector % 40;
  uint32_t id = 0;
  const bool read = ReadNpcId(stream, widths, id);
  Check(read == (widths.CurrentNPCIDBits >= 1 && widths.CurrentNPCIDBits <= 32));

  const Hello hello = ReadHello(stream);
  Check(hello.Adapters.size() <= kMaxHelloAdapters);
  return 0;
}
