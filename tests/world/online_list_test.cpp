// The online list: sorted by name within first-letter buckets, equal names in arrival order,
// and the three views picked by the entries' flags.

#include "world/online_list.h"

#include <gtest/gtest.h>

namespace {

OnlineListEntry Entry(std::string name, bool a = false, bool b = false, uint8_t icon = 0) {
  OnlineListEntry e;
  e.Name = std::move(name);
  e.FlagA = a;
  e.FlagB = b;
  e.Icon = icon;
  return e;
}

std::vector<std::string> Names(const ZO_OnlineList& list) {
  std::vector<std::string> names;
  for (size_t i = 0; i < list.Count(); ++i) names.push_back(list.At(i).Name);
  return names;
}

TEST(OnlineList, SortsByNameKeepingEqualNamesInArrivalOrder) {
  ZO_OnlineList list;
  list.Read({Entry("Dunmo"), Entry("Akra"), Entry("Ak"), Entry("Dar")}, 500);
  EXPECT_TRUE(list.Exists());
  EXPECT_EQ(list.ReceivedAt(), 500u);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Ak", "Akra", "Dar", "Dunmo"}));
  OnlineListEntry first = Entry("Bo", false, false, 1), second = Entry("Bo", false, false, 2);
  list.Read({second, Entry("Zed"), first}, 600);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Bo", "Bo", "Zed"}));
  EXPECT_EQ(list.At(0).Icon(), 2);
  // A name without a capital (no writer makes one) goes last instead of tripping anything.
  list.Read({Entry(""), Entry("Ann")}, 700);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Ann", ""}));
}

TEST(OnlineList, ViewsPickTheirFlagsAndWrapAround) {
  ZO_OnlineList list;
  list.SelectView(2);  // no list yet: nothing changes
  EXPECT_EQ(list.View(), 0);
  EXPECT_EQ(list.Count(), 0u);
  list.Read({Entry("Both", true, true), Entry("Afriend", true), Entry("Bee", false, true),
             Entry("Icon", false, false, 6), Entry("Plain", false, false, 3)},
            1);
  const std::vector<std::vector<std::string>> views = {
      {"Afriend", "Bee", "Both", "Icon", "Plain"}, {"Afriend", "Both"}, {"Bee", "Both"}, {"Icon"}};
  for (int32_t view = 0; view < kOnlineViews; ++view) {
    list.SelectView(view);
    EXPECT_EQ(Names(list), views[static_cast<size_t>(view)]) << view;
  }
  list.SelectView(4);
  EXPECT_EQ(list.View(), 0);
  // A new list starts on view 0 again.
  list.SelectView(1);
  list.Read({Entry("Solo")}, 2);
  EXPECT_EQ(list.View(), 0);
  list.Clear();
  EXPECT_FALSE(list.Exists());
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
