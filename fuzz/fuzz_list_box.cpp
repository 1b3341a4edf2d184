// Reads arbitrary bytes as the columns and entries of the server's generic-list message.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/bit_stream.h"
#include "library/text.h"
#include "ui/list_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBitStream payload;
  payload.WriteBlock(data, size);
  payload.Seek(0);
  std::vector<ZO_ListBoxColumn> columns;
  std::vector<ZO_ListBoxEntry> entries;
  ReadListBoxContent(payload, columns, entries);
  if (columns.size() > 15 || entries.size() > 65535) __builtin_trap();
  for (const ZO_ListBoxEntry& e : entries) {
    if (e.Font >= kFontCount || e.Text.size() > 127 || e.Column > 15) __builtin_trap();
  }
  return 0;
}
