// The character's own services: the experience details, the table of adventurers, rating
// another player's reputation (each player once a day, RatingsPerDay a day), a new name when
// the operator asks for one, marriage approvals and divorces at the registration office, and
// the wedding at a priest when both partners hold an approval naming the other.
#include <algorithm>
#include <cstdlib>

#include "library/log.h"
#include "protocol/character_services.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "protocol/npc_interaction.h"
#include "protocol/player_requests.h"
#include "server/login/account_rules.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"
#include "server/world/progression.h"
#include "server/world/world.h"

namespace {

// UnixNow() divided by this gives a day number that changes at the same instant for every player;
// the daily counters and the rating limit both key on it.
constexpr int64_t kSecondsPerDay = 24 * 3600;
// Reputation is clamped to plus or minus this value when a rating is applied.
constexpr int32_t kReputationLimit = 1000000;
// Horizontal positions of the adventurer table's rank, name and level columns; only the name
// column is given a width.
constexpr uint16_t kRankX = 22, kNameX = 52, kLevelX = 180;
constexpr uint16_t kNameWidth = 120;
// Colour of the requesting player's own cells in the adventurer table.
constexpr uint32_t kOwnRowColour = 0x80FFFF;

// Rate per hour of played time, rounded down: 7200 over 1800 seconds gives 7200 * 3600 / 1800 =
// 14400. Zero seconds gives 0 instead of a division by zero, and a result past 32 bits is held at
// UINT32_MAX.
uint32_t PerHour(uint64_t amount, uint64_t seconds) {
  if (seconds == 0) return 0;
  return static_cast<uint32_t>(std::min<uint64_t>(amount * 3600 / seconds, UINT32_MAX));
}

}  // namespace

// Brings the play-time counters up to the present and must run before any of them is read; it also
// rolls the daily figures over and prunes old ratings, so callers get a current v.Day.
void TWorld::CountPlayTime(Player& player) {
  const uint64_t now = Server.NowMs();
  CharacterServices& v = player.Character.Services;
  const int64_t day = UnixNow() / kSecondsPerDay;
  // A new day number zeroes the daily experience and play time; the totals are kept.
  if (v.Day != day) {
    v.Day = day;
    v.ExpToday = 0;
    v.PlayedTodayS = 0;
  }
  // Only today's ratings limit the next ones.
  std::erase_if(v.Ratings, [day](const auto& rating) { return rating.second != day; });
  // A zero stamp (nothing counted yet) or a clock that went backwards only sets a fresh starting
  // point, and no time is added on this call.
  if (player.PlayCountedAt == 0 || now < player.PlayCountedAt) {
    player.PlayCountedAt = now;
    return;
  }
  // Only whole seconds are counted, and the stamp moves on by exactly those, so the leftover
  // milliseconds carry over: 2500 ms elapsed adds 2 seconds, moves the stamp 2000 ms and leaves
  // 500 ms for the next call.
  const uint64_t seconds = (now - player.PlayCountedAt) / 1000;
  player.PlayCountedAt += seconds * 1000;
  v.PlayedS += seconds;
  // The daily figure saturates at UINT32_MAX instead of wrapping.
  v.PlayedTodayS = static_cast<uint32_t>(std::min<uint64_t>(v.PlayedTodayS + seconds, UINT32_MAX));
}

void TWorld::OnExperienceDetails(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "experience details");
  if (!player) return;
  if (payload.Length() != 0) return Refuse(*player, "empty request with fields it never has");
  // Counting first makes both hourly rates use the time up to this request.
  CountPlayTime(*player);
  const CharacterRecord& c = player->Character;
  const CharacterServices& v = c.Services;
  // At kMaxLevel there is no next level, so the target is the current experience and the remaining
  // amount below comes out as 0.
  const uint32_t next = c.Level < kMaxLevel ? ExpForLevel(c.Level + 1) : c.Experience;
  ExperienceDetails details;
  // The payload carries these eight figures in this order: total, next level's target, remaining,
  // today's, overall hourly rate, today's hourly rate, best kill and last kill.
  details.Figures = {c.Experience,
                     next,
                     next > c.Experience ? next - c.Experience : 0,
                     v.ExpToday,
                     PerHour(c.Experience, v.PlayedS),
                     PerHour(v.ExpToday, v.PlayedTodayS),
                     v.BestKill,
                     v.LastKill};
  SendPayload(id, server_kind::kExperienceDetails, ExperienceDetailsPayload(details));
}

void TWorld::OnAdventurerTable(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "table of adventurers");
  if (!player) return;
  if (payload.Length() != 0) return Refuse(*player, "empty request with fields it never has");
  // Players still loading are left out; everyone else in Players is ranked.
  std::vector<const Player*> playing;
  for (const auto& [session, p] : Players) {
    if (p.Phase != PlayerPhase::kLoading) playing.push_back(&p);
  }
  // Highest experience comes first; stable_sort keeps players with equal experience in the order
  // Players yields them.
  std::stable_sort(playing.begin(), playing.end(), [](const Player* a, const Player* b) {
    return a->Character.Experience > b->Character.Experience;
  });
  // Only the top AdventurerRows are sent, so the requester may be missing from their own table.
  if (playing.size() > Options.AdventurerRows) playing.resize(Options.AdventurerRows);
  // Column 0 holds only the title row; columns 1 to 3 hold rank, name and level.
  std::vector<ListWindowColumn> columns = {{0, 0}, {kRankX, 0}, {kNameX, kNameWidth}, {kLevelX, 0}};
  std::vector<ListWindowEntry> entries = {{0, "Adventurers in the world", 0, std::nullopt}};
  for (size_t i = 0; i < playing.size(); ++i) {
    const CharacterRecord& c = playing[i]->Character;
    // The requester's own three cells get kOwnRowColour, and every other cell carries no colour.
    const std::optional<uint32_t> colour =
        playing[i] == player ? std::optional<uint32_t>(kOwnRowColour) : std::nullopt;
    // Ranks start at 1, so the third entry reads "3.".
    entries.push_back({1, std::to_string(i + 1) + ".", 30, colour});
    entries.push_back({2, c.Name, 0, colour});
    entries.push_back({3, "Level " + std::to_string(c.Level), 30, colour});
  }
  SendPayload(id, server_kind::kListWindow, ListWindowPayload(columns, entries));
}

void TWorld::OnRateReputation(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "reputation rating");
  if (!player) return;
  const std::optional<ReputationRating> rating = ReadReputationRating(payload);
  // Ratings 0, 1 and 2 are accepted; anything higher, or anything unreadable, is refused as
  // malformed.
  if (!rating || rating->Rating > 2) return Refuse(*player, "reputation rating malformed");
  auto answer = [&](uint8_t code) {
    SendPayload(id, server_kind::kReputationResult, ServiceCodePayload(code));
  };
  Player* target = PlayerNamed(rating->Name);
  // Only a player found by PlayerNamed can be rated; otherwise the answer is kFailed and nothing
  // changes.
  if (!target) return answer(reputation_code::kFailed);
  if (target == player) return answer(reputation_code::kIgnored);
  // Counting here drops earlier days' ratings and sets v.Day, both before the limit is checked and
  // before the new rating is dated.
  CountPlayTime(*player);
  CharacterServices& v = player->Character.Services;
  // Ratings are recorded by character id, so renaming the target does not allow a second rating on
  // the same day.
  const int64_t target_id = target->Character.Id;
  const bool rated = std::any_of(v.Ratings.begin(), v.Ratings.end(),
                                 [&](const auto& r) { return r.first == target_id; });
  // The limits are one rating per target a day and at most RatingsPerDay ratings in all; either
  // one answers kWait and changes nothing.
  if (rated || v.Ratings.size() >= Options.RatingsPerDay) return answer(reputation_code::kWait);
  v.Ratings.emplace_back(target_id, v.Day);
  int32_t& reputation = target->Character.Services.Reputation;
  // The rating is shifted down by one: 0 lowers reputation by 1, 1 leaves it, and 2 raises it by
  // 1, kept within plus or minus kReputationLimit.
  reputation =
      std::clamp(reputation + int32_t{rating->Rating} - 1, -kReputationLimit, kReputationLimit);
  // The limit must hold across a relog, and the rating counts once.
  SaveTogether(*player, *target);
  answer(reputation_code::kDone);
}

void TWorld::AskRenameIfWanted(Player& player) {
  // Asks only when the stored record wants a rename, and at most once per session, because
  // RenameAskSent lives on the Player and not on the record.
  if (!player.Character.Services.RenameAsked || player.RenameAskSent) return;
  player.RenameAskSent = true;
  SendPayload(player.Session, server_kind::kCharacterRename, ServiceCodePayload(rename_code::kAsk));
}

void TWorld::OnRenameCharacter(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "rename");
  if (!player) return;
  const std::optional<std::string> typed = ReadRenameRequest(payload);
  if (!typed) return Refuse(*player, "rename malformed");
  auto answer = [this, id](uint8_t code) {
    SendPayload(id, server_kind::kCharacterRename, ServiceCodePayload(code));
  };
  // Only a character whose record asks for a rename may choose a name; the name itself is checked
  // after that.
  if (!player->Character.Services.RenameAsked) return answer(rename_code::kCannotRename);
  if (!IsValidCharacterName(*typed)) return answer(rename_code::kNameRefused);
  // The name is stored in CharacterNameCase form, so the same letters typed in any case end up
  // alike.
  const std::string name = CharacterNameCase(*typed);
  const int64_t character = player->Character.Id;
  // The rename goes to StoreWork with copies of the values it needs; the returned completion, not
  // this function, updates the player and replies.
  StoreWork.Submit([this, id, character, name]() -> std::function<void()> {
    const StoreResult result = Store.RenameCharacter(character, name);
    return [this, id, character, name, result] {
      // The session is looked up again because the player may have left, and the character id is
      // compared below because the session may now hold another character.
      Player* p = PlayerAt(id);
      // Any store result other than kOk or kDuplicate answers kCannotRename.
      uint8_t code = rename_code::kCannotRename;
      if (result == StoreResult::kDuplicate) code = rename_code::kNameTaken;
      if (result == StoreResult::kOk) {
        code = rename_code::kRenamed;
        // The in-memory record changes only if the session still holds the renamed character;
        // clearing RenameAsked stops further requests from being accepted.
        if (p && p->Character.Id == character) {
          Log(id, p->Character.Name + " is now " + name);
          p->Character.Name = name;
          p->Character.Services.RenameAsked = false;
        }
      }
      // No reply is sent when no player is left on the session.
      if (p) SendPayload(id, server_kind::kCharacterRename, ServiceCodePayload(code));
    };
  });
}

void TWorld::OpenRegistry(Player& player, const WorldNpc& registry) {
  SendPayload(
      player.Session, server_kind::kNpcInteraction,
      TitledInteractionPayload(npc_service::kRegistration, registry.Id, "Registration office"));
}

void TWorld::OpenPriest(Player& player, const WorldNpc& priest) {
  SendPayload(player.Session, server_kind::kNpcInteraction,
              PlainInteractionPayload(npc_service::kPriest, priest.Id));
}

void TWorld::OnRegistration(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "registration");
  if (!player) return;
  const std::optional<RegistrationRequest> request = ReadRegistrationRequest(payload);
  if (!request) return Refuse(*player, "registration malformed");
  if (!NearbyService(*player, "registry"))
    return Refuse(*player, "registration away from the office");
  const uint8_t mode = request->Mode;
  auto answer = [this, id, mode](uint8_t code) {
    SendPayload(id, server_kind::kRegistrationResult, RegistrationResultPayload({mode, code}));
  };
  const CharacterRecord& c = player->Character;
  // The fee depends on the mode: DivorceFee for a divorce, MarriageFee for everything else.
  const uint32_t fee = mode == registration::kDivorce ? Options.DivorceFee : Options.MarriageFee;
  if (mode == registration::kDivorce) {
    // A divorce needs a spouse, and the partner typed must match the spouse's name without regard
    // to case.
    if (c.Services.SpouseId == 0 || !SameName(c.Services.Spouse, request->Partner))
      return answer(registration::kNotAllowed);
    // Only checked here; Divorce takes the gold.
    if (AmountHeld(c.Items, kGoldItem) < fee) return answer(registration::kNoGold);
    return Divorce(*player);
  }
  // An approval needs an unmarried player, a valid partner name that is not the player's own, and
  // the fee in hand.
  if (c.Services.SpouseId != 0) return answer(registration::kAlreadyMarried);
  if (!IsValidCharacterName(request->Partner)) return answer(registration::kNoSuchCharacter);
  if (SameName(c.Name, request->Partner)) return answer(registration::kNotPermitted);
  if (AmountHeld(c.Items, kGoldItem) < fee) return answer(registration::kNoGold);
  const std::string partner = CharacterNameCase(request->Partner);
  // A partner who is playing is known to exist, so the approval is given at once.
  if (PlayerNamed(partner)) return ApproveMarriage(*player, partner);
  // Someone not playing is looked up in the store; the player's gold is checked again then.
  StoreWork.Submit([this, id, partner]() -> std::function<void()> {
    const bool exists = Store.CharacterExists(partner);
    return [this, id, partner, exists] {
      Player* p = PlayerAt(id);
      // When the requester has left before the store answers, nothing is sent.
      if (!p) return;
      // The answer is labelled as a marriage, since only the marriage path reaches this lookup.
      if (!exists) {
        SendPayload(
            id, server_kind::kRegistrationResult,
            RegistrationResultPayload({registration::kMarriage, registration::kNoSuchCharacter}));
        return;
      }
      ApproveMarriage(*p, partner);
    };
  });
}

// Gives the player an approval naming the partner; the partner's consent isn't needed here,
// because the wedding later requires each approval to name the other partner.
void TWorld::ApproveMarriage(Player& player, const std::string& partner) {
  CharacterRecord& c = player.Character;
  auto answer = [&](uint8_t code) {
    SendPayload(player.Session, server_kind::kRegistrationResult,
                RegistrationResultPayload({registration::kMarriage, code}));
  };
  // Checked again because this also runs from the store lookup's completion, after other requests
  // may have changed the record.
  if (c.Services.SpouseId != 0) return answer(registration::kAlreadyMarried);
  // If RemoveItems fails, the gold is no longer there and nothing is charged.
  if (!RemoveItems(c.Items, kGoldItem, Options.MarriageFee)) return answer(registration::kNoGold);
  SendPayload(player.Session, server_kind::kItemsRemoved,
              ItemAmountPayload({kGoldItem, Options.MarriageFee}));
  // Any earlier approval is replaced, and its fee is not returned.
  c.Services.Approval = partner;
  // Saved at once so the paid approval survives a relog.
  Save(player);
  Log(player.Session, c.Name + " holds a marriage approval for " + partner);
  answer(registration::kDone);
}

// OnRegistration has already checked that a spouse exists, that the typed name matches it and that
// the fee is held.
void TWorld::Divorce(Player& player) {
  CharacterRecord& c = player.Character;
  RemoveItems(c.Items, kGoldItem, Options.DivorceFee);
  SendPayload(player.Session, server_kind::kItemsRemoved,
              ItemAmountPayload({kGoldItem, Options.DivorceFee}));
  // The spouse is looked up before the id is cleared below, after which it would be 0.
  Player* spouse = PlayerOfCharacter(c.Services.SpouseId);
  Log(player.Session, c.Name + " divorced " + c.Services.Spouse);
  c.Services.SpouseId = 0;
  c.Services.Spouse.clear();
  SendPayload(player.Session, server_kind::kRegistrationResult,
              RegistrationResultPayload({registration::kDivorce, registration::kDone}));
  // The divorce news (true with no name) goes to this player here and to a spouse who is playing
  // below.
  SendPayload(player.Session, server_kind::kMarriage, MarriageNewsPayload({true, ""}));
  if (!spouse) {
    // Saving a character that is not married also ends the absent spouse's side.
    return Save(player);
  }
  spouse->Character.Services.SpouseId = 0;
  spouse->Character.Services.Spouse.clear();
  SendPayload(spouse->Session, server_kind::kMarriage, MarriageNewsPayload({true, ""}));
  // Both records are saved in one call, after both sides are cleared.
  SaveTogether(player, *spouse);
}

void TWorld::OnWedding(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "wedding");
  if (!player) return;
  const std::optional<uint32_t> npc_ref = ReadWeddingRequest(payload);
  if (!npc_ref) return Refuse(*player, "wedding request malformed");
  // The request names a priest NPC, and the player must be at that NPC.
  if (!ServiceNpc(*player, *npc_ref, "priest"))
    return Refuse(*player, "wedding away from the priest");
  CharacterRecord& c = player->Character;
  // Checks run in this order, and each failure ends with a notice and no change: already married,
  // no approval, partner absent or not at the same priest, and partner's approval not naming this
  // player.
  if (c.Services.SpouseId != 0) {
    Notice(*player, "[Warning] You are already married.");
    return;
  }
  if (c.Services.Approval.empty()) {
    Notice(*player,
           "[Information] A wedding needs a marriage approval from the registration office.");
    return;
  }
  // The partner is the playing character named in this player's approval, so this side's half of
  // the mutual approval holds by construction.
  Player* partner = PlayerNamed(c.Services.Approval);
  // The partner must stand at the very priest the request named, not just any priest.
  if (!partner || !ServiceNpc(*partner, *npc_ref, "priest")) {
    Notice(*player,
           "[Information] Please bring " + c.Services.Approval + " here to start the ceremony.");
    return;
  }
  CharacterRecord& p = partner->Character;
  // SameName ignores case, so an approval typed in another case still matches.
  if (p.Services.SpouseId != 0 || !SameName(p.Services.Approval, c.Name)) {
    Notice(*player, "[Information] " + p.Name + " needs a marriage approval naming you.");
    return;
  }
  // Both records change before the single save, and both approvals are used up, so a later wedding
  // needs new approvals.
  c.Services.SpouseId = p.Id;
  c.Services.Spouse = p.Name;
  c.Services.Approval.clear();
  p.Services.SpouseId = c.Id;
  p.Services.Spouse = c.Name;
  p.Services.Approval.clear();
  SaveTogether(*player, *partner);
  // Each side is told the other's name.
  SendPayload(player->Session, server_kind::kMarriage, MarriageNewsPayload({false, p.Name}));
  SendPayload(partner->Session, server_kind::kMarriage, MarriageNewsPayload({false, c.Name}));
  Log(id, c.Name + " married " + p.Name);
}
