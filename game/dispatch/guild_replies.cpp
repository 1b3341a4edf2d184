// The player's guild: the membership the server reports, the outcome of a request to join, a
// player asking to be accepted (the player recruits), and a guild that could not be founded.

#include <string>

#include "game/dispatch/dispatcher.h"
#include "game/view/game_screen.h"
#include "library/log.h"
#include "protocol/guild_messages.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "world/pc.h"
#include "world/world.h"

namespace {

// Played only when a join answer carries code 0, the accepted outcome.
constexpr int32_t kJoinedSound = 18;
// Selects the prompt text that says the player is charged; any other rank gets the text about the
// guild bank.
constexpr uint32_t kPayingRecruiterRank = 6;

}  // namespace

namespace replies {

bool GuildMembershipChanged(TDispatcher& d, ServerMessage& message) {
  // A payload that does not parse makes the handler return false, which the dispatcher reports as
  // malformed.
  const std::optional<GuildMembership> m = ReadGuildMembership(*message.Payload);
  if (!m) return false;
  PlayerValues& player = d.Game.State.Player;
  switch (m->Kind) {
    // Leaving clears only InGuild and the tag; GuildName and the rank fields keep their last
    // values.
    case 0:
      player.InGuild = false;
      player.OwnGuildTag.clear();
      break;
    case 1:
      player.InGuild = true;
      player.GuildName = m->Name;
      player.OwnGuildTag = m->Tag;
      player.GuildRank = m->Rank;
      player.GuildRankName = m->RankName;
      break;
    // A rank change leaves membership and tag untouched, which is why the main character's tag is
    // not rewritten below.
    case 2:
      player.GuildRank = m->Rank;
      player.GuildRankName = m->RankName;
      break;
    // Any other kind changes nothing and is reported as malformed.
    default:
      return false;
  }
  // The main character's shown tag mirrors membership: it is the own tag while in a guild and
  // empty after leaving.
  if (m->Kind != 2 && d.Game.State.MainChar != nullptr) {
    d.Game.State.MainChar->GuildTag = player.InGuild ? player.OwnGuildTag : "";
  }
  if (d.Game.View != nullptr) d.Game.View->PlayerValuesChanged();
  return true;
}

bool GuildJoinAnswered(TDispatcher& d, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadGuildCode(*message.Payload);
  if (!code) return false;
  // Past the opening caps the message is dropped as handled, not as malformed; MayOpen logs the
  // refusal itself.
  if (!d.MayOpen()) return true;
  struct Outcome {
    const char* Text;
    const char* Title;
  };
  static constexpr Outcome kOutcomes[] = {
      {"You have been accepted into the guild.", "Joined guild"},
      {"Your join request has been refused.", "Joining guild failed"},
      {"The guild you specified doesn't exist.", "Guild doesn't exist"},
      {"The name you specified is not a recruiter\nof the guild.", "Recruiter doesn't exist"},
      {"The recruiter you specified is not present.", "Recruiter not present"},
      {"The guild is too poor to recruit you.", "Not enough gold"},
  };
  // A code past the six outcomes is ignored without a box, still counted as well formed.
  if (*code >= std::size(kOutcomes)) return true;
  ShowNotice(kOutcomes[*code].Text, kOutcomes[*code].Title);
  if (*code == 0) d.Game.Interface.PlaySound(kJoinedSound);
  return true;
}

bool GuildJoinAsked(TDispatcher& d, ServerMessage& message) {
  const std::optional<std::string> applicant = ReadGuildApplicant(*message.Payload);
  if (!applicant) return false;
  const PlayerValues& player = d.Game.State.Player;
  // Only a member recruits; a request to anyone else is the server's mistake, not a reason to
  // end the client.
  if (!player.InGuild) {
    LogWarning("dispatch", "a guild join request arrived for a player in no guild");
    // Returning true keeps this well-formed message out of the malformed log.
    return true;
  }
  if (!d.MayOpen()) return true;
  // The applicant's name is copied so the prompt's callback can hold its own copy after the
  // message is gone.
  const std::string name = *applicant;
  const std::string text =
      player.GuildRank == kPayingRecruiterRank
          ? name + " wants to join your guild. You will be\ncharged 1k. Do you accept?"
          : name +
                " wants to join your guild. 1k will be\ntaken from the guild bank. Do you accept?";
  GameContext& game = d.Game;
  // The answer is sent only when the player chooses; if GuildJoinAnswerPayload yields nothing, no
  // answer goes out.
  new ZO_PromptWindow(text, "Guild join request", [&game, name](ZO_Dialog*, bool yes) {
    if (auto payload = GuildJoinAnswerPayload({yes, name})) {
      game.Connection.SendMessage(client_kind::kGuildJoinAnswer, std::move(payload));
    }
  });
  return true;
}

bool GuildNotCreated(TDispatcher& d, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadGuildCode(*message.Payload);
  if (!code) return false;
  // Entry 0 is null, so code 0 shows no notice.
  static constexpr const char* kTexts[] = {nullptr,
                                           "You need a party of at least 7 players.",
                                           "All party members have to be guildless.",
                                           "Invalid tag or guild name.",
                                           "Guild name is already in use.",
                                           "Guild tag is already in use.",
                                           "You do not have enough gold.",
                                           "All party members need to be present."};
  // Range and null are checked before MayOpen, so a code that shows nothing uses none of the
  // opening budget.
  if (*code >= std::size(kTexts) || kTexts[*code] == nullptr || !d.MayOpen()) return true;
  ShowNotice(kTexts[*code], "Guild not created");
  return true;
}

}  // namespace replies
