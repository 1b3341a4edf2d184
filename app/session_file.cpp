/*
 * Encodes and decodes the recorded-session format. A header follows the signature: version (2
 * bytes), seed (4), identity (4), UTC seconds (4), clock (8), screen mode, resizing method,
 * setting flags and adapter count (1 each), then 6 bytes per adapter. Records follow until the end
 * of the bytes, all integers little-endian. EncodeSessionHeader and EncodeSessionRecord produce
 * these pieces separately, and DecodeSession reads a whole file back through a Cursor whose first
 * failed read makes every later read fail.
 */
#include "app/session_file.h"

#include <algorithm>

namespace {

constexpr std::string_view kSignature = "MVSESSION";
constexpr uint8_t kLastEvent = static_cast<uint8_t>(SessionEvent::kDraw);

// Writes the low `count` bytes of `value`, low byte first; higher bytes are dropped.
void PutBytes(std::string& out, uint64_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads fields from the front; any read past the end fails this and every later read.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  bool Take(int count, uint64_t& value) {
    // The size is compared against what remains instead of adding to at_, so a large count cannot
    // wrap the sum.
    if (failed_ || bytes_.size() - at_ < static_cast<size_t>(count)) return Fail();
    value = 0;
    for (int i = 0; i < count; ++i) {
      value |= uint64_t{static_cast<uint8_t>(bytes_[at_ + static_cast<size_t>(i)])} << (8 * i);
    }
    at_ += static_cast<size_t>(count);
    return true;
  }
  bool TakeBytes(size_t count, std::vector<uint8_t>& out) {
    if (failed_ || bytes_.size() - at_ < count) return Fail();
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
    at_ += count;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }
  size_t Offset() const { return at_; }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }

  std::string_view bytes_;
  size_t at_ = 0;
  bool failed_ = false;
};

uint8_t SettingFlags(const Settings& s) {
  // Bit 0 is ChatLog and bit 7 is RedrawWhenInactive; ApplySettingFlags reads the same bits back.
  return static_cast<uint8_t>(s.ChatLog | s.Sfx << 1 | s.Music << 2 | s.RunClient << 3 |
                              s.SoftPad << 4 | s.Sizeable << 5 | s.StayOnTop << 6 |
                              s.RedrawWhenInactive << 7);
}

void ApplySettingFlags(uint8_t flags, Settings& s) {
  s.ChatLog = flags & 1;
  s.Sfx = flags & 2;
  s.Music = flags & 4;
  s.RunClient = flags & 8;
  s.SoftPad = flags & 16;
  s.Sizeable = flags & 32;
  s.StayOnTop = flags & 64;
  s.RedrawWhenInactive = flags & 128;
}

bool HasPayload(SessionEvent e) {
  return e == SessionEvent::kReceived || e == SessionEvent::kSent || e == SessionEvent::kText;
}

bool HasPosition(SessionEvent e) {
  return e == SessionEvent::kMouseDown || e == SessionEvent::kMouseUp ||
         e == SessionEvent::kMouseMove;
}

}  // namespace

std::string EncodeSessionHeader(const SessionHeader& h) {
  std::string out(kSignature);
  PutBytes(out, kSessionVersion, 2);
  PutBytes(out, h.RandomSeed, 4);
  PutBytes(out, h.MachineIdentity, 4);
  PutBytes(out, static_cast<uint32_t>(h.UtcSeconds), 4);
  PutBytes(out, h.ClockMs, 8);
  PutBytes(out, static_cast<uint8_t>(h.Config.ScreenMode), 1);
  PutBytes(out, static_cast<uint8_t>(h.Config.ResizingMethod), 1);
  PutBytes(out, SettingFlags(h.Config), 1);
  // The encoder writes at most kMaxSessionAdapters adapters, the most the decoder accepts.
  const size_t adapters = std::min(h.Adapters.size(), kMaxSessionAdapters);
  PutBytes(out, adapters, 1);
  for (size_t i = 0; i < adapters; ++i) out.append(h.Adapters[i].begin(), h.Adapters[i].end());
  return out;
}

std::string EncodeSessionRecord(const SessionRecord& r) {
  std::string out;
  // Each record opens with event (1 byte) and pass (4); a clock record adds 8 bytes, and closed
  // and draw records add nothing.
  PutBytes(out, static_cast<uint8_t>(r.Event), 1);
  PutBytes(out, static_cast<uint32_t>(r.Pass), 4);
  if (r.Event == SessionEvent::kClock) {
    PutBytes(out, r.ClockMs, 8);
    return out;
  }
  if (r.Event == SessionEvent::kClosed || r.Event == SessionEvent::kDraw) return out;
  // The other events carry a 1-byte code, mouse events add X and Y as 2 bytes each, and payload
  // events add a length (1 byte for text, 2 otherwise) and the bytes; a mouse-down is 10 bytes in
  // all.
  PutBytes(out, r.Code, 1);
  if (HasPosition(r.Event)) {
    // Signed coordinates are stored as their 16-bit pattern: -1 is written as 0xFFFF and decodes
    // back to -1.
    PutBytes(out, static_cast<uint16_t>(r.X), 2);
    PutBytes(out, static_cast<uint16_t>(r.Y), 2);
  }
  if (HasPayload(r.Event)) {
    PutBytes(out, r.Bytes.size(), r.Event == SessionEvent::kText ? 1 : 2);
    out.append(r.Bytes.begin(), r.Bytes.end());
  }
  return out;
}

std::optional<Session> DecodeSession(std::string_view bytes, std::string& error) {
  if (bytes.size() > kMaxSessionBytes) {
    error = "longer than " + std::to_string(kMaxSessionBytes) + " bytes";
    return std::nullopt;
  }
  // A view shorter than the signature compares unequal here, so it is reported as not a session.
  if (bytes.substr(0, kSignature.size()) != kSignature) {
    error = "not a recorded session";
    return std::nullopt;
  }
  Cursor in(bytes.substr(kSignature.size()));
  auto fail = [&](const std::string& what) {
    // Offsets in messages count from the start of the file, signature included.
    error = what + " at byte " + std::to_string(kSignature.size() + in.Offset());
    return std::nullopt;
  };
  uint64_t version = 0, seed = 0, identity = 0, utc = 0, clock = 0, mode = 0, resizing = 0,
           flags = 0, adapters = 0;
  if (!in.Take(2, version)) return fail("no version");
  // Only the exact kSessionVersion is read; any other version is refused.
  if (version != kSessionVersion) return fail("version " + std::to_string(version));
  if (!in.Take(4, seed) || !in.Take(4, identity) || !in.Take(4, utc) || !in.Take(8, clock) ||
      !in.Take(1, mode) || !in.Take(1, resizing) || !in.Take(1, flags) || !in.Take(1, adapters)) {
    return fail("header cut short");
  }
  // Screen mode must be 0 to 2, and the resizing method must be below kResizingMethods.
  if (mode > 2 || resizing >= kResizingMethods) return fail("settings out of range");
  if (adapters > kMaxSessionAdapters) return fail("too many adapters");
  Session session;
  SessionHeader& h = session.Header;
  h.RandomSeed = static_cast<uint32_t>(seed);
  h.MachineIdentity = static_cast<uint32_t>(identity);
  // The 4 stored bytes are read back as a signed 32-bit value.
  h.UtcSeconds = static_cast<int32_t>(static_cast<uint32_t>(utc));
  h.ClockMs = clock;
  h.Config.ScreenMode = static_cast<int>(mode);
  h.Config.ResizingMethod = static_cast<int>(resizing);
  ApplySettingFlags(static_cast<uint8_t>(flags), h.Config);
  for (uint64_t i = 0; i < adapters; ++i) {
    std::vector<uint8_t> address;
    if (!in.TakeBytes(6, address)) return fail("adapter cut short");
    std::array<uint8_t, 6>& a = h.Adapters.emplace_back();
    std::copy(address.begin(), address.end(), a.begin());
  }

  int32_t last_pass = 0;
  while (!in.AtEnd()) {
    // The count is checked before each record, so a session can hold exactly kMaxSessionRecords
    // records.
    if (session.Records.size() == kMaxSessionRecords) return fail("too many records");
    SessionRecord r;
    uint64_t event = 0, pass = 0, code = 0;
    if (!in.Take(1, event) || !in.Take(4, pass)) return fail("record cut short");
    // Events run from 1 up to kDraw's value; 0 is never a valid event.
    if (event == 0 || event > kLastEvent) return fail("unknown event " + std::to_string(event));
    // Pass numbers may repeat but never decrease, and none may exceed kMaxSessionPass.
    if (pass > kMaxSessionPass || static_cast<int32_t>(pass) < last_pass) {
      return fail("pass " + std::to_string(pass) + " out of order");
    }
    r.Event = static_cast<SessionEvent>(event);
    r.Pass = last_pass = static_cast<int32_t>(pass);
    if (r.Event == SessionEvent::kClock) {
      if (!in.Take(8, r.ClockMs)) return fail("record cut short");
    } else if (r.Event != SessionEvent::kClosed && r.Event != SessionEvent::kDraw) {
      if (!in.Take(1, code)) return fail("record cut short");
      r.Code = static_cast<uint8_t>(code);
      uint64_t x = 0, y = 0, length = 0;
      if (HasPosition(r.Event)) {
        if (!in.Take(2, x) || !in.Take(2, y)) return fail("record cut short");
        r.X = static_cast<int16_t>(static_cast<uint16_t>(x));
        r.Y = static_cast<int16_t>(static_cast<uint16_t>(y));
      }
      if (HasPayload(r.Event)) {
        const bool text = r.Event == SessionEvent::kText;
        if (!in.Take(text ? 1 : 2, length)) return fail("record cut short");
        // Only text has its own length limit; other payloads are bounded by their 2-byte length
        // and the file size.
        if (text && length > kMaxSessionText) return fail("text too long");
        // A payload length that runs past the end of the bytes fails here and is never allocated.
        if (!in.TakeBytes(static_cast<size_t>(length), r.Bytes)) return fail("payload cut short");
      }
    }
    session.Records.push_back(std::move(r));
  }
  return session;
}
