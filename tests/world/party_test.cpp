// The party model: members in the server's order, the next one leading when the leader goes.

#include "world/party.h"

#include <gtest/gtest.h>

namespace {

TEST(Party, TheNextMemberLeadsWhenTheLeaderLeaves) {
  ZO_Party party;
  party.AddMember({"Bram", 20, 7, kPartyLeader, 20});
  party.AddMember({"Mira", 14, 9, kPartyMember, 10});
  party.AddMember({"Ola", 3, 11, kPartyMember, 5});
  EXPECT_FALSE(party.RemoveMember(8));
  EXPECT_TRUE(party.RemoveMember(9));  // a plain member: nobody's role changes
  EXPECT_EQ(party.Members[0].Role, kPartyLeader);
  EXPECT_EQ(party.Members[1].Role, kPartyMember);
  EXPECT_TRUE(party.RemoveMember(7));
  ASSERT_EQ(party.Members.size(), 1u);
  EXPECT_EQ(party.Members[0].Name, "Ola");
  EXPECT_EQ(party.Members[0].Role, kPartyLeader);
  ASSERT_NE(party.FindMember(11), nullptr);
  EXPECT_EQ(party.FindMember(7), nullptr);
  EXPECT_TRUE(party.RemoveMember(11));
  EXPECT_TRUE(party.Members.empty());
}

}  // namespace
