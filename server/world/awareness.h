#pragma once

// The objects a client knows of, in the order it was told of them: its awareness list. The
// client appends each object announced (kind 14) and, when one is removed (kind 15), shifts
// the later entries down, so the server keeps an identical copy to name objects by their
// position and to know the field widths the client reads with.

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/field_codecs.h"

enum class ObjectKind : uint8_t { kNpc = 1, kPc = 2, kItem = 3 };

// A PC by its session, an NPC by its id, a ground item by its number.
struct ObjectKey {
  ObjectKind Kind = ObjectKind::kNpc;
  uint32_t Id = 0;
  bool operator==(const ObjectKey&) const = default;
};

class TAwareness {
 public:
  size_t Size() const { return Entries.size(); }
  bool Knows(ObjectKey key) const { return IndexOf(key).has_value(); }
  // The OID of the object (0-based); its OID1 is one more.
  std::optional<uint32_t> IndexOf(ObjectKey key) const;
  void Add(ObjectKey key) { Entries.push_back(key); }
  // The position it had, or none when it was not known.
  std::optional<uint32_t> Remove(ObjectKey key);
  const std::vector<ObjectKey>& List() const { return Entries; }
  // The widths the client reads the next message with.
  ProtocolWidths Widths(uint32_t map_width, uint32_t map_height, uint8_t npc_id_bits) const {
    return {static_cast<uint32_t>(Entries.size()), map_width, map_height, npc_id_bits};
  }

 private:
  std::vector<ObjectKey> Entries;
};
