#include "audio/request_slot.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(RequestSlotTest, NewerRequestReplacesAnUntakenOne) {
  RequestSlot slot;
  EXPECT_FALSE(slot.Pending());
  EXPECT_FALSE(slot.Take());
  slot.Post("first");
  slot.Post("second");
  EXPECT_TRUE(slot.Pending());
  EXPECT_EQ(slot.Take(), "second");
  EXPECT_FALSE(slot.Pending());
  slot.Post("");  // an empty name is a request too (stop the music)
  EXPECT_EQ(slot.Take(), "");
  slot.Post("left for the destructor");
}

// The worker only ever sees whole names, in the order they were posted.
TEST(RequestSlotTest, WorkerSeesWholeNamesInOrder) {
  constexpr int kPosts = 20000;
  RequestSlot slot;
  std::thread worker([&] {
    int last = -1;
    while (last < kPosts - 1) {
      std::optional<std::string> name = slot.Take();
      if (!name) continue;
      ASSERT_EQ(name->size(), 40u) << *name;
      const int n = std::stoi(name->substr(name->find_first_not_of('x')));
      ASSERT_GT(n, last);
      last = n;
    }
  });
  for (int i = 0; i < kPosts; ++i) {
    std::string name = std::to_string(i);
    slot.Post(std::string(40 - name.size(), 'x') + name);
  }
  worker.join();
}

}  // namespace
