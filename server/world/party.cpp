// Parties of up to MaxPartySize players. A player invites another (the invitation goes to that
// player) or asks to join another's party (the question goes to that party's leader, or to the
// player itself when it leads none yet); only the player asked may answer, and only once. A
// party is made when its first two members meet: its leader gets the list as it starts, then
// the joiner as any later one. Members are numbered within their party in the order they
// joined; the first in the list leads, so when the leader leaves the next member leads, as the
// clients see it too. A party of one is no party: its last member is told it left. Everyone
// sees the members' hit points in twentieths whenever one of them changes. A kill's experience
// goes to the killer's party members on its map within ShareRange, split evenly after a bonus of
// ShareBonusPercent for each sharer beyond the first.
#include <algorithm>
#include <cstdlib>

#include "library/log.h"
#include "protocol/kinds.h"
#include "protocol/party_messages.h"
#include "protocol/player_requests.h"
#include "protocol/status_messages.h"
#include "server/world/progression.h"
#include "server/world/social.h"
#include "server/world/world.h"

namespace {

constexpr uint8_t kRefusedTrading = 0;
constexpr uint8_t kRefusedOtherParty = 1;
constexpr uint8_t kRefusedInParty = 2;
constexpr uint8_t kRefusedFull = 3;
constexpr uint8_t kRefusedCannotJoin = 4;
constexpr uint8_t kRefusedCannotBeJoined = 5;
constexpr uint8_t kRefusedCannotInvite = 6;
constexpr uint8_t kRefusedCannotAccept = 7;
// Questions a player keeps to answer; older ones are forgotten.
constexpr size_t kMaxQuestions = 8;

}  // namespace

Player* TWorld::PlayerAt(SessionId id) {
  auto it = Players.find(id);
  return it == Players.end() ? nullptr : &it->second;
}

WorldParty* TWorld::PartyOf(const Player& player) {
  if (player.Party == 0) return nullptr;
  auto it = Parties.find(player.Party);
  return it == Parties.end() ? nullptr : &it->second;
}

void TWorld::OnPartyRequest(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "party request");
  if (!player) return;
  const std::optional<PartyRequest> request = ReadPartyRequest(payload);
  if (!request || request->Name.empty()) return Refuse(*player, "party request malformed");
  const uint64_t now = Server.NowMs();
  if (now < player->NextPartyRequestAt) {
    Log(id, "party request too soon after the last");
    return SendPayload(id, server_kind::kWarning, WarningPayload(kWarningPartyWait));
  }
  player->NextPartyRequestAt = now + Options.PlayerRequestMs;
  const bool invitation = request->Mode == 1;
  auto refuse = [&](uint8_t code, const char* why) {
    RefuseWith(*player, why, false, server_kind::kPartyRefused, PartyRefusalPayload(code));
  };
  Player* other = PlayerNamed(request->Name);
  if (other == player) return Refuse(*player, "party request to oneself");
  if (!other || Ignores(*other, *player)) {
    return refuse(invitation ? kRefusedCannotBeJoined : kRefusedCannotJoin,
                  "party request to a player not in the game or ignoring the asker");
  }
  if (player->TradePartner != 0 || other->TradePartner != 0) {
    return refuse(kRefusedTrading, "party request while trading");
  }
  Player* asked = other;
  if (invitation) {
    const WorldParty* party = PartyOf(*player);
    if (party && party->Members.front() != id) {
      return refuse(kRefusedCannotInvite, "invitation by a member who does not lead");
    }
    if (party && party->Members.size() >= Options.MaxPartySize) {
      return refuse(kRefusedFull, "invitation into a full party");
    }
    if (other->Party != 0) return refuse(kRefusedOtherParty, "invitation of a party member");
  } else {
    if (player->Party != 0) return refuse(kRefusedInParty, "join request by a party member");
    if (const WorldParty* party = PartyOf(*other)) {
      if (party->Members.size() >= Options.MaxPartySize) {
        return refuse(kRefusedFull, "join request for a full party");
      }
      asked = PlayerAt(party->Members.front());
      if (!asked) return refuse(kRefusedCannotJoin, "join request for a party without leader");
    }
  }
  std::vector<PartyQuestionFrom>& questions = asked->PartyQuestions;
  std::erase_if(questions, [&](const PartyQuestionFrom& q) {
    return q.Character == player->Character.Id && q.Invitation == invitation;
  });
  questions.push_back({player->Character.Id, invitation});
  if (questions.size() > kMaxQuestions) questions.erase(questions.begin());
  SendPayload(asked->Session, server_kind::kPartyRequest,
              PartyQuestionPayload({invitation, player->Character.Name}));
}

void TWorld::OnPartyAnswer(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "party answer");
  if (!player) return;
  const std::optional<PartyAnswer> answer = ReadPartyAnswer(payload);
  if (!answer) return Refuse(*player, "party answer malformed");
  Player* other = PlayerNamed(answer->Name);
  std::vector<PartyQuestionFrom>& questions = player->PartyQuestions;
  auto question = std::find_if(questions.begin(), questions.end(), [&](const PartyQuestionFrom& q) {
    return other && q.Character == other->Character.Id && q.Invitation == answer->Invitation;
  });
  // The asker may have left the game meanwhile; a client never answers unasked.
  if (question == questions.end()) return Log(id, "party answer to no open question");
  questions.erase(question);
  if (!answer->Accept) return Log(id, "party question declined");
  auto refuse = [&](uint8_t code, const char* why) {
    RefuseWith(*player, why, false, server_kind::kPartyRefused, PartyRefusalPayload(code));
  };
  if (player->TradePartner != 0 || other->TradePartner != 0) {
    return refuse(kRefusedTrading, "party answer while trading");
  }
  // An invitation: the player joins the inviter's party. A join request: the asker joins the
  // player's party. Either party may have changed since the question.
  Player& leader = answer->Invitation ? *other : *player;
  Player& joiner = answer->Invitation ? *player : *other;
  if (joiner.Party != 0) {
    return refuse(answer->Invitation ? kRefusedInParty : kRefusedOtherParty,
                  "party answer for a player who joined a party meanwhile");
  }
  if (const WorldParty* party = PartyOf(leader)) {
    if (party->Members.front() != leader.Session) {
      return refuse(answer->Invitation ? kRefusedCannotJoin : kRefusedCannotAccept,
                    "party answer for a leader who no longer leads");
    }
    if (party->Members.size() >= Options.MaxPartySize) {
      return refuse(kRefusedFull, "party answer for a full party");
    }
  }
  JoinParty(leader, joiner);
}

namespace {

PartyMemberInfo InfoOf(const Player& player, uint32_t member_id) {
  const CharacterRecord& c = player.Character;
  return {c.Name, HpShare(c.Hp, c.HpMax), static_cast<uint8_t>(std::min<uint32_t>(c.Level, 127)),
          member_id};
}

}  // namespace

void TWorld::JoinParty(Player& leader, Player& joiner) {
  WorldParty* party = PartyOf(leader);
  if (!party) {
    const uint32_t number = NextPartyId++;
    party = &Parties[number];
    leader.Party = number;
    party->Members.push_back(leader.Session);
    party->MemberIds.push_back(party->NextMemberId++);
    SendPayload(leader.Session, server_kind::kPartyJoined,
                PartyJoinedPayload({party->MemberIds[0], {InfoOf(leader, party->MemberIds[0])}}));
    Log(leader.Session, "leads a new party");
  }
  const uint32_t joiner_id = party->NextMemberId++;
  joiner.Party = leader.Party;
  PartyJoined joined{joiner_id, {}};
  for (size_t i = 0; i < party->Members.size(); ++i) {
    if (const Player* member = PlayerAt(party->Members[i])) {
      joined.Members.push_back(InfoOf(*member, party->MemberIds[i]));
    }
  }
  joined.Members.push_back(InfoOf(joiner, joiner_id));
  const PartyMemberInfo info = joined.Members.back();
  for (SessionId member : party->Members) {
    SendPayload(member, server_kind::kPartyMemberJoined, PartyMemberJoinedPayload(info));
  }
  party->Members.push_back(joiner.Session);
  party->MemberIds.push_back(joiner_id);
  SendPayload(joiner.Session, server_kind::kPartyJoined, PartyJoinedPayload(joined));
  Log(joiner.Session, "joined a party");
  ShareHp(joiner, true);
}

void TWorld::LeaveParty(Player& player) {
  const uint32_t number = player.Party;
  WorldParty* party = PartyOf(player);
  player.Party = 0;
  if (!party) return;
  auto at = std::find(party->Members.begin(), party->Members.end(), player.Session);
  if (at == party->Members.end()) return;
  const size_t index = static_cast<size_t>(at - party->Members.begin());
  const uint32_t member_id = party->MemberIds[index];
  for (SessionId member : party->Members) {
    SendPayload(member, server_kind::kPartyMemberLeft, PartyMemberLeftPayload(member_id));
  }
  party->Members.erase(at);
  party->MemberIds.erase(party->MemberIds.begin() + static_cast<std::ptrdiff_t>(index));
  Log(player.Session, "left its party");
  if (party->Members.size() > 1) {
    if (Player* next = PlayerAt(party->Members.front())) ShareHp(*next, true);
    return;
  }
  // The last one left is in no party.
  for (size_t i = 0; i < party->Members.size(); ++i) {
    SendPayload(party->Members[i], server_kind::kPartyMemberLeft,
                PartyMemberLeftPayload(party->MemberIds[i]));
    if (Player* last = PlayerAt(party->Members[i])) last->Party = 0;
  }
  Parties.erase(number);
}

void TWorld::OnRemoveMember(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "party member removal");
  if (!player) return;
  const std::optional<uint32_t> member_id = ReadRemoveMemberRequest(payload);
  if (!member_id) return Refuse(*player, "party member removal malformed");
  WorldParty* party = PartyOf(*player);
  // Sent just before the member left: stale, not hostile.
  if (!party) return Log(id, "party member removal outside a party");
  auto at = std::find(party->MemberIds.begin(), party->MemberIds.end(), *member_id);
  if (at == party->MemberIds.end()) return Log(id, "removal of a member no longer there");
  const SessionId removed = party->Members[static_cast<size_t>(at - party->MemberIds.begin())];
  if (removed != id && party->Members.front() != id) {
    return Refuse(*player, "removal of another member by one who does not lead");
  }
  if (Player* member = PlayerAt(removed)) LeaveParty(*member);
}

void TWorld::ShareHp(Player& player, bool always) {
  WorldParty* party = PartyOf(player);
  if (!party) return;
  std::vector<uint8_t> shares;
  for (SessionId member : party->Members) {
    const Player* p = PlayerAt(member);
    shares.push_back(p ? HpShare(p->Character.Hp, p->Character.HpMax) : 0);
  }
  if (!always && shares == party->SharesSent) return;
  party->SharesSent = shares;
  for (SessionId member : party->Members) {
    SendPayload(member, server_kind::kPartyHp, PartyHpPayload(shares));
  }
}

void TWorld::ShareKill(Player& killer, uint32_t experience) {
  const WorldParty* party = PartyOf(killer);
  if (!party) return GainExperience(killer, experience, true);
  const CharacterRecord& k = killer.Character;
  std::vector<SessionId> sharers;
  for (SessionId member : party->Members) {
    const Player* p = PlayerAt(member);
    if (!p) continue;
    const CharacterRecord& c = p->Character;
    const bool near = p->Present && p->Phase == PlayerPhase::kPlaying && c.Map == k.Map &&
                      std::abs(int32_t{c.X} - k.X) <= Options.ShareRange &&
                      std::abs(int32_t{c.Y} - k.Y) <= Options.ShareRange;
    if (near || member == killer.Session) sharers.push_back(member);
  }
  const uint32_t each = SharedExperience(experience, static_cast<uint32_t>(sharers.size()),
                                         Options.ShareBonusPercent);
  // Copied first: gaining a level may change who is where, never who is in the party.
  for (SessionId member : sharers) {
    if (Player* p = PlayerAt(member)) GainExperience(*p, each, true);
  }
}
