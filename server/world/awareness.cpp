/*
 * Finds objects in the awareness list by a linear search and removes them; erasing shifts the
 * later entries down, as the client's copy does.
 */
#include "server/world/awareness.h"

#include <algorithm>

std::optional<uint32_t> TAwareness::IndexOf(ObjectKey key) const {
  auto it = std::find(Entries.begin(), Entries.end(), key);
  if (it == Entries.end()) return std::nullopt;
  return static_cast<uint32_t>(it - Entries.begin());
}

std::optional<uint32_t> TAwareness::Remove(ObjectKey key) {
  const std::optional<uint32_t> index = IndexOf(key);
  // Later entries move down one place, as the client's list does.
  if (index) Entries.erase(Entries.begin() + *index);
  return index;
}
