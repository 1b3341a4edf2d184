/*
 * Loads the key bindings from `path`, returning a default-constructed platform::KeyBindings
 * whenever stat fails, the file cannot be read within the size limit, or the parser reports an
 * error; each of those cases logs one warning and leaves the file as it is, except that a failed
 * stat writes the template.
 */
#include "app/key_bindings_file.h"

#include <sys/stat.h>

#include "library/atomic_file.h"
#include "library/log.h"

platform::KeyBindings LoadKeyBindings(const std::string& path) {
  platform::KeyBindings bindings;
  struct stat st;
  // Any stat failure leads here, not only a missing file, and a failed template write is only
  // logged.
  if (stat(path.c_str(), &st) != 0) {
    if (!WriteFileAtomically(path, platform::KeyBindingsTemplate())) {
      LogWarning("keys", "cannot write " + path);
    }
    return bindings;
  }
  std::string bytes;
  // One byte over the limit is enough to know the file is too long.
  if (!ReadWholeFile(path, bytes, platform::kMaxKeyBindingsBytes + 1)) {
    LogWarning("keys", "cannot read " + path + "; the default keys are used");
    return bindings;
  }
  std::string error;
  // The error text from the parser goes straight into the warning after the path.
  if (!platform::ParseKeyBindings(bytes, bindings, error)) {
    LogWarning("keys", path + " " + error + "; the default keys are used");
  }
  return bindings;
}
