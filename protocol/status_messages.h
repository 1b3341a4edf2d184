#pragma once

// Short messages about the player and the world around it: server texts (kind 104), warnings
// (105), vital values (94), spell effects (31), emotes (32) and the width of NPC ids (116).
// Readers are pure: none when the payload ends early.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "library/bit_stream.h"
#include "protocol/field_codecs.h"

// Kind 104 with kind 0: a line on the information bar. Str10 holds up to 1023 characters.
inline constexpr uint8_t kServerTextInformation = 0;
inline constexpr size_t kMaxServerTextLength = 1023;

// Kind 105 codes the client knows.
inline constexpr uint8_t kWarningMuted = 0;
inline constexpr uint8_t kWarningTradeWait = 1;
inline constexpr uint8_t kWarningPartyWait = 2;
inline constexpr uint8_t kWarningGuildChannel = 3;

// Kind 32: emote 12 raises the level of the player's own character on its client.
inline constexpr uint8_t kLevelUpEmote = 12;

// Server kind 94, in wire order.
struct Vitals {
  uint16_t MaxWeight = 0;
  uint16_t HpMax = 0, Hp = 0;
  uint16_t TpMax = 0, Tp = 0;
};

struct SpellEffectShown {
  uint32_t Oid1 = 0;
  uint8_t Effect = 0;  // 6 bits
  bool Reversed = false;
};

struct EmoteShown {
  uint32_t Oid1 = 0;
  uint8_t Emote = 0;  // 4 bits
};

// Kind 104 of kind 0 only; other kinds carry further fields and are none here.
std::optional<std::string> ReadInformationText(TBitStream& payload);
std::optional<uint8_t> ReadWarning(TBitStream& payload);
std::optional<Vitals> ReadVitals(TBitStream& payload);
std::optional<SpellEffectShown> ReadSpellEffectShown(TBitStream& payload,
                                                     const ProtocolWidths& widths);
std::optional<EmoteShown> ReadEmoteShown(TBitStream& payload, const ProtocolWidths& widths);
std::optional<uint8_t> ReadNpcIdWidth(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> InformationTextPayload(const std::string& text);
std::unique_ptr<TBitStream> WarningPayload(uint8_t code);
std::unique_ptr<TBitStream> VitalsPayload(const Vitals& vitals);
std::unique_ptr<TBitStream> SpellEffectShownPayload(const SpellEffectShown& effect,
                                                    const ProtocolWidths& widths);
std::unique_ptr<TBitStream> EmoteShownPayload(const EmoteShown& emote,
                                              const ProtocolWidths& widths);
// 1..31: an NPC id of 0 bits could not be read by the client.
std::unique_ptr<TBitStream> NpcIdWidthPayload(uint8_t bits);
