#include "protocol/action_requests.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kMapBits = 10;
constexpr int32_t kCoordinateBits = 10;
constexpr uint64_t kMaxFrameCounter = (uint64_t{1} << 24) - 1 + (uint64_t{1} << 30) - 2;

bool Fits(uint64_t value, int32_t width) {
  return value < (uint64_t{1} << width);
}

template <typename T>
std::optional<T> Done(TBitStream& p, T value) {
  if (p.Exhausted()) return std::nullopt;
  return value;
}

std::unique_ptr<TBitStream> Finish(std::unique_ptr<TBitStream> payload) {
  payload->PadToByte();
  return payload;
}

}  // namespace

std::optional<PickUpRequest> ReadPickUpRequest(TBitStream& p) {
  PickUpRequest request;
  request.Map = static_cast<uint16_t>(p.ReadBits(kMapBits));
  request.X = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  request.Y = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  return Done(p, request);
}

std::optional<uint32_t> ReadAttackRequest(TBitStream& p) {
  return Done(p, p.ReadEscaped(24, 30));
}

std::optional<uint8_t> ReadEmoteRequest(TBitStream& p) {
  return Done(p, static_cast<uint8_t>(p.ReadBits(4)));
}

std::optional<CastRequest> ReadCastRequest(TBitStream& p, bool targeted_spell) {
  CastRequest request;
  request.Spell = static_cast<uint8_t>(p.ReadBits(kSpellIdBits));
  request.Targeted = targeted_spell;
  if (targeted_spell) {
    request.TargetIsNpc = p.ReadBool();
    if (request.TargetIsNpc) {
      request.NpcId = p.ReadBits(kRequestNpcIdBits);
    } else {
      request.TargetName = ReadName(p);
    }
  }
  return Done(p, std::move(request));
}

std::optional<uint32_t> ReadTalkRequest(TBitStream& p) {
  return Done(p, p.ReadBits(kRequestNpcIdBits));
}

std::unique_ptr<TBitStream> PickUpRequestPayload(const PickUpRequest& request) {
  if (!Fits(request.Map, kMapBits) || !Fits(request.X, kCoordinateBits) ||
      !Fits(request.Y, kCoordinateBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(request.Map, kMapBits);
  p->WriteBits(request.X, kCoordinateBits);
  p->WriteBits(request.Y, kCoordinateBits);
  return Finish(std::move(p));
}

std::unique_ptr<TBitStream> AttackRequestPayload(uint32_t frame_counter) {
  if (frame_counter > kMaxFrameCounter) return nullptr;
  auto p = NewPayload();
  p->WriteEscaped(frame_counter, 24, 30);
  return Finish(std::move(p));
}

std::unique_ptr<TBitStream> SitRequestPayload() {
  return Finish(NewPayload());
}

std::unique_ptr<TBitStream> EmoteRequestPayload(uint8_t emote) {
  if (!Fits(emote, 4)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(emote, 4);
  return Finish(std::move(p));
}

std::unique_ptr<TBitStream> CastRequestPayload(const CastRequest& request) {
  if (!Fits(request.Spell, kSpellIdBits)) return nullptr;
  if (request.Targeted) {
    if (request.TargetIsNpc ? !Fits(request.NpcId, kRequestNpcIdBits)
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
  return Finish(std::move(p));
}

std::unique_ptr<TBitStream> TalkRequestPayload(uint32_t npc_id) {
  if (!Fits(npc_id, kRequestNpcIdBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(npc_id, kRequestNpcIdBits);
  return Finish(std::move(p));
}
