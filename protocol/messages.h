#pragma once

#include <cstdint>
#include <memory>

#include "library/bit_stream.h"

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

// Server kinds the connection itself acts on.
enum : uint8_t {
  kServerLostConnection = 1,  // made by the client when the connection ends
  kServerHelloReply = 2,
  kServerLoginRefused = 3,
  kServerLoginAccepted = 4,
  kServerVersionRefused = 10,
  kServerPing = 24,
  kServerPingAnswer = 25,
};

// Client kinds of the handshake and the pings.
enum : uint8_t {
  kClientHello = 2,
  kClientPing = 14,
  kClientPingAnswer = 15,
};
