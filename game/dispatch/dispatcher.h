#pragma once

// The dispatcher: every server message, after the controls have seen it, goes by its kind to
// the one handler of the dispatch table, which reads its fields and applies them. Every kind
// of the protocol has its row and handler; kinds it does not define are taken and ignored
// unread. A message whose fields do not fit is dropped and logged.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/game_context.h"
#include "library/log.h"
#include "protocol/kinds.h"

struct ServerMessage;
class TDispatcher;

// Who acts on a kind.
enum class KindGate : uint8_t {
  kAlways,   // acted on in every screen
  kGame,     // only while the game screen is visible; dropped unread otherwise
  kHandler,  // read by the waiting reply handler only
  kWindow,   // read by its feature window only
};

// Reads one message's fields and applies them; false when the fields do not fit.
using ReplyHandler = bool (*)(TDispatcher&, ServerMessage&);

struct DispatchEntry {
  uint8_t Kind = 0;
  KindGate Gate = KindGate::kAlways;
  ReplyHandler Handler = nullptr;
};

// Every kind of the protocol, in order of kind.
std::span<const DispatchEntry> DispatchTable();
// The row of a kind, or none for a kind the protocol does not have.
const DispatchEntry* FindDispatchEntry(uint8_t kind);
// Kinds of the protocol without a handler; none once every feature is built.
std::vector<uint8_t> DeferredKinds();

// How many boxes and notifications the server may open: a flood of ungated messages must
// not bury the player in boxes or stall the pass.
inline constexpr uint32_t kOpeningsPerPass = 4;
inline constexpr uint32_t kOpeningsPerConnection = 64;

class TDispatcher {
 public:
  explicit TDispatcher(GameContext& game) : Game(game) {}

  // One message of the pass's batch, after every control saw it.
  void Dispatch(ServerMessage& message);
  // The pass's batch has been walked.
  void EndPass() { OpeningsThisPass = 0; }
  // Ends a connection the server broke. Its lost-connection notice is due in the next pass
  // (this pass's batch is dropped): the router takes it with TakeNoticeForNextPass.
  void BreakConnection();
  bool TakeNoticeForNextPass();
  // Asks to open one more box or notification for the server; false past the caps (the
  // message is then dropped and logged).
  bool MayOpen();
  // A status line in the chat window, while there is one.
  void StatusLine(std::string_view text, int32_t kind);

  GameContext& Game;

 private:
  bool NoticeNextPass = false;
  uint32_t OpeningsThisPass = 0;
  uint32_t OpeningsThisConnection = 0;
  uint32_t ConnectionSeen = 0;  // the disconnect count the connection budget belongs to
  LogRateLimit RefusedOpenings;
};

// The reply families. Each returns false when the message's fields did not fit.
namespace replies {
// Connection: lost connection, hello reply, version refusal, pings, machine identity.
bool LostConnection(TDispatcher&, ServerMessage&);
bool HelloReply(TDispatcher&, ServerMessage&);
bool VersionRefused(TDispatcher&, ServerMessage&);
bool ServerPing(TDispatcher&, ServerMessage&);
bool PingAnswer(TDispatcher&, ServerMessage&);
bool MachineIdentity(TDispatcher&, ServerMessage&);
// Logging in; the other login replies are read by the request's waiting handler.
bool LoginRefused(TDispatcher&, ServerMessage&);
bool LoginAccepted(TDispatcher&, ServerMessage&);
bool ReadByWaitingHandler(TDispatcher&, ServerMessage&);
// Chat.
bool PrivateMessage(TDispatcher&, ServerMessage&);
bool ChannelMessage(TDispatcher&, ServerMessage&);
bool PrivateMessageFailed(TDispatcher&, ServerMessage&);
// Music and sound.
bool Music(TDispatcher&, ServerMessage&);
bool Sound(TDispatcher&, ServerMessage&);
// Notices: friends, mail, server texts and warnings, areas.
bool FriendOnline(TDispatcher&, ServerMessage&);
bool NewMail(TDispatcher&, ServerMessage&);
bool ServerText(TDispatcher&, ServerMessage&);
bool Warning(TDispatcher&, ServerMessage&);
bool AreaEntered(TDispatcher&, ServerMessage&);
// Maps: the check, the data, the placement, the go-ahead, doors and level gates.
bool MapCheck(TDispatcher&, ServerMessage&);
bool MapData(TDispatcher&, ServerMessage&);
bool Placement(TDispatcher&, ServerMessage&);
bool MapGoAhead(TDispatcher&, ServerMessage&);
bool DoorOpens(TDispatcher&, ServerMessage&);
bool EntranceNeedsLevel(TDispatcher&, ServerMessage&);
// The screen: tile overlay, NPC id width, tint.
bool TileOverlay(TDispatcher&, ServerMessage&);
// Objects: walking, coming and going, speech, attacks, hit points, sitting; the player's own
// appearance and experience.
bool ObjectWalks(TDispatcher&, ServerMessage&);
bool ObjectAppears(TDispatcher&, ServerMessage&);
bool ObjectDisappears(TDispatcher&, ServerMessage&);
bool ObjectSpeaks(TDispatcher&, ServerMessage&);
bool ObjectAttacks(TDispatcher&, ServerMessage&);
bool HpChanges(TDispatcher&, ServerMessage&);
bool SitOrStand(TDispatcher&, ServerMessage&);
bool ExperienceGained(TDispatcher&, ServerMessage&);
bool TpChanges(TDispatcher&, ServerMessage&);
bool Vitals(TDispatcher&, ServerMessage&);
bool BaseStats(TDispatcher&, ServerMessage&);
bool SkillLearnt(TDispatcher&, ServerMessage&);
bool SkillForgotten(TDispatcher&, ServerMessage&);
bool ResetCharacter(TDispatcher&, ServerMessage&);
bool AppearanceChanges(TDispatcher&, ServerMessage&);
bool NpcIdWidth(TDispatcher&, ServerMessage&);
bool ScreenTint(TDispatcher&, ServerMessage&);
// Spell effects and emotes on objects; the level-up emote.
bool SpellEffect(TDispatcher&, ServerMessage&);
bool Emote(TDispatcher&, ServerMessage&);
// Items: drops, pick-ups, junk, items added and removed, equipping and taking off and their
// refusals, other drops seen, and the character information of a paperdoll.
bool ItemsDropped(TDispatcher&, ServerMessage&);
bool ItemsPickedUp(TDispatcher&, ServerMessage&);
bool ItemsJunked(TDispatcher&, ServerMessage&);
bool DropRefused(TDispatcher&, ServerMessage&);
bool PickUpRefused(TDispatcher&, ServerMessage&);
bool ItemsAdded(TDispatcher&, ServerMessage&);
bool ItemsRemoved(TDispatcher&, ServerMessage&);
bool Equipped(TDispatcher&, ServerMessage&);
bool Unequipped(TDispatcher&, ServerMessage&);
bool EquipRefused(TDispatcher&, ServerMessage&);
bool UnequipRefused(TDispatcher&, ServerMessage&);
bool DropNoticeShown(TDispatcher&, ServerMessage&);
bool CharacterInformation(TDispatcher&, ServerMessage&);
// NPC services: the interaction window of a shop or the skill master, the shop's results.
bool NpcInteraction(TDispatcher&, ServerMessage&);
bool ShopBuyResult(TDispatcher&, ServerMessage&);
bool ShopSellResult(TDispatcher&, ServerMessage&);
bool CraftResult(TDispatcher&, ServerMessage&);
// The locker and the chests.
bool LockerOpened(TDispatcher&, ServerMessage&);
bool LockerChanged(TDispatcher&, ServerMessage&);
bool ChestOpened(TDispatcher&, ServerMessage&);
bool ChestChanged(TDispatcher&, ServerMessage&);
bool ChestRefused(TDispatcher&, ServerMessage&);
// The online list.
bool OnlineList(TDispatcher&, ServerMessage&);
// The party: refusals, questions, members joining and leaving, joining one, hit points.
bool PartyRefused(TDispatcher&, ServerMessage&);
bool PartyQuestionAsked(TDispatcher&, ServerMessage&);
bool PartyMemberJoined(TDispatcher&, ServerMessage&);
bool PartyMemberLeft(TDispatcher&, ServerMessage&);
bool PartyJoined(TDispatcher&, ServerMessage&);
bool PartyHp(TDispatcher&, ServerMessage&);
// The friend and ignore lists; the answers to changes go to their waiting handler.
bool ListContentsArrived(TDispatcher&, ServerMessage&);
bool ListStatesArrived(TDispatcher&, ServerMessage&);
// Trading: the other player's request or the trade's start, and refusals.
bool TradeQuestionAsked(TDispatcher&, ServerMessage&);
bool TradeRefused(TDispatcher&, ServerMessage&);
// Mail and the town boards: the board and the mail list open their windows.
bool TownBoardOpened(TDispatcher&, ServerMessage&);
bool BoardPostAnswered(TDispatcher&, ServerMessage&);
bool MailListArrived(TDispatcher&, ServerMessage&);
// Guilds: the own membership, the outcome of a join request, another player asking to join,
// and a guild not founded. Lookups and management answers go to their waiting handlers.
bool GuildMembershipChanged(TDispatcher&, ServerMessage&);
bool GuildJoinAnswered(TDispatcher&, ServerMessage&);
bool GuildJoinAsked(TDispatcher&, ServerMessage&);
bool GuildNotCreated(TDispatcher&, ServerMessage&);
// The market: kind 98 code 0 opens the window, which reads the market's lists itself (what
// came in the pass that opened it is handed on); the results of buying, retrieving and selling.
bool MarketMessage(TDispatcher&, ServerMessage&);
bool MarketRetrieved(TDispatcher&, ServerMessage&);
bool MarketBought(TDispatcher&, ServerMessage&);
bool MarketSaleRefused(TDispatcher&, ServerMessage&);
// The character's own services: experience details, the rename question, reputation
// verdicts, marriages and divorces, the server's tables.
bool ExperienceDetailsArrived(TDispatcher&, ServerMessage&);
bool CharacterRenameAsked(TDispatcher&, ServerMessage&);
bool ReputationResult(TDispatcher&, ServerMessage&);
bool MarriageChanged(TDispatcher&, ServerMessage&);
bool ListWindow(TDispatcher&, ServerMessage&);
// Quests: kind 109 opens or closes the dialogue, kind 110 opens the list while none is open.
bool QuestDialogueMessage(TDispatcher&, ServerMessage&);
bool QuestProgressArrived(TDispatcher&, ServerMessage&);
// Pets: the list opens the pet window; code 0 of the rename kind asks for a name (the other
// codes answer a rename and go to its waiting handler).
bool PetList(TDispatcher&, ServerMessage&);
bool PetRename(TDispatcher&, ServerMessage&);
// Kinds that their open feature window reads itself.
bool ReadByWindow(TDispatcher&, ServerMessage&);
}  // namespace replies
