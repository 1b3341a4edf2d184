// The party as the server tells it: refusals, questions to answer, members joining and
// leaving, the member list on joining, and the members' hit points. A message naming a member
// the party lacks changes nothing.

#include <string>

#include "game/dispatch/dispatcher.h"
#include "game/view/game_screen.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/party_messages.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"
#include "world/world.h"

namespace {

// Sound numbers for the interface: the first plays only when the own character joins, the second
// on every member leaving.
constexpr int32_t kJoinSound = 17, kLeaveSound = 16;

// Lets the HUD's party panel redraw; without a game screen the world's party still changes and
// only the redraw is skipped.
void PartyChanged(TDispatcher& d) {
  if (d.Game.View != nullptr) d.Game.View->Hud.Party.PartyChanged();
}

// The hit-point share is capped at kFullHpShare, so a wire share above it shows as a full share;
// the id is cast to int32_t to match FindMember's key.
ZO_PartyMember MemberOf(const PartyMemberInfo& info, uint8_t role) {
  ZO_PartyMember member;
  member.Name = info.Name;
  member.Level = info.Level;
  member.ID = static_cast<int32_t>(info.Id);
  member.Role = role;
  member.HPShare = std::min<int32_t>(info.HpShare, kFullHpShare);
  return member;
}

}  // namespace

namespace replies {

// A code past the eight texts shows nothing but still counts as handled; false only when the
// payload cannot be read.
bool PartyRefused(TDispatcher&, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadPartyRefusal(*message.Payload);
  if (!code) return false;
  static constexpr const char* kTexts[] = {"This player is currently trading",
                                           "This player already joined another party",
                                           "You're already in a party",
                                           "Party has reached its member limit",
                                           "You can't join this party",
                                           "This player can't join your party",
                                           "You can't invite players to this party",
                                           "This player can't accept players into the party"};
  if (*code < std::size(kTexts)) ShowInformation(std::string("[Warning] ") + kTexts[*code]);
  return true;
}

bool PartyQuestionAsked(TDispatcher& d, ServerMessage& message) {
  const std::optional<PartyQuestion> question = ReadPartyQuestion(*message.Payload);
  if (!question) return false;
  // When no window may open, the question is consumed unanswered; returning true keeps it from
  // counting as malformed.
  if (!d.MayOpen()) return true;
  const std::string text =
      question->Invitation ? question->Name + " invited you to join his/her party.\nDo you accept?"
                           : question->Name + " wants to join your party.\nDo you accept?";
  GameContext& game = d.Game;
  // The answer is built now and copied into the callback with its name; only an accepted prompt
  // sends it, and a declined one sends nothing.
  const PartyAnswer answer{question->Invitation, true, question->Name};
  new ZO_PromptWindow(text, "Party request", [&game, answer](ZO_Dialog*, bool ok) {
    if (!ok) return;
    if (auto payload = PartyAnswerPayload(answer)) {
      game.Connection.SendMessage(client_kind::kPartyAnswer, std::move(payload));
    }
  });
  return true;
}

bool PartyMemberJoined(TDispatcher& d, ServerMessage& message) {
  const std::optional<PartyMemberInfo> info = ReadPartyMemberJoined(*message.Payload);
  if (!info) return false;
  World& world = d.Game.State;
  // A join with no party yet starts one, so its first member becomes leader.
  if (!world.CurrentParty) world.CurrentParty.emplace();
  ZO_Party& party = *world.CurrentParty;
  // A member id already in the party makes the message malformed and changes nothing.
  if (party.FindMember(static_cast<int32_t>(info->Id)) != nullptr) return false;
  // The role follows order alone: into an empty party the member is kPartyLeader, otherwise
  // kPartyMember.
  party.AddMember(MemberOf(*info, party.Members.empty() ? kPartyLeader : kPartyMember));
  if (static_cast<int32_t>(info->Id) == world.OwnMemberID) {
    ShowInformation("[Information] You joined a party");
    d.Game.Interface.PlaySound(kJoinSound);
  } else {
    ShowInformation("[Information] " + info->Name + " joined the party");
  }
  PartyChanged(d);
  return true;
}

bool PartyMemberLeft(TDispatcher& d, ServerMessage& message) {
  const std::optional<uint32_t> id = ReadPartyMemberLeft(*message.Payload);
  if (!id) return false;
  World& world = d.Game.State;
  // A leave with no party, or naming an id the party lacks, returns false.
  if (!world.CurrentParty) return false;
  const ZO_PartyMember* member = world.CurrentParty->FindMember(static_cast<int32_t>(*id));
  if (member == nullptr) return false;
  // The name is copied first because the member pointer points into the party that RemoveMember
  // changes.
  const std::string name = member->Name;
  world.CurrentParty->RemoveMember(static_cast<int32_t>(*id));
  // When the own character leaves, the whole party goes and OwnMemberID becomes -1, so no later id
  // matches it until a new PartyJoined sets it.
  if (static_cast<int32_t>(*id) == world.OwnMemberID) {
    ShowInformation("[Information] You left the party");
    world.CurrentParty.reset();
    world.OwnMemberID = -1;
  } else {
    ShowInformation("[Information] " + name + " left the party");
  }
  d.Game.Interface.PlaySound(kLeaveSound);
  PartyChanged(d);
  return true;
}

bool PartyJoined(TDispatcher& d, ServerMessage& message) {
  const std::optional<::PartyJoined> joined = ReadPartyJoined(*message.Payload);
  if (!joined) return false;
  World& world = d.Game.State;
  ShowInformation("[Information] You joined a party");
  // Replaces any party held before; duplicate ids in the list are skipped, not refused as in
  // PartyMemberJoined, and the first member kept becomes leader.
  world.CurrentParty.emplace();
  world.OwnMemberID = static_cast<int32_t>(joined->OwnId);
  for (const PartyMemberInfo& info : joined->Members) {
    if (world.CurrentParty->FindMember(static_cast<int32_t>(info.Id)) != nullptr) continue;
    world.CurrentParty->AddMember(
        MemberOf(info, world.CurrentParty->Members.empty() ? kPartyLeader : kPartyMember));
  }
  PartyChanged(d);
  return true;
}

bool PartyHp(TDispatcher& d, ServerMessage& message) {
  std::optional<ZO_Party>& party = d.Game.State.CurrentParty;
  // Shares for a party the client does not have: nothing to read them into.
  if (!party) return false;
  const std::optional<std::vector<uint8_t>> shares =
      ReadPartyHp(*message.Payload, party->Members.size());
  if (!shares) return false;
  for (size_t i = 0; i < shares->size() && i < party->Members.size(); ++i) {
    party->Members[i].HPShare = std::min<int32_t>((*shares)[i], kFullHpShare);
  }
  PartyChanged(d);
  return true;
}

}  // namespace replies
