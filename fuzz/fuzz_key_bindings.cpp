// keys.ini as an editor, a crash or anything else may have left it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::KeyBindings bindings;
  std::string error;
  const bool read =
      platform::ParseKeyBindings({reinterpret_cast<const char*>(data), size}, bindings, error);
  // A damaged file leaves no binding behind.
  if (!read && !bindings.IsDefault()) __builtin_trap();
  for (int key = 0; key < 256; ++key) {
    const int code = bindings.Translate(key);
    if (code < 0 || code > 255) __builtin_trap();
  }
  return 0;
}
