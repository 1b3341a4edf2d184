#include "platform/input.h"

#include <gtest/gtest.h>

namespace {

TEST(InputTest, KeyKindsFollowTheHeldTable) {
  InputState in;
  in.PushKeyEvent(65, true);   // press
  in.PushKeyEvent(65, true);   // auto-repeat: held
  in.PushHeldKey(65);          // posted by the loop: held
  in.PushKeyEvent(65, false);  // release
  in.PushHeldKey(65);          // no longer down: nothing
  in.PushKeyEvent(66, false);  // released without a press seen (held before start)
  std::vector<std::pair<int, int>> got;
  for (const KeyEvent& e : in.KeyQueue) got.push_back({e.Key, e.Kind});
  std::vector<std::pair<int, int>> want = {
      {65, kKeyPressed}, {65, kKeyHeld}, {65, kKeyHeld}, {65, kKeyReleased}, {66, kKeyReleased}};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(in.IsKeyDown(65));
}

TEST(InputTest, QueuesDropWhatDoesNotFitBeforeTheNextPass) {
  InputState in;
  for (int i = 0; i < 150; ++i) {
    in.PushKeyEvent(i % 2 ? 70 : 71, i % 4 < 2);
    in.PushMouseEvent(kMouseMove, i, i, 0);
  }
  EXPECT_EQ(in.KeyQueue.Count, kInputQueueCapacity);
  EXPECT_EQ(in.MouseQueue.Count, kInputQueueCapacity);
  EXPECT_EQ(in.MouseQueue.Events[99].X, 99);
  // The state still follows the dropped events.
  EXPECT_EQ(in.MouseX, 149);
}

TEST(InputTest, MouseButtonsFollowTheirEvents) {
  InputState in;
  in.PushMouseEvent(kMouseDown, 5, 6, 2);
  EXPECT_TRUE(in.IsMouseButtonDown(2));
  EXPECT_FALSE(in.IsMouseButtonDown(1));
  in.PushMouseEvent(kMouseUp, 5, 6, 2);
  EXPECT_FALSE(in.IsMouseButtonDown(2));
}

TEST(InputTest, TypedCharactersKeepTheirPlaceAmongTheKeys) {
  InputState in;
  in.PushKeyEvent(16, true);  // Shift
  in.PushKeyEvent(65, true);  // A
  in.PushTypedChar('A', 65);  // ...typed by A
  in.PushTypedChar(0xE4, 0);  // a key with no code typed "ä"
  in.PushKeyEvent(65, false);
  in.PushTypedChar('\r', 13);  // control characters are no text
  in.PushTypedChar(127, 0);
  in.PushTypedChar('#', 300);  // a key out of range is credited to none
  in.PushKeyEvent(16, false);
  struct Entry {
    int key, kind, c;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> got;
  for (const KeyEvent& e : in.KeyQueue) got.push_back({e.Key, e.Kind, e.Char});
  const std::vector<Entry> want = {
      {16, kKeyPressed, 0},  {65, kKeyPressed, 0}, {65, kKeyTyped, 'A'}, {0, kKeyTyped, 0xE4},
      {65, kKeyReleased, 0}, {0, kKeyTyped, '#'},  {16, kKeyReleased, 0}};
  EXPECT_EQ(got, want);
  // Typed text takes its places in the same bounded queue.
  for (int i = 0; i < 150; ++i) in.PushTypedChar('x', 0);
  EXPECT_EQ(in.KeyQueue.Count, kInputQueueCapacity);
}

}  // namespace
