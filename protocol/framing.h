#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Frame headers of both directions.
//
// Client to server: kind, then the total length L (header included) as 16 bits little-endian,
// then L - 3 payload bytes.
// Server to client: kind, then one length byte N; L is N below 255, else the 16 bits that
// follow. The header is 4 bytes in the long form, 3 for kinds 2 and 10 (a spare byte) and 2
// for every other kind.

inline constexpr size_t kClientHeaderSize = 3;
inline constexpr size_t kMaxFrameLength = 65535;
// Server kinds run to 121; anything above cannot be cut safely.
inline constexpr uint8_t kFirstInvalidServerKind = 122;

enum class FrameCut {
  kNeedMore,  // the buffered bytes end inside the frame
  kFrame,     // a whole frame is at the front
  kBad,       // the header is impossible: the stream cannot be cut any further
};

struct FrameView {
  uint8_t Type = 0;
  size_t HeaderSize = 0;
  size_t Length = 0;  // header included
};

// The header size of a server frame in the short form.
size_t ServerShortHeaderSize(uint8_t type);

// Looks at the front of unscrambled bytes.
FrameCut PeekServerFrame(const uint8_t* data, size_t count, FrameView& frame);
FrameCut PeekClientFrame(const uint8_t* data, size_t count, FrameView& frame);

// Append one frame to `out`; false (nothing appended) when it would exceed kMaxFrameLength.
// Server frames take the short form whenever the length fits it.
bool AppendClientFrame(uint8_t type, const uint8_t* payload, size_t count,
                       std::vector<uint8_t>& out);
bool AppendServerFrame(uint8_t type, const uint8_t* payload, size_t count,
                       std::vector<uint8_t>& out);
