/*
 * Checks the session file format through its encoders and DecodeSession. A header and records
 * written with EncodeSessionHeader and EncodeSessionRecord decode back equal. Damaged or foreign
 * bytes are refused with an error that names the reason. SessionRecorder writes a clock record
 * only for passes whose time differs from the one PredictedClock gives. Each test builds its bytes
 * in memory except the recorder test, which writes a file into a TempFolder and reads it back.
 */
#include "app/session_file.h"

#include <gtest/gtest.h>

#include <string>

#include "app/session_recorder.h"
#include "tests/temp_folder.h"

namespace {

// UtcSeconds is negative and ClockMs needs more than 32 bits, so the round trip shows that both
// sign and width survive.
SessionHeader SomeHeader() {
  SessionHeader h;
  h.RandomSeed = 0xA1B2C3D4;
  h.MachineIdentity = 77;
  h.UtcSeconds = -5;
  h.ClockMs = 1ull << 40;
  h.Config.ScreenMode = 2;
  h.Config.ResizingMethod = kResizeInteger;
  h.Config.Music = false;
  h.Config.SoftPad = true;
  h.Adapters = {{1, 2, 3, 4, 5, 6}};
  return h;
}

// The passes never go down (1, 1, 1, 2, …, 9), as the decoder demands. The records also carry a
// non-ASCII text byte, a negative X, a payload of 300 bytes (more than one byte can count) and an
// empty payload.
std::vector<SessionRecord> SomeRecords() {
  return {
      {.Event = SessionEvent::kClock, .Pass = 1, .ClockMs = 123456789},
      {.Event = SessionEvent::kKeyDown, .Pass = 1, .Code = 38},
      {.Event = SessionEvent::kText, .Pass = 1, .Code = 65, .Bytes = {'a', 0xE4}},
      {.Event = SessionEvent::kMouseDown, .Pass = 2, .Code = 1, .X = -3, .Y = 479},
      {.Event = SessionEvent::kConnect, .Pass = 2, .Code = 1},
      {.Event = SessionEvent::kSent, .Pass = 2, .Code = 2, .Bytes = std::vector<uint8_t>(300, 9)},
      {.Event = SessionEvent::kReceived, .Pass = 3, .Code = 3, .Bytes = {}},
      {.Event = SessionEvent::kDraw, .Pass = 5},
      {.Event = SessionEvent::kClosed, .Pass = 9},
  };
}

std::string SomeFile() {
  std::string bytes = EncodeSessionHeader(SomeHeader());
  for (const SessionRecord& r : SomeRecords()) bytes += EncodeSessionRecord(r);
  return bytes;
}

TEST(SessionFileTest, WhatIsWrittenReadsBack) {
  std::string error;
  const std::optional<Session> session = DecodeSession(SomeFile(), error);
  ASSERT_TRUE(session) << error;
  const SessionHeader& h = session->Header;
  EXPECT_EQ(h.RandomSeed, 0xA1B2C3D4u);
  EXPECT_EQ(h.MachineIdentity, 77u);
  EXPECT_EQ(h.UtcSeconds, -5);
  EXPECT_EQ(h.ClockMs, 1ull << 40);
  EXPECT_EQ(h.Config.ResizingMethod, kResizeInteger);
  EXPECT_EQ(h.Config.ScreenMode, 2);
  EXPECT_FALSE(h.Config.Music);
  EXPECT_TRUE(h.Config.SoftPad);
  // SomeHeader never sets ChatLog, so this checks that its default reads back as true.
  EXPECT_TRUE(h.Config.ChatLog);
  ASSERT_EQ(h.Adapters.size(), 1u);
  EXPECT_EQ(h.Adapters[0][5], 6);
  EXPECT_EQ(session->Records, SomeRecords());
}

// Whatever the file holds, reading it ends with a session or a reason, never past its end.
TEST(SessionFileTest, DamagedFilesAreRefusedWithAReason) {
  const std::string good = SomeFile();
  const std::string header = EncodeSessionHeader(SomeHeader());
  auto with_version = [&](uint8_t v) {
    std::string b = good;
    // Index 9 is the byte right after the nine letters of "MVSESSION", the opening the "too long"
    // case also uses; setting it to 2 must give "version 2".
    b[9] = static_cast<char>(v);
    return b;
  };
  auto record = [](SessionRecord r) { return EncodeSessionRecord(r); };
  std::string many_adapters = header;
  // With one six-byte adapter in the header, this is the byte just ahead of the header's last six
  // bytes; setting it to 17 must give "too many adapters".
  many_adapters[header.size() - 7] = 17;
  std::string long_text = record({.Event = SessionEvent::kText, .Pass = 1, .Code = 65});
  // Overwrites the record's last byte with kMaxSessionText + 1 and then appends that many bytes,
  // so the text is one byte over the limit.
  long_text.back() = static_cast<char>(kMaxSessionText + 1);
  long_text += std::string(kMaxSessionText + 1, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"empty", "", "not a recorded session"},
      {"other file", "GIF89a....", "not a recorded session"},
      {"newer version", with_version(2), "version 2"},
      {"header cut", header.substr(0, 20), "header cut short"},
      {"settings", header.substr(0, 31) + std::string(1, 7) + header.substr(32),
       "settings out of range"},
      {"adapters", many_adapters, "too many adapters"},
      {"record cut", good.substr(0, good.size() - 3), "record cut short"},
      {"payload cut",
       header + record({.Event = SessionEvent::kSent, .Pass = 1, .Code = 2, .Bytes = {1, 2, 3}})
                    .substr(0, 9),
       "payload cut short"},
      {"unknown event", header + std::string("\x2A\x01\0\0\0", 5), "unknown event 42"},
      {"event zero", header + std::string(5, '\0'), "unknown event 0"},
      {"backwards",
       header + record({.Event = SessionEvent::kDraw, .Pass = 5}) +
           record({.Event = SessionEvent::kDraw, .Pass = 4}),
       "pass 4 out of order"},
      {"pass too far", header + record({.Event = SessionEvent::kDraw, .Pass = kMaxSessionPass + 1}),
       "out of order"},
      {"long text", header + long_text, "text too long"},
      {"too long", "MVSESSION" + std::string(kMaxSessionBytes, '\0'), "longer than"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeSession(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

// The recorder keeps a clock only where it is not 25 ms on from the last one, and the
// replay's rule gives back every pass's time.
TEST(SessionFileTest, TheRecorderKeepsOnlyUnforeseenClocks) {
  TempFolder dir;
  const std::string path = dir.path + "/s.mvs";
  SessionHeader header;
  header.ClockMs = 1000;
  const uint64_t times[] = {1025, 1050, 1075, 3000, 3025, 3060};
  {
    SessionRecorder recorder(path, header);
    ASSERT_TRUE(recorder.Ok());
    // Starting from 1000, the times 1025, 1050 and 1075 each come 25 ms after the one before, so
    // they leave no record. 3000 breaks the step and is kept at pass 4. 3025 follows it. 3060 is
    // not 3050 and is kept at pass 6.
    for (int pass = 1; pass <= 6; ++pass) recorder.BeginPass(pass, times[pass - 1]);
  }
  std::string error;
  const std::optional<Session> session = DecodeSession(dir.Read("s.mvs"), error);
  ASSERT_TRUE(session) << error;
  ASSERT_EQ(session->Records.size(), 2u);
  EXPECT_EQ(session->Records[0].Pass, 4);
  EXPECT_EQ(session->Records[1].Pass, 6);
  int32_t clock_pass = 0;
  uint64_t clock_ms = header.ClockMs;
  size_t next = 0;
  // Replays the way a player would: the latest clock record up to this pass sets the base. For
  // pass 5 the base is (pass 4, 3000), and PredictedClock must give 3025.
  for (int pass = 1; pass <= 6; ++pass) {
    if (next < session->Records.size() && session->Records[next].Pass == pass) {
      clock_pass = pass;
      clock_ms = session->Records[next++].ClockMs;
    }
    EXPECT_EQ(PredictedClock(clock_pass, clock_ms, pass), times[pass - 1]) << pass;
  }
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // it holds what was typed
}

}  // namespace
