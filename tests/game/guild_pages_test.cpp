// The guild master's pages in the client against a scripted server: which points a player sees
// by guild and rank, the tag rule, the forms and boxes and what they send, the answers to
// lookups and management requests, and the guild messages (MORVANE_UPDATE_GOLDEN=1 rewrites
// the pictures).

#include <gtest/gtest.h>

#include "game/windows/guild_pages.h"
#include "game/windows/interaction_window.h"
#include "library/frame_buffer.h"
#include "protocol/guild_messages.h"
#include "protocol/npc_interaction.h"
#include "tests/game/interaction_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/toolkit.h"
#include "world/pc.h"

namespace {

constexpr int32_t kGold = 0;
constexpr uint32_t kMasterRef = 77;

// The player enters as Mira holding 100 gold; Membership and Open deliver server messages straight
// to the client, so each test sets the guild and rank it needs before opening the guild master's
// window.
class GuildPagesTest : public InteractionPagesTest {
 protected:
  void BeforeEntering() override {
    welcome.Name = "Mira";
    welcome.Items = {{kGold, 100, 1}};
  }
  // A member of this rank, or guildless without one.
  void Membership(std::optional<uint8_t> rank) {
    // A guildless player is sent as a membership whose first field is 0, with empty names and tag
    // and rank 0.
    Deliver(server_kind::kGuildMembership,
            GuildMembershipPayload(rank ? GuildMembership{1, "Oak Knights", "OAK", *rank, "Knight"}
                                        : GuildMembership{0, "", "", 0, ""}));
  }
  void Open() {
    Deliver(server_kind::kNpcInteraction,
            TitledInteractionPayload(npc_service::kGuildMaster, kMasterRef, "Guild master"));
    ASSERT_NE(Window(), nullptr);
  }
};

// By the shown counts: no guild gives two points, rank 3 gives four with a two-point management
// page, rank 0 gives four with a five-point one, and rank 5 gives three.
TEST_F(GuildPagesTest, PointsFollowTheGuildAndTheRank) {
  Open();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Information | Learn more about a guild",
                                               "Administration | Join, leave, register"}));
  PressRow(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Join guild | Join an existing guild",
                                               "Register guild | Create your own guild"}));
  Window()->Close();

  Membership(3);
  Open();
  EXPECT_EQ(Shown().size(), 4u);
  PressRow(2);  // Management
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ranking | Assign rank to member",
                                               "Remove member | Remove a member from the guild"}));
  // GoBack returns to the main page without closing the window, so row 1 then opens
  // Administration.
  Window()->GoBack();
  PressRow(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Leave guild | Leave your current guild"}));
  Window()->Close();

  Membership(0);
  Open();
  Draw();
  // Only the top 640 by 309 part of the surface is compared with the picture.
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "guild_main_page"),
      "");
  PressRow(2);
  EXPECT_EQ(Shown().size(), 5u);
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "guild_management"),
      "");
  // A rank past 4 sees no management at all.
  Window()->Close();
  Membership(5);
  Open();
  EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(GuildPagesTest, TagsAreCheckedAndSentInUpperCase) {
  Open();
  PressRow(0);  // Information
  struct Case {
    std::string Typed, Notice;
  };
  // The lookup box admits letters only.
  for (const Case& c :
       {Case{"abcd", "A guild tag must consist of\n2 or 3 characters."}, Case{"kn", ""}}) {
    // A four-letter tag is refused with a notice and sends nothing, while a two-letter one goes
    // out, so only one lookup is expected below.
    PressRow(0);
    FillAndConfirm(Newest<ZO_InputBox>(*client), {c.Typed});
    if (c.Notice.empty()) {
      EXPECT_EQ(OpenNotice(), nullptr);
    } else {
      EXPECT_EQ(NoticeText(), c.Notice) << c.Typed;
      CloseNotice();
      // The refused box is deleted so the next pass of the loop fills a fresh one.
      delete Newest<ZO_InputBox>(*client);
    }
  }
  const auto lookups = Requests(client_kind::kGuildLookup, ReadGuildLookup);
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(lookups[0].Tag, "KN");
  // Row 0 of the information page asks for details, so Members is false; row 1 asks for the member
  // list, as the next test shows.
  EXPECT_FALSE(lookups[0].Members);
  // The details become a page of lines; the box goes.
  Deliver(server_kind::kGuildLookupResult,
          GuildLookupResultPayload({0, {"Knights of Nettle [KN]", "Owner: Bram"}}));
  EXPECT_EQ(Newest<ZO_InputBox>(*client), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Knights of Nettle [KN]", "Owner: Bram"}));
  EXPECT_TRUE(Window()->BackButton->Visible);

  // The tag fields admit letters only; a digit that got in anyway is refused.
  {
    // CheckGuildTag is called directly under a toolkit scope for the client's interface, and its
    // refusal appears as a notice on that client.
    ZO_ToolkitScope scope(*client->Interface);
    EXPECT_EQ(CheckGuildTag("k1"), std::nullopt);
  }
  EXPECT_EQ(NoticeText(), "A guild tag may not contain\nany special characters.");
  CloseNotice();
  Window()->GoBack();
  PressRow(1);  // Administration
  PressRow(0);  // Join guild
  PressLink();
  // The join form takes the tag and the recruiter's name; the lower-case tag is sent as OAK and
  // the window closes.
  FillAndConfirm(Newest<ZO_MultipleInputBox>(*client), {"oak", "Bram"});
  EXPECT_EQ(Window(), nullptr);
  const auto joins = Requests(client_kind::kGuildMembership, ReadGuildMembershipRequest);
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].Tag, "OAK");
  EXPECT_EQ(joins[0].Recruiter, "Bram");
}

TEST_F(GuildPagesTest, ALookupOfAnUnknownGuildKeepsTheBox) {
  Open();
  PressRow(0);
  PressRow(1);  // Member list
  FillAndConfirm(Newest<ZO_InputBox>(*client), {"XY"});
  EXPECT_TRUE(Requests(client_kind::kGuildLookup, ReadGuildLookup).at(0).Members);
  // Result code 1 with no lines means the guild is unknown: a notice appears and the box stays for
  // another try.
  Deliver(server_kind::kGuildLookupResult, GuildLookupResultPayload({1, {}}));
  EXPECT_EQ(NoticeTitle(), "Guild doesn't exist");
  CloseNotice();
  EXPECT_NE(Newest<ZO_InputBox>(*client), nullptr);
}

TEST_F(GuildPagesTest, RankNameFormsHaveTheRanksTheRankMayRename) {
  // Rank 0 gets twelve fields captioned Rank 01 to Rank 12, while rank 1 gets ten starting at Rank
  // 03.
  for (uint8_t rank : {0, 1}) {
    Membership(rank);
    Open();
    PressRow(2);  // Management
    const size_t ranking = rank == 0 ? 1 : 1;
    PressRow(ranking);  // Ranking | Manage member rankings
    PressLink();
    auto* form = Newest<ZO_MultipleInputBox>(*client);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Fields.size(), rank == 0 ? 12u : 10u);
    EXPECT_EQ(form->Captions.front()->Text, rank == 0 ? "Rank 01:" : "Rank 03:");
    EXPECT_EQ(form->Captions.back()->Text, "Rank 12:");
    delete form;
    Window()->Close();
  }
  // FirstGivableRank gives 8 for rank 4 and nothing for rank 5, in line with no management past
  // rank 4.
  EXPECT_EQ(FirstGivableRank(4), 8);
  EXPECT_EQ(FirstGivableRank(5), std::nullopt);
}

TEST_F(GuildPagesTest, ManagementAnswersCloseTheFormOrExplain) {
  Membership(0);
  Open();
  PressRow(2);
  PressRow(0);  // Modify guild
  // A two-letter description is refused with a notice, and the box stays for the corrected text
  // that is then sent.
  FillAndConfirm(Newest<ZO_InputBox>(*client), {"ab"});
  EXPECT_EQ(NoticeTitle(), "Invalid description");
  CloseNotice();
  FillAndConfirm(Newest<ZO_InputBox>(*client), {"We hunt wolves"});
  const auto sent = Requests(client_kind::kGuildManage, ReadGuildManageRequest);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Description, "We hunt wolves");
  // A refusal of another request is not this one's answer; its own refusal explains.
  Deliver(server_kind::kGuildManageResult, GuildManageResultPayload({2, 1}));
  EXPECT_EQ(OpenNotice(), nullptr);
  // The result's first field names the request and the second is its code, so request 0 with code
  // 1 is this form's refusal.
  Deliver(server_kind::kGuildManageResult, GuildManageResultPayload({0, 1}));
  EXPECT_EQ(NoticeText(), "You can't change the guild description.");
  CloseNotice();
  ASSERT_NE(Newest<ZO_InputBox>(*client), nullptr);
  // Confirming the box again and answering request 0 with code 0 closes the box and returns to the
  // owner's four-point main page.
  ClickCentre(OkButton(Newest<ZO_InputBox>(*client)));
  Deliver(server_kind::kGuildManageResult, GuildManageResultPayload({0, 0}));
  EXPECT_EQ(Newest<ZO_InputBox>(*client), nullptr);
  EXPECT_EQ(Shown().size(), 4u);  // back on the main page
}

TEST_F(GuildPagesTest, DepositsAreCheckedAgainstTheGoldHeld) {
  // Rank 7 sees no management, so row 2 of the main page is the bank account.
  Membership(7);
  Open();
  PressRow(2);  // Bank Account
  struct Case {
    std::string Typed, Title;
  };
  // Empty and zero amounts are invalid, and 101 is more than the 100 gold held; exactly 100 is
  // sent and closes the box.
  for (const Case& c : {Case{"", "Invalid data"}, Case{"0", "Invalid data"},
                        Case{"101", "Not enough gold"}, Case{"100", ""}}) {
    PressLink();
    FillAndConfirm(Newest<ZO_InputBox>(*client), {c.Typed});
    if (c.Title.empty()) {
      EXPECT_EQ(OpenNotice(), nullptr);
      EXPECT_EQ(Newest<ZO_InputBox>(*client), nullptr);
    } else {
      EXPECT_EQ(NoticeTitle(), c.Title) << c.Typed;
      CloseNotice();
      delete Newest<ZO_InputBox>(*client);
    }
  }
  const auto deposits = Requests(client_kind::kGuildDeposit, ReadGuildDeposit);
  ASSERT_EQ(deposits.size(), 1u);
  EXPECT_EQ(deposits[0], 100u);
}

TEST_F(GuildPagesTest, GuildMessagesSetTheMembershipAndAskTheRecruiter) {
  // A join request to a player in no guild is ignored.
  Deliver(server_kind::kGuildJoinRequest, GuildApplicantPayload("Ola"));
  EXPECT_EQ(Newest<ZO_PromptWindow>(*client), nullptr);
  // Rank 6 sets InGuild, the player's tag and the tag on the player's own character.
  Membership(6);
  const PlayerValues& player = State().Player;
  EXPECT_TRUE(player.InGuild);
  EXPECT_EQ(player.OwnGuildTag, "OAK");
  EXPECT_EQ(State().MainChar->GuildTag, "OAK");
  // A membership message with first field 2 and empty name and tag changes only the rank and its
  // name, so the guild name stays Oak Knights.
  Deliver(server_kind::kGuildMembership, GuildMembershipPayload({2, "", "", 2, "Leader"}));
  EXPECT_EQ(player.GuildRank, 2u);
  EXPECT_EQ(player.GuildRankName, "Leader");
  EXPECT_EQ(player.GuildName, "Oak Knights");

  // Now that the player is a member, Ola's request brings a prompt, and OK sends an acceptance
  // naming Ola.
  Deliver(server_kind::kGuildJoinRequest, GuildApplicantPayload("Ola"));
  auto* prompt = Newest<ZO_PromptWindow>(*client);
  ASSERT_NE(prompt, nullptr);
  ClickCentre(OkButton(prompt));
  const auto answers = Requests(client_kind::kGuildJoinAnswer, ReadGuildJoinAnswer);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].Accept);
  EXPECT_EQ(answers[0].Applicant, "Ola");

  // Codes on join and creation results become notices: 4 for an absent recruiter, 5 for a tag
  // already in use.
  Deliver(server_kind::kGuildJoinResult, GuildCodePayload(4));
  EXPECT_EQ(NoticeTitle(), "Recruiter not present");
  CloseNotice();
  Deliver(server_kind::kGuildNotCreated, GuildCodePayload(5));
  EXPECT_EQ(NoticeText(), "Guild tag is already in use.");
  CloseNotice();
  // A first field of 0 leaves the guild and clears the character's tag.
  Deliver(server_kind::kGuildMembership, GuildMembershipPayload({0, "", "", 0, ""}));
  EXPECT_FALSE(player.InGuild);
  EXPECT_EQ(State().MainChar->GuildTag, "");
}

}  // namespace
