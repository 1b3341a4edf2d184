#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

#include "library/bit_stream.h"
#include "protocol/kinds.h"

// Payload streams of received messages start with room for a typical frame; the store grows
// for longer ones.
inline constexpr int32_t kPayloadBufferSize = 420;

inline std::unique_ptr<TBitStream> NewPayload() {
  return std::make_unique<TBitStream>(0, kPayloadBufferSize, kPayloadBufferSize);
}

// What the message readers and payload builders share: whether a value fits its field, a
// read value only when the payload did not end early, and a payload padded to a byte.
inline bool FitsBits(uint64_t value, int32_t width) {
  return width >= 64 || value < (uint64_t{1} << width);
}
// Whether an escaped-width field of these widths carries the value (all ones in every field
// is the escape, so each field holds one value less than its width allows).
inline bool FitsEscaped(uint64_t value, std::initializer_list<int32_t> widths) {
  uint64_t capacity = 0;
  for (int32_t w : widths) capacity += (uint64_t{1} << w) - 1;
  return value < capacity;
}
template <typename T>
std::optional<T> IfComplete(const TBitStream& payload, T value) {
  if (payload.Exhausted()) return std::nullopt;
  return value;
}
inline std::unique_ptr<TBitStream> Padded(std::unique_ptr<TBitStream> payload) {
  payload->PadToByte();
  return payload;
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
