// config.ini as an editor, a crash or anything else may have left it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Settings settings;
  ParseConfig(std::string(reinterpret_cast<const char*>(data), size), settings);
  // Whatever was read, the file written from it reads back as the same ten settings.
  const std::string text = ConfigText(settings);
  Settings back;
  if (ParseConfig(text, back) != 10 || ConfigText(back) != text) __builtin_trap();
  return 0;
}
