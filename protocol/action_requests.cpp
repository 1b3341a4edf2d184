/*
 * Reads and writes the bit-level payloads of the client's action requests. Each reader takes its
 * fields in a fixed order and hands the result to IfComplete with the stream. Each writer first
 * checks every field against its bit width and returns null when one does not fit, then writes the
 * fields in the order its reader takes them before Padded finishes the payload.
 */
#include "protocol/action_requests.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"
#include "protocol/walk_request.h"

namespace {

// Ten bits hold 0..1023 for the map and both coordinates, so a pick-up payload carries 30 bits
// before padding.
constexpr int32_t kMapBits = 10;
constexpr int32_t kCoordinateBits = 10;

}  // namespace

std::optional<PickUpRequest> ReadPickUpRequest(TBitStream& p) {
  PickUpRequest request;
  request.Map = static_cast<uint16_t>(p.ReadBits(kMapBits));
  request.X = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  request.Y = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  return IfComplete(p, request);
}

std::optional<uint32_t> ReadAttackRequest(TBitStream& p) {
  return IfComplete(p, p.ReadEscaped(24, 30));
}

std::optional<uint8_t> ReadEmoteRequest(TBitStream& p) {
  return IfComplete(p, static_cast<uint8_t>(p.ReadBits(4)));
}

std::optional<CastRequest> ReadCastRequest(TBitStream& p, bool targeted_spell) {
  CastRequest request;
  request.Spell = static_cast<uint8_t>(p.ReadBits(kSpellIdBits));
  // Whether the spell is targeted is not on the wire; the caller must pass the same answer the
  // sender used, or the following bits are misread.
  request.Targeted = targeted_spell;
  if (targeted_spell) {
    request.TargetIsNpc = p.ReadBool();
    if (request.TargetIsNpc) {
      request.NpcId = p.ReadBits(kRequestNpcIdBits);
    } else {
      request.TargetName = ReadName(p);
    }
  }
  return IfComplete(p, std::move(request));
}

std::optional<uint32_t> ReadTalkRequest(TBitStream& p) {
  return IfComplete(p, p.ReadBits(kRequestNpcIdBits));
}

std::unique_ptr<TBitStream> PickUpRequestPayload(const PickUpRequest& request) {
  if (!FitsBits(request.Map, kMapBits) || !FitsBits(request.X, kCoordinateBits) ||
      !FitsBits(request.Y, kCoordinateBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(request.Map, kMapBits);
  p->WriteBits(request.X, kCoordinateBits);
  p->WriteBits(request.Y, kCoordinateBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> AttackRequestPayload(uint32_t frame_counter) {
  if (frame_counter > kMaxFrameCounter) return nullptr;
  auto p = NewPayload();
  // Reader and writer pass the same 24 and 30 to the escaped coding; changing one side alone
  // breaks the frame counter.
  p->WriteEscaped(frame_counter, 24, 30);
  return Padded(std::move(p));
}

// The sit request has no fields, so its payload is only padding.
std::unique_ptr<TBitStream> SitRequestPayload() {
  return Padded(NewPayload());
}

std::unique_ptr<TBitStream> EmoteRequestPayload(uint8_t emote) {
  // Four bits allow emotes 0..15; 16 or more gives null.
  if (!FitsBits(emote, 4)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(emote, 4);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> CastRequestPayload(const CastRequest& request) {
  if (!FitsBits(request.Spell, kSpellIdBits)) return nullptr;
  if (request.Targeted) {
    // Only the target kind that will be written is checked: the NPC id width for an NPC, or
    // whether the name can be encoded otherwise.
    if (request.TargetIsNpc ? !FitsBits(request.NpcId, kRequestNpcIdBits)
                            : !IsNameEncodable(request.TargetName)) {
      return nullptr;
    }
  }
  auto p = NewPayload();
  p->WriteBits(request.Spell, kSpellIdBits);
  if (request.Targeted) {
    p->WriteBool(request.TargetIsNpc);
    if (request.TargetIsNpc) {
      p->WriteBits(request.NpcId, kRequestNpcIdBits);
    } else {
      WriteName(*p, request.TargetName);
    }
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> TalkRequestPayload(uint32_t npc_id) {
  if (!FitsBits(npc_id, kRequestNpcIdBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(npc_id, kRequestNpcIdBits);
  return Padded(std::move(p));
}
