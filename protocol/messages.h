#pragma once

#include <cstdint>
#include <memory>

#include "library/bit_stream.h"
#include "protocol/kinds.h"

// Payload streams of received messages start with room for a typical frame; the store grows
// for longer ones.
inline constexpr int32_t kPayloadBufferSize = 420;

inline std::unique_ptr<TBitStream> NewPayload() {
  return std::make_unique<TBitStream>(0, kPayloadBufferSize, kPayloadBufferSize);
}

// A message kind and its bit-packed payload; deleting the message deletes the payload.
struct ClientMessage {
  ClientMessage() : Payload(NewPayload()) {}
  ClientMessage(uint8_t type, std::unique_ptr<TBitStream> payload)
      : Type(type), Payload(payload ? std::move(payload) : NewPayload()) {}

  uint8_t Type = 0;
  std::unique_ptr<TBitStream> Payload;
};

struct ServerMessage {
  ServerMessage() : Payload(NewPayload()) {}
  ServerMessage(uint8_t type, std::unique_ptr<TBitStream> payload)
      : Type(type), Payload(payload ? std::move(payload) : NewPayload()) {}

  uint8_t Type = 0;
  std::unique_ptr<TBitStream> Payload;
};
