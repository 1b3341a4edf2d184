// Arbitrary bytes to the client's frame cutter, as they come out of the unscrambler, in
// pieces whose size the first byte chooses. Whatever arrives, every message has a valid kind
// and the buffer never holds more than one partial frame.
#include <cstddef>
#include <cstdint>

#include "protocol/framing.h"
#include "protocol/server_connection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] * 4u;
  TServerConnection connection({});
  for (size_t at = 1; at < size; at += piece) {
    const size_t count = size - at < piece ? size - at : piece;
    connection.CutReceived(data + at, count);
    if (connection.ReceiveBuffer.size() >= kMaxFrameLength) __builtin_trap();
    for (auto& message : connection.TakeIncoming()) {
      if (message->Type >= kFirstInvalidServerKind) __builtin_trap();
      if (message->Payload->Length() > static_cast<int64_t>(kMaxFrameLength)) __builtin_trap();
    }
  }
  return 0;
}
