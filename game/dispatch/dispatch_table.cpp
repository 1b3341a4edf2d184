/*
 * Maps every server message kind to its gate and its handler in one constant table, and offers
 * three ways into it: the whole table as a span, a lookup by kind, and the list of kinds that
 * still have no handler. TDispatcher::Dispatch finds a message's row with FindDispatchEntry and
 * calls its handler unless the row has no handler or is gated kGame while the game screen is not
 * visible. It reports a false return from the handler to the malformed log. Rows gated kHandler or
 * kWindow are still passed to their handler, ReadByWaitingHandler or ReadByWindow. The lookup is a
 * binary search, so kTable must stay sorted ascending by Kind with each kind once; a row out of
 * order can make its kind, or a neighbour's, unfindable.
 */
#include <algorithm>

#include "game/dispatch/dispatcher.h"

namespace {

// One row per kind of the protocol, in order of kind: its gate and, once its feature is
// built, the handler that reads and applies it.
constexpr DispatchEntry kTable[] = {
    {server_kind::kLostConnection, KindGate::kAlways, replies::LostConnection},
    {server_kind::kHelloReply, KindGate::kAlways, replies::HelloReply},
    {server_kind::kLoginRefused, KindGate::kAlways, replies::LoginRefused},
    {server_kind::kLoginAccepted, KindGate::kAlways, replies::LoginAccepted},
    {server_kind::kAccountCreated, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kAccountRefused, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kCharacterCreated, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kCharacterRefused, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kCharacterDeleted, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kVersionRefused, KindGate::kAlways, replies::VersionRefused},
    {server_kind::kEnterRefused, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kEnterGame, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kObjectWalks, KindGate::kGame, replies::ObjectWalks},
    {server_kind::kObjectAppears, KindGate::kGame, replies::ObjectAppears},
    {server_kind::kObjectDisappears, KindGate::kGame, replies::ObjectDisappears},
    {server_kind::kObjectSpeaks, KindGate::kGame, replies::ObjectSpeaks},
    {server_kind::kPrivateMessage, KindGate::kGame, replies::PrivateMessage},
    {server_kind::kChannelMessage, KindGate::kGame, replies::ChannelMessage},
    {server_kind::kDropped, KindGate::kGame, replies::ItemsDropped},
    {server_kind::kPickedUp, KindGate::kGame, replies::ItemsPickedUp},
    {server_kind::kJunked, KindGate::kGame, replies::ItemsJunked},
    {server_kind::kDropRefused, KindGate::kGame, replies::DropRefused},
    {server_kind::kPickUpRefused, KindGate::kGame, replies::PickUpRefused},
    {server_kind::kPing, KindGate::kAlways, replies::ServerPing},
    {server_kind::kPingAnswer, KindGate::kAlways, replies::PingAnswer},
    {server_kind::kObjectAttacks, KindGate::kGame, replies::ObjectAttacks},
    {server_kind::kHpChanges, KindGate::kGame, replies::HpChanges},
    {server_kind::kExperienceGained, KindGate::kAlways, replies::ExperienceGained},
    {server_kind::kSitOrStand, KindGate::kGame, replies::SitOrStand},
    {server_kind::kPlacement, KindGate::kAlways, replies::Placement},
    {server_kind::kSpellEffect, KindGate::kGame, replies::SpellEffect},
    {server_kind::kEmote, KindGate::kGame, replies::Emote},
    {server_kind::kPrivateMessageUndelivered, KindGate::kGame, replies::PrivateMessageFailed},
    {server_kind::kEquipped, KindGate::kGame, replies::Equipped},
    {server_kind::kUnequipped, KindGate::kGame, replies::Unequipped},
    {server_kind::kEquipRefused, KindGate::kGame, replies::EquipRefused},
    {server_kind::kUnequipRefused, KindGate::kGame, replies::UnequipRefused},
    {server_kind::kListContents, KindGate::kGame, replies::ListContentsArrived},
    {server_kind::kListStates, KindGate::kGame, replies::ListStatesArrived},
    {server_kind::kListChangeResult, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kItemsAdded, KindGate::kGame, replies::ItemsAdded},
    {server_kind::kItemsRemoved, KindGate::kGame, replies::ItemsRemoved},
    {server_kind::kMusic, KindGate::kGame, replies::Music},
    {server_kind::kMapCheck, KindGate::kAlways, replies::MapCheck},
    {server_kind::kMapData, KindGate::kAlways, replies::MapData},
    {server_kind::kMapGoAhead, KindGate::kAlways, replies::MapGoAhead},
    {server_kind::kTradeRequest, KindGate::kGame, replies::TradeQuestionAsked},
    {server_kind::kTradeRefused, KindGate::kGame, replies::TradeRefused},
    {server_kind::kTradeUpdate, KindGate::kWindow, replies::ReadByWindow},
    {server_kind::kSound, KindGate::kAlways, replies::Sound},
    {server_kind::kCharacterInfo, KindGate::kAlways, replies::CharacterInformation},
    {server_kind::kNpcInteraction, KindGate::kGame, replies::NpcInteraction},
    {server_kind::kShopBuyResult, KindGate::kGame, replies::ShopBuyResult},
    {server_kind::kShopSellResult, KindGate::kGame, replies::ShopSellResult},
    {server_kind::kCraftResult, KindGate::kGame, replies::CraftResult},
    {server_kind::kStatRaiseResult, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kPartyRefused, KindGate::kGame, replies::PartyRefused},
    {server_kind::kPartyRequest, KindGate::kGame, replies::PartyQuestionAsked},
    {server_kind::kPartyMemberJoined, KindGate::kGame, replies::PartyMemberJoined},
    {server_kind::kPartyMemberLeft, KindGate::kGame, replies::PartyMemberLeft},
    {server_kind::kPartyJoined, KindGate::kGame, replies::PartyJoined},
    {server_kind::kPartyHp, KindGate::kGame, replies::PartyHp},
    {server_kind::kGuildMembership, KindGate::kGame, replies::GuildMembershipChanged},
    {server_kind::kGuildLookupResult, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kOnlineList, KindGate::kGame, replies::OnlineList},
    {server_kind::kGuildManageResult, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kGuildJoinResult, KindGate::kGame, replies::GuildJoinAnswered},
    {server_kind::kGuildJoinRequest, KindGate::kGame, replies::GuildJoinAsked},
    {server_kind::kTownBoard, KindGate::kGame, replies::TownBoardOpened},
    {server_kind::kLockerOpened, KindGate::kGame, replies::LockerOpened},
    {server_kind::kChestOpened, KindGate::kGame, replies::ChestOpened},
    {server_kind::kLockerChanged, KindGate::kGame, replies::LockerChanged},
    {server_kind::kFriendPresence, KindGate::kAlways, replies::FriendOnline},
    {server_kind::kDropNotice, KindGate::kAlways, replies::DropNoticeShown},
    {server_kind::kPasswordResult, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kChestChanged, KindGate::kGame, replies::ChestChanged},
    {server_kind::kChestClosed, KindGate::kWindow, replies::ReadByWindow},
    {server_kind::kChestRefused, KindGate::kGame, replies::ChestRefused},
    {server_kind::kBoardPostResult, KindGate::kGame, replies::BoardPostAnswered},
    {server_kind::kReadBoardPostResult, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kMailList, KindGate::kGame, replies::MailListArrived},
    {server_kind::kSendMailResult, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kDeleteMailResult, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kReadMailResult, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kNewMail, KindGate::kAlways, replies::NewMail},
    {server_kind::kExperienceDetails, KindGate::kAlways, replies::ExperienceDetailsArrived},
    {server_kind::kDoorOpens, KindGate::kAlways, replies::DoorOpens},
    {server_kind::kLearnSkillResult, KindGate::kGame, replies::SkillLearnt},
    {server_kind::kForgetSkillResult, KindGate::kGame, replies::SkillForgotten},
    {server_kind::kResetCharacterResult, KindGate::kGame, replies::ResetCharacter},
    {server_kind::kTpChanges, KindGate::kGame, replies::TpChanges},
    {server_kind::kAppearanceChanges, KindGate::kGame, replies::AppearanceChanges},
    {server_kind::kVitals, KindGate::kGame, replies::Vitals},
    {server_kind::kMachineIdentity, KindGate::kAlways, replies::MachineIdentity},
    {server_kind::kEntranceNeedsLevel, KindGate::kGame, replies::EntranceNeedsLevel},
    {server_kind::kBaseStats, KindGate::kGame, replies::BaseStats},
    {server_kind::kMarketItems, KindGate::kGame, replies::MarketMessage},
    {server_kind::kMarketOwnOffers, KindGate::kGame, replies::MarketMessage},
    {server_kind::kMarketOffers, KindGate::kGame, replies::MarketMessage},
    {server_kind::kMarketRetrieveResult, KindGate::kGame, replies::MarketRetrieved},
    {server_kind::kMarketBuyResult, KindGate::kGame, replies::MarketBought},
    {server_kind::kMarketSellRefused, KindGate::kGame, replies::MarketSaleRefused},
    {server_kind::kServerText, KindGate::kGame, replies::ServerText},
    {server_kind::kWarning, KindGate::kGame, replies::Warning},
    {server_kind::kCharacterRename, KindGate::kGame, replies::CharacterRenameAsked},
    {server_kind::kListWindow, KindGate::kGame, replies::ListWindow},
    {server_kind::kPetRename, KindGate::kGame, replies::PetRename},
    {server_kind::kQuestDialogue, KindGate::kGame, replies::QuestDialogueMessage},
    {server_kind::kQuestProgress, KindGate::kGame, replies::QuestProgressArrived},
    {server_kind::kAreaEntered, KindGate::kAlways, replies::AreaEntered},
    {server_kind::kReputationResult, KindGate::kGame, replies::ReputationResult},
    {server_kind::kTileOverlay, KindGate::kAlways, replies::TileOverlay},
    {server_kind::kNpcIdWidth, KindGate::kGame, replies::NpcIdWidth},
    {server_kind::kPetList, KindGate::kGame, replies::PetList},
    {server_kind::kRegistrationResult, KindGate::kHandler, replies::ReadByWaitingHandler},
    {server_kind::kMarriage, KindGate::kGame, replies::MarriageChanged},
    {server_kind::kGuildNotCreated, KindGate::kGame, replies::GuildNotCreated},
    {server_kind::kLast, KindGate::kGame, replies::ScreenTint},
};

}  // namespace

// kTable is a namespace-scope constexpr array, so it has static storage and the returned span
// stays valid for the whole run; callers see the rows in the same ascending order the lookup
// relies on.
std::span<const DispatchEntry> DispatchTable() {
  return kTable;
}

// Returns the row for an exact kind, or nullptr; the dispatcher treats nullptr as a kind to take
// and ignore unread.
const DispatchEntry* FindDispatchEntry(uint8_t kind) {
  // The comparator compares a row's Kind with the bare byte being searched for, so no
  // DispatchEntry has to be built for the search. It yields the first row whose Kind is not below
  // the wanted kind, in logarithmic steps over the sorted table.
  const auto* row = std::lower_bound(
      std::begin(kTable), std::end(kTable), kind,
      [](const DispatchEntry& entry, uint8_t wanted) { return entry.Kind < wanted; });
  // lower_bound only finds where the kind would sit, so the Kind must also match exactly. For
  // example, with rows for kinds 5 and 7 only, a search for 6 lands on the row for 7 and returns
  // nullptr. A search for a kind past the last row lands on end, which also gives nullptr.
  return row != std::end(kTable) && row->Kind == kind ? row : nullptr;
}

// Collects, in table order, the kinds whose row has a null Handler; Dispatch skips such rows
// without reading them. Every row of kTable names a handler, so this returns an empty vector until
// a row with a null Handler is added.
std::vector<uint8_t> DeferredKinds() {
  std::vector<uint8_t> kinds;
  for (const DispatchEntry& entry : kTable) {
    // Only the Handler is tested; a row's gate has no effect on whether its kind counts as
    // deferred.
    if (entry.Handler == nullptr) kinds.push_back(entry.Kind);
  }
  return kinds;
}
