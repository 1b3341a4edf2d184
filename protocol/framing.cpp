/*
 * Cuts byte buffers into frames and writes frames for both directions. Every frame starts with a
 * type byte and a length that counts its header too. Client frames always have a 3-byte header
 * with a 16-bit little-endian length. Server frames have a one-byte length, with one extra header
 * byte for kinds 2 and 10, or the escape 255 followed by a 16-bit little-endian length in a 4-byte
 * header.
 */
#include "protocol/framing.h"

size_t ServerShortHeaderSize(uint8_t type) {
  return type == 2 || type == 10 ? 3 : 2;
}

FrameCut PeekServerFrame(const uint8_t* data, size_t count, FrameView& frame) {
  if (count < 2) return FrameCut::kNeedMore;
  const uint8_t n = data[1];
  // With the escape byte, both length bytes must be present before anything else is judged.
  if (n == 255 && count < 4) return FrameCut::kNeedMore;
  if (data[0] >= kFirstInvalidServerKind) return FrameCut::kBad;
  frame.Type = data[0];
  frame.HeaderSize = n == 255 ? 4 : ServerShortHeaderSize(data[0]);
  // E.g. bytes 17, 255, 0x2C, 0x01 give a 300-byte frame with a 4-byte header.
  frame.Length = n == 255 ? size_t{data[2]} | size_t{data[3]} << 8 : n;
  // A length inside its own header would never consume anything.
  if (frame.Length < frame.HeaderSize) return FrameCut::kBad;
  return count < frame.Length ? FrameCut::kNeedMore : FrameCut::kFrame;
}

FrameCut PeekClientFrame(const uint8_t* data, size_t count, FrameView& frame) {
  if (count < kClientHeaderSize) return FrameCut::kNeedMore;
  frame.Type = data[0];
  frame.HeaderSize = kClientHeaderSize;
  frame.Length = size_t{data[1]} | size_t{data[2]} << 8;
  if (frame.Length < kClientHeaderSize) return FrameCut::kBad;
  return count < frame.Length ? FrameCut::kNeedMore : FrameCut::kFrame;
}

bool AppendClientFrame(uint8_t type, const uint8_t* payload, size_t count,
                       std::vector<uint8_t>& out) {
  const size_t length = count + kClientHeaderSize;
  // A frame that is too long appends nothing and returns false.
  if (length > kMaxFrameLength) return false;
  out.push_back(type);
  out.push_back(static_cast<uint8_t>(length));
  out.push_back(static_cast<uint8_t>(length >> 8));
  out.insert(out.end(), payload, payload + count);
  return true;
}

bool AppendServerFrame(uint8_t type, const uint8_t* payload, size_t count,
                       std::vector<uint8_t>& out) {
  const size_t short_header = ServerShortHeaderSize(type);
  // A short length of 255 would read as the escape, so totals of 255 and up take the long form: a
  // 252-byte payload of kind 2 would total 255 and is written with the 4-byte header as 256.
  if (count + short_header < 255) {
    out.push_back(type);
    out.push_back(static_cast<uint8_t>(count + short_header));
    // The extra header byte of kinds 2 and 10 is written as 0.
    if (short_header == 3) out.push_back(0);
  } else {
    const size_t length = count + 4;
    if (length > kMaxFrameLength) return false;
    out.push_back(type);
    out.push_back(255);
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
  }
  out.insert(out.end(), payload, payload + count);
  return true;
}
