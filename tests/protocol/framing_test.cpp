#include "protocol/framing.h"

#include <gtest/gtest.h>

#include <vector>

#include "protocol/keystream.h"
#include "protocol/server_connection.h"

namespace {

struct HeaderCase {
  std::vector<uint8_t> bytes;
  FrameCut cut;
  size_t header;
  size_t length;
};

TEST(FramingTest, ServerHeaders) {
  const HeaderCase cases[] = {
      {{}, FrameCut::kNeedMore, 0, 0},
      {{5}, FrameCut::kNeedMore, 0, 0},
      {{5, 7, 1, 2, 3, 4, 5}, FrameCut::kFrame, 2, 7},  // 5 payload bytes
      {{2, 7, 0, 1, 2, 3, 4}, FrameCut::kFrame, 3, 7},  // 4: the spare byte is skipped
      {{10, 6, 0, 1, 2, 3}, FrameCut::kFrame, 3, 6},    // likewise for kind 10
      {{5, 7, 1, 2}, FrameCut::kNeedMore, 2, 7},        // incomplete
      {{5, 255, 44}, FrameCut::kNeedMore, 0, 0},        // long form, length not yet in
      {{5, 255, 44, 1}, FrameCut::kNeedMore, 4, 300},   // long form: 296 payload bytes
      {{2, 255, 4, 0}, FrameCut::kFrame, 4, 4},         // long form, no spare byte
      {{5, 2}, FrameCut::kFrame, 2, 2},                 // empty payload
      {{121, 2}, FrameCut::kFrame, 2, 2},               // the last kind
      {{122, 2}, FrameCut::kBad, 0, 0},                 // past the last kind
      {{5, 1}, FrameCut::kBad, 0, 0},                   // inside its header
      {{2, 2, 0}, FrameCut::kBad, 0, 0},                // inside kind 2's header
      {{5, 255, 3, 0}, FrameCut::kBad, 0, 0},           // inside the long header
  };
  for (const auto& c : cases) {
    FrameView view;
    const FrameCut cut = PeekServerFrame(c.bytes.data(), c.bytes.size(), view);
    EXPECT_EQ(cut, c.cut) << testing::PrintToString(c.bytes);
    if (cut == FrameCut::kBad || c.header == 0) continue;
    EXPECT_EQ(view.HeaderSize, c.header) << testing::PrintToString(c.bytes);
    EXPECT_EQ(view.Length, c.length) << testing::PrintToString(c.bytes);
  }
}

TEST(FramingTest, BuiltFramesCutBackToTheirPayload) {
  for (uint8_t type : {2, 5, 10, 121}) {
    for (size_t size : {0, 1, 251, 252, 253, 296, 65531}) {
      std::vector<uint8_t> payload(size, 0xA5), frame;
      ASSERT_TRUE(AppendServerFrame(type, payload.data(), size, frame));
      FrameView view;
      ASSERT_EQ(PeekServerFrame(frame.data(), frame.size(), view), FrameCut::kFrame);
      EXPECT_EQ(view.Length, frame.size());
      EXPECT_EQ(view.Length - view.HeaderSize, size) << int(type) << " " << size;
    }
    std::vector<uint8_t> too_long(65532), frame;
    EXPECT_FALSE(AppendServerFrame(type, too_long.data(), too_long.size(), frame));
    EXPECT_TRUE(frame.empty());
  }
  std::vector<uint8_t> payload(65532), frame;
  ASSERT_TRUE(AppendClientFrame(7, payload.data(), payload.size(), frame));
  EXPECT_EQ(frame[1] | frame[2] << 8, 65535);
  EXPECT_FALSE(AppendClientFrame(7, payload.data(), payload.size() + 1, frame));
}

// The first byte of every client frame, unscrambled with the same generators, is its kind.
TEST(FramingTest, KeystreamsOfBothEndsCancel) {
  RN_Gen a1, s1, b1, a2, s2, b2;
  for (RN_Gen* g : {&a1, &a2}) g->Seed(1);
  for (RN_Gen* g : {&s1, &s2}) g->Seed(2);
  for (RN_Gen* g : {&b1, &b2}) g->Seed(3);
  std::vector<uint8_t> plain(5000);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> wire = plain;
  AddKeystream(wire.data(), 1000, &a1, nullptr, &b1);
  AddKeystream(wire.data() + 1000, 4000, &a1, &s1, &b1);
  EXPECT_NE(wire, plain);
  // The reader may take the bytes in other pieces; only the byte order matters.
  RemoveKeystream(wire.data(), 999, &a2, nullptr, &b2);
  RemoveKeystream(wire.data() + 999, 1, &a2, nullptr, &b2);
  RemoveKeystream(wire.data() + 1000, 4000, &a2, &s2, &b2);
  EXPECT_EQ(wire, plain);
}

// Cutting without a socket: the bytes as they come out of the unscrambler.
TEST(FramingTest, CutterKeepsPartialFramesAndStopsAtBadOnes) {
  TServerConnection connection({});
  const std::vector<uint8_t> bytes = {5, 4, 1, 2, 6, 255, 5, 0, 9, 3};
  connection.CutReceived(bytes.data(), 3);
  EXPECT_TRUE(connection.Incoming.empty());
  connection.CutReceived(bytes.data() + 3, 6);
  ASSERT_EQ(connection.Incoming.size(), 2u);
  EXPECT_EQ(connection.Incoming[1]->Payload->ReadAll(), std::vector<uint8_t>{9});
  EXPECT_EQ(connection.ReceiveBuffer.size(), 0u);
  connection.CutReceived(bytes.data() + 9, 1);  // kind 3 begins
  EXPECT_EQ(connection.ReceiveBuffer.size(), 1u);
  const uint8_t bad = 1;  // length 1
  connection.CutReceived(&bad, 1);
  // No socket, so no notice; everything is dropped.
  EXPECT_TRUE(connection.Incoming.empty());
  EXPECT_TRUE(connection.ReceiveBuffer.empty());
}

TEST(FramingTest, StateHooksOfTheCutter) {
  TServerConnection connection({});
  connection.LoginPending = true;
  const std::vector<uint8_t> reply = {2, 7, 0, 1, 2, 3, 4};
  connection.CutReceived(reply.data(), reply.size());
  EXPECT_EQ(connection.State, kStateOpen);
  EXPECT_TRUE(connection.LoginPending);
  for (uint8_t kind : {3, 4}) {
    connection.LoginPending = true;
    const std::vector<uint8_t> frame = {kind, 2};
    connection.CutReceived(frame.data(), frame.size());
    EXPECT_FALSE(connection.LoginPending);
  }
}

}  // namespace
