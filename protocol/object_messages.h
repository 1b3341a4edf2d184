#pragma once

// The messages about the objects around the player: walking, coming into view, leaving,
// speaking, attacking, hit point changes, sitting and experience. Object numbers and
// coordinates have widths that follow what the client knows (ProtocolWidths), so both ends
// pass the widths of the receiving client. Readers are pure: none when the payload ends early;
// range checks against the world are the caller's.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "library/bit_stream.h"
#include "protocol/field_codecs.h"
#include "protocol/look_codec.h"

inline constexpr int32_t kNpcTableBits = 8;  // BitsFor(217)

// Server kind 13. Relative: Code is the direction code of the step and X, Y are unused.
struct ObjectWalks {
  uint32_t Oid = 0;
  bool Relative = false;
  uint16_t X = 0, Y = 0;
  uint8_t Code = 0;  // 0..3: the direction faced afterwards minus one
};

// Server kind 14, per object kind.
struct NpcAppears {
  uint8_t Kind = 0;  // NPC table number
  std::string Name;  // empty: the table's name; Str5
  uint16_t X = 0, Y = 0;
  uint32_t NpcId = 0;
  uint8_t Direction = 0;  // 0..3
};
struct PcAppears {
  std::string Name;
  std::string Tag;  // empty: none
  CharacterLook Look;
  uint16_t X = 0, Y = 0;
  uint8_t Direction = 0;  // 0..3
  uint8_t Pose = 0;       // 0 standing, 1 floor, 2 and 3 chair
  int32_t Shape = -1;     // NPC table number the character is drawn as
};
struct ItemAppears {
  uint16_t Type = 0;
  uint32_t Amount = 0;  // 24 bits
  uint16_t X = 0, Y = 0;
};
using ObjectAppears = std::variant<NpcAppears, PcAppears, ItemAppears>;

// Server kind 16.
struct ObjectSpeaks {
  uint32_t Oid = 0;
  std::string Text;  // at most 255 characters
};

// Server kind 27. Percent is sixteenths of full health; -1: the object was killed.
struct HpChange {
  uint32_t Oid1 = 0;
  int32_t Value = 0;  // negative: a heal
  int32_t Percent = 0;
};

// Server kind 29.
struct SitOrStand {
  uint32_t Oid1 = 0;
  uint8_t State = 0;  // 0 and 3 standing, 1 floor, 2 chair
};

std::optional<ObjectWalks> ReadObjectWalks(TBitStream& payload, const ProtocolWidths& widths);
// Kind 3 of the object kinds is read as an item; kind 0 is not in the protocol (none).
std::optional<ObjectAppears> ReadObjectAppears(TBitStream& payload, const ProtocolWidths& widths);
// Kinds 15 and 26: an object number alone.
std::optional<uint32_t> ReadObjectNumber(TBitStream& payload, const ProtocolWidths& widths);
std::optional<ObjectSpeaks> ReadObjectSpeaks(TBitStream& payload, const ProtocolWidths& widths);
std::optional<HpChange> ReadHpChange(TBitStream& payload, const ProtocolWidths& widths);
std::optional<SitOrStand> ReadSitOrStand(TBitStream& payload, const ProtocolWidths& widths);
// Server kind 28: U8, 255 meaning that a U24 with the amount follows.
std::optional<uint32_t> ReadExperienceGained(TBitStream& payload);

// Payloads ready to queue, padded; none when a value does not fit its field.
std::unique_ptr<TBitStream> ObjectWalksPayload(const ObjectWalks& walk,
                                               const ProtocolWidths& widths);
std::unique_ptr<TBitStream> ObjectAppearsPayload(const ObjectAppears& object,
                                                 const ProtocolWidths& widths);
std::unique_ptr<TBitStream> ObjectNumberPayload(uint32_t oid, const ProtocolWidths& widths);
std::unique_ptr<TBitStream> ObjectSpeaksPayload(const ObjectSpeaks& speech,
                                                const ProtocolWidths& widths);
std::unique_ptr<TBitStream> HpChangePayload(const HpChange& change, const ProtocolWidths& widths);
std::unique_ptr<TBitStream> SitOrStandPayload(const SitOrStand& sit, const ProtocolWidths& widths);
std::unique_ptr<TBitStream> ExperienceGainedPayload(uint32_t amount);
