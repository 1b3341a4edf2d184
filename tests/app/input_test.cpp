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

TEST(InputTest, MouseButtonsAndTypedCharacters) {
  InputState in;
  in.PushMouseEvent(kMouseDown, 5, 6, 2);
  EXPECT_TRUE(in.IsMouseButtonDown(2));
  EXPECT_FALSE(in.IsMouseButtonDown(1));
  in.PushMouseEvent(kMouseUp, 5, 6, 2);
  EXPECT_FALSE(in.IsMouseButtonDown(2));

  in.PushKeyEvent(65, true);
  in.AttachTypedChar('a');
  in.AttachTypedChar('b');  // the event already carries its character
  in.PushKeyEvent(65, false);
  in.AttachTypedChar('c');  // releases type nothing
  EXPECT_EQ(in.KeyQueue.Events[0].Char, 'a');
  EXPECT_EQ(in.KeyQueue.Events[1].Char, 0);
}

}  // namespace
