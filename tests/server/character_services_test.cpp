// The character's own services on the dev server: the experience details and the table of
// adventurers, reputation with its daily limit, renaming at the operator's request, marriage
// approvals, the wedding and divorces, each checked and kept in the store.

#include <gtest/gtest.h>

#include <sstream>

#include "data/experience_curve.h"
#include "protocol/action_requests.h"
#include "protocol/character_services.h"
#include "tests/server/social_fixture.h"

namespace {

// The NPC ids that the wedding requests use for Odile and Anselm.
constexpr uint32_t kOdile = 1, kAnselm = 2;
constexpr uint8_t kScholar = 153, kOfficiant = 157;
// Seconds in a day. Adding this to unix_now moves ratings on to the next day.
constexpr int64_t kDay = 24 * 3600;
// Mary's, within her first level.
const uint32_t kExperience = ExpForLevel(2) / 2;

// Mary, Tomas and Lena carry 10,000 gold each; the registry and the priest stand in reach.
class CharacterServicesTest : public SocialTest {
 protected:
  void SetUp() override {
    SocialTest::SetUp();
    // Stops if the base setup failed, before a world is started on it.
    if (HasFatalFailure()) return;
    WorldOptions options = Calm();
    // The world reads unix_now for the date, and tests move it by hand.
    options.UnixNow = [this] { return unix_now; };
    options.RatingsPerDay = 1;
    Residents = {{3, 1, kScholar, 0, "Odile", "registry", "", 0, 0, ""},
                 {3, 3, kOfficiant, 0, "Anselm", "priest", "", 0, 0, ""}};
    // Every gold stack becomes 10,000. Mary also gets kExperience and a pending rename question.
    // The ASSERT inside the lambda returns only from the lambda.
    Start(options, [this](const std::string& name, CharacterRecord& c) {
      for (InventoryEntry& e : c.Items) {
        if (e.Type == kGold) e.Amount = 10000;
      }
      if (name == "Mary") {
        c.Experience = kExperience;
        ASSERT_TRUE(store->AskRename("Mary"));
      }
    });
  }
  std::optional<CharacterRecord> Stored(const std::string& name) {
    // Settles first so that pending saves reach the store before it is read.
    Settle();
    return store->LoadCharacter(PlayerOf(name)->Character.Id);
  }
  void Register(const std::string& name, uint8_t mode, const std::string& partner) {
    Send(name, client_kind::kRegistration, RegistrationRequestPayload({mode, partner}));
    // Register settles but Rate does not, so rating answers are read at once.
    Settle();
  }
  void Rate(const std::string& from, const std::string& to, uint8_t rating) {
    Send(from, client_kind::kRateReputation, ReputationRatingPayload({to, rating}));
  }
  const CharacterServices& Services(const std::string& name) {
    return PlayerOf(name)->Character.Services;
  }

  int64_t unix_now = 1'800'000'000;
};

TEST_F(CharacterServicesTest, TheDetailsCountTodaysExperienceAndTimeAndTheTableRanksPlayers) {
  const CharacterRecord& mary = PlayerOf("Mary")->Character;
  const uint32_t next = ExpForLevel(mary.Level + 1);
  // One hour of play time.
  now += 3600 * 1000;
  Send("Mary", client_kind::kTopBarRightButton, std::make_unique<TBitStream>());
  const Lines told = Told("Mary");
  ASSERT_EQ(told.size(), 1u);
  // Reads the numbers after the "87 figures" prefix. f[2] is what remains to the next level: next
  // - kExperience.
  std::istringstream figures(told[0].substr(std::string("87 figures").size()));
  std::vector<uint32_t> f(8);
  for (uint32_t& value : f) figures >> value;
  // About an hour played and nothing gained today: the hour's average is the whole experience.
  EXPECT_EQ(f[0], kExperience);
  EXPECT_EQ(f[1], next);
  EXPECT_EQ(f[2], next - kExperience);
  EXPECT_EQ(f[3], 0u);
  EXPECT_NEAR(f[4], kExperience, 5);
  EXPECT_EQ(f[5], 0u);

  Send("Tomas", client_kind::kTopBarLeftButton, std::make_unique<TBitStream>());
  const Lines table = Told("Tomas");
  ASSERT_EQ(table.size(), 1u);
  // rfind at position 0 tests for a prefix, so Mary must rank first.
  EXPECT_EQ(table[0].rfind("107 table Adventurers in the world | 1. | Mary", 0), 0u) << table[0];
  // The empty requests carry nothing.
  auto stray = NewPayload();
  // A payload holding one stray byte must draw no reply.
  stray->WriteBits(1, 8);
  Send("Tomas", client_kind::kTopBarRightButton, std::move(stray));
  EXPECT_EQ(Told("Tomas"), Lines{});
}

TEST_F(CharacterServicesTest, EachPlayerRatesAnotherOnceADayAndAtMostTheDailyNumber) {
  struct Case {
    std::string To;
    uint8_t Rating, Code;
  };
  // A second rating of Tomas on the same day waits. Rating oneself is ignored, and an unknown name
  // fails.
  for (const Case& c :
       {Case{"Tomas", 2, reputation_code::kDone}, Case{"Tomas", 0, reputation_code::kWait},
        Case{"Mary", 2, reputation_code::kIgnored}, Case{"Nobody", 2, reputation_code::kFailed},
        // Past the daily number of one.
        Case{"Lena", 0, reputation_code::kWait}}) {
    SCOPED_TRACE(c.To);
    Rate("Mary", c.To, c.Rating);
    EXPECT_EQ(Told("Mary"), Lines{"112 code " + std::to_string(c.Code)});
  }
  // A rating of 2 adds 1 to Tomas. A rating of 0 takes 1 away, as Lena's -1 shows.
  EXPECT_EQ(Services("Tomas").Reputation, 1);
  EXPECT_EQ(Services("Lena").Reputation, 0);
  Rate("Tomas", "Lena", 0);
  EXPECT_EQ(Services("Lena").Reputation, -1);

  // The limit outlives a save; the next day it starts afresh.
  const std::optional<CharacterRecord> stored = Stored("Mary");
  ASSERT_TRUE(stored);
  // The stored record keeps today's single rating.
  EXPECT_EQ(stored->Services.Ratings.size(), 1u);
  // A day later Mary may rate Tomas again. He reaches 2, and that value is saved.
  unix_now += kDay;
  Rate("Mary", "Tomas", 2);
  EXPECT_EQ(Told("Mary"), Lines{"112 code 0"});
  EXPECT_EQ(Services("Tomas").Reputation, 2);
  EXPECT_EQ(Stored("Tomas")->Services.Reputation, 2);
}

TEST_F(CharacterServicesTest, ANewNameOnlyWhenTheOperatorAsksAndOnlyAFreeOne) {
  // The question came when Mary entered; Tomas was never asked.
  const std::optional<CharacterRecord> mary = Stored("Mary");
  ASSERT_TRUE(mary && mary->Services.RenameAsked);
  // Tomas was never asked to rename, so he is refused with code 3.
  Send("Tomas", client_kind::kRenameCharacter, RenameRequestPayload("Tomasz"));
  Settle();
  EXPECT_EQ(Told("Tomas"), Lines{"106 code 3"});

  struct Case {
    std::string Name;
    uint8_t Code;
  };
  // "tomas" is taken whatever its case, and "Al" is refused. "marianne" is accepted and stored as
  // "Marianne". After that, "Marion" is refused because the question has been used up.
  for (const Case& c :
       {Case{"tomas", rename_code::kNameTaken}, Case{"Al", rename_code::kNameRefused},
        Case{"marianne", rename_code::kRenamed}, Case{"Marion", rename_code::kCannotRename}}) {
    SCOPED_TRACE(c.Name);
    Send("Mary", client_kind::kRenameCharacter, RenameRequestPayload(c.Name));
    Settle();
    EXPECT_EQ(Told("Mary"), Lines{"106 code " + std::to_string(c.Code)});
  }
  const std::optional<CharacterRecord> renamed = Stored("Marianne");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->Name, "Marianne");
  EXPECT_FALSE(renamed->Services.RenameAsked);
  // AskRename returns false for a name that has no character.
  EXPECT_FALSE(store->AskRename("Nobody"));
}

TEST_F(CharacterServicesTest, ApprovalsWeddingAndDivorceMoveGoldOnceAndKeepBothSides) {
  struct Case {
    std::string Who;
    uint8_t Mode;
    std::string Partner;
    std::string Answer;
  };
  // An unknown partner gives code 1 and oneself in any case gives code 2. A divorce while single
  // gives code 3. Mutual approvals each give code 0.
  for (const Case& c : {Case{"Mary", registration::kMarriage, "Nobody", "118 mode 0 code 1"},
                        Case{"Mary", registration::kMarriage, "mary", "118 mode 0 code 2"},
                        Case{"Mary", registration::kDivorce, "Tomas", "118 mode 1 code 3"},
                        Case{"Mary", registration::kMarriage, "tomas", "118 mode 0 code 0"},
                        Case{"Tomas", registration::kMarriage, "Mary", "118 mode 0 code 0"}}) {
    SCOPED_TRACE(c.Who + " " + c.Partner);
    Register(c.Who, c.Mode, c.Partner);
    Lines told = Told(c.Who);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), c.Answer);
  }
  EXPECT_EQ(Services("Mary").Approval, "Tomas");
  // The approval cost Mary 500 of her 10,000.
  EXPECT_EQ(AmountHeld(PlayerOf("Mary")->Character.Items, kGold), 9500u);

  // The wedding at Anselm tells both partners. Tomas's stored record then names Mary, and his
  // approval has been used up.
  Send("Mary", client_kind::kWedding, WeddingRequestPayload(kAnselm));
  EXPECT_EQ(Told("Mary"), Lines{"119 married Tomas"});
  EXPECT_EQ(Told("Tomas"), Lines{"119 married Mary"});
  const std::optional<CharacterRecord> tomas_stored = Stored("Tomas");
  ASSERT_TRUE(tomas_stored);
  EXPECT_EQ(tomas_stored->Services.SpouseId, PlayerOf("Mary")->Character.Id);
  EXPECT_EQ(tomas_stored->Services.Spouse, "Mary");
  EXPECT_EQ(tomas_stored->Services.Approval, "");

  Register("Lena", registration::kMarriage, "Mary");
  Told("Lena");
  // Mary is married now, so she cannot approve Lena (code 5). Divorcing someone who is not her
  // spouse gives code 3.
  Register("Mary", registration::kMarriage, "Lena");
  EXPECT_EQ(Told("Mary"), Lines{"118 mode 0 code 5"});
  Register("Mary", registration::kDivorce, "Lena");
  EXPECT_EQ(Told("Mary"), Lines{"118 mode 1 code 3"});

  // Tomas leaves; Mary's divorce ends his side of the marriage in the store too.
  const int64_t tomas_id = PlayerOf("Tomas")->Character.Id;
  Disconnect(*tomas);
  Settle();
  // The divorce works while Tomas is offline. It charges 7,500 and clears his stored spouse.
  Register("Mary", registration::kDivorce, "tomas");
  EXPECT_EQ(Told("Mary"), (Lines{"42 removed 0 x7500", "118 mode 1 code 0", "119 divorced"}));
  Settle();
  const std::optional<CharacterRecord> left = store->LoadCharacter(tomas_id);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->Services.SpouseId, 0);
  EXPECT_EQ(Stored("Mary")->Services.SpouseId, 0);
  // Mary paid 500 and 7,500; the office gives no change.
  EXPECT_EQ(AmountHeld(Stored("Mary")->Items, kGold), 2000u);
  // Once divorced, a second divorce finds no marriage (code 3).
  Register("Mary", registration::kDivorce, "Tomas");
  EXPECT_EQ(Told("Mary"), Lines{"118 mode 1 code 3"});
}

TEST_F(CharacterServicesTest, TheWeddingWantsBothPartnersAtThePriestWithApprovalsNamingEachOther) {
  Register("Mary", registration::kMarriage, "Tomas");
  Register("Lena", registration::kMarriage, "Mary");
  LookAll();
  // Tomas has no approval naming Mary.
  Send("Mary", client_kind::kWedding, WeddingRequestPayload(kAnselm));
  EXPECT_EQ(Told("Mary"), Lines{"104 [Information] Tomas needs a marriage approval naming you."});
  // Lena's approval names Mary, but Mary's names Tomas.
  now += 2000;
  Send("Lena", client_kind::kWedding, WeddingRequestPayload(kAnselm));
  EXPECT_EQ(Told("Lena"), Lines{"104 [Information] Mary needs a marriage approval naming you."});
  // The registry is not a priest.
  Send("Tomas", client_kind::kWedding, WeddingRequestPayload(kOdile));
  // The registry gives no answer at all to a wedding request.
  EXPECT_EQ(Told("Tomas"), Lines{});
  // Neither refusal married anyone.
  EXPECT_EQ(Services("Mary").SpouseId, 0);
  EXPECT_EQ(Services("Lena").SpouseId, 0);
}

}  // namespace
