// Recorded session files, which players pass around with their bug reports.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/session_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::optional<Session> session =
      DecodeSession({reinterpret_cast<const char*>(data), size}, error);
  if (!session) return 0;
  // What was read writes back to the same bytes.
  std::string again = EncodeSessionHeader(session->Header);
  for (const SessionRecord& r : session->Records) again += EncodeSessionRecord(r);
  if (again != std::string_view(reinterpret_cast<const char*>(data), size)) __builtin_trap();
  return 0;
}
