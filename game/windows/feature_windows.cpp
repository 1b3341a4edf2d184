/*
 * Keeps one kill-check reference per feature window and hands each window back cast to its own
 * type. A getter yields null when its reference yields null. Each setter shown replaces the
 * earlier reference without deleting the window it pointed to. CloseAll deletes every registered
 * window through its getter and then releases that reference, so a null getter result is a
 * harmless delete.
 */
#include "game/windows/feature_windows.h"

#include "game/windows/barber_window.h"
#include "game/windows/chest_window.h"
#include "game/windows/experience_window.h"
#include "game/windows/friend_list_window.h"
#include "game/windows/interaction_window.h"
#include "game/windows/mail_window.h"
#include "game/windows/market_window.h"
#include "game/windows/paperdoll_window.h"
#include "game/windows/pet_window.h"
#include "game/windows/post_window.h"
#include "game/windows/quest_dialogue_window.h"
#include "game/windows/quest_progress_window.h"
#include "game/windows/town_board_window.h"
#include "game/windows/trade_window.h"

ZO_PaperdollWindow* FeatureWindows::Paperdoll() const {
  // The cast holds because SetPaperdoll only stores a ZO_PaperdollWindow. The other getters rely
  // on their setters in the same way.
  return static_cast<ZO_PaperdollWindow*>(paperdoll_.Get());
}

void FeatureWindows::SetPaperdoll(ZO_PaperdollWindow* window) {
  // Only the reference is replaced. A previously registered window stays open and unregistered.
  paperdoll_ = ZO_KillCheckRef(window);
}

ZO_NPC_InteractionWindow* FeatureWindows::Interaction() const {
  return static_cast<ZO_NPC_InteractionWindow*>(interaction_.Get());
}

void FeatureWindows::SetInteraction(ZO_NPC_InteractionWindow* window) {
  interaction_ = ZO_KillCheckRef(window);
}

ZO_ContainerWindow* FeatureWindows::Chest() const {
  return static_cast<ZO_ContainerWindow*>(chest_.Get());
}

void FeatureWindows::SetChest(ZO_ContainerWindow* window) {
  chest_ = ZO_KillCheckRef(window);
}

ZO_TradeWindow* FeatureWindows::Trade() const {
  return static_cast<ZO_TradeWindow*>(trade_.Get());
}

void FeatureWindows::SetTrade(ZO_TradeWindow* window) {
  trade_ = ZO_KillCheckRef(window);
}

ZO_FriendListWindow* FeatureWindows::FriendList() const {
  return static_cast<ZO_FriendListWindow*>(friend_list_.Get());
}

void FeatureWindows::SetFriendList(ZO_FriendListWindow* window) {
  friend_list_ = ZO_KillCheckRef(window);
}

ZO_MailWindow* FeatureWindows::Mail() const {
  return static_cast<ZO_MailWindow*>(mail_.Get());
}

void FeatureWindows::SetMail(ZO_MailWindow* window) {
  mail_ = ZO_KillCheckRef(window);
}

ZO_MarketWindow* FeatureWindows::Market() const {
  return static_cast<ZO_MarketWindow*>(market_.Get());
}

void FeatureWindows::SetMarket(ZO_MarketWindow* window) {
  market_ = ZO_KillCheckRef(window);
}

ZO_TownBoardWindow* FeatureWindows::TownBoard() const {
  return static_cast<ZO_TownBoardWindow*>(town_board_.Get());
}

void FeatureWindows::SetTownBoard(ZO_TownBoardWindow* window) {
  town_board_ = ZO_KillCheckRef(window);
}

ZO_PostWindow* FeatureWindows::Post() const {
  return static_cast<ZO_PostWindow*>(post_.Get());
}

void FeatureWindows::SetPost(ZO_PostWindow* window) {
  post_ = ZO_KillCheckRef(window);
}

ZO_DetailExpWindow* FeatureWindows::ExperienceDetails() const {
  return static_cast<ZO_DetailExpWindow*>(experience_details_.Get());
}

void FeatureWindows::SetExperienceDetails(ZO_DetailExpWindow* window) {
  experience_details_ = ZO_KillCheckRef(window);
}

ZO_QuestDialogueWindow* FeatureWindows::QuestDialogue() const {
  return static_cast<ZO_QuestDialogueWindow*>(quest_dialogue_.Get());
}

void FeatureWindows::SetQuestDialogue(ZO_QuestDialogueWindow* window) {
  quest_dialogue_ = ZO_KillCheckRef(window);
}

ZO_QuestProgressWindow* FeatureWindows::QuestProgress() const {
  return static_cast<ZO_QuestProgressWindow*>(quest_progress_.Get());
}

void FeatureWindows::SetQuestProgress(ZO_QuestProgressWindow* window) {
  quest_progress_ = ZO_KillCheckRef(window);
}

ZO_PetWindow* FeatureWindows::Pets() const {
  return static_cast<ZO_PetWindow*>(pets_.Get());
}

void FeatureWindows::SetPets(ZO_PetWindow* window) {
  pets_ = ZO_KillCheckRef(window);
}

ZO_BarberWindow* FeatureWindows::Barber() const {
  return static_cast<ZO_BarberWindow*>(barber_.Get());
}

void FeatureWindows::SetBarber(ZO_BarberWindow* window) {
  barber_ = ZO_KillCheckRef(window);
}

void FeatureWindows::CloseAll() {
  // Each window is deleted before its reference is released, so its destructor runs while the
  // registry still holds the reference.
  delete QuestDialogue();
  quest_dialogue_.Release();
  delete QuestProgress();
  quest_progress_.Release();
  delete PetRename();
  pet_rename_.Release();
  // The barber's destructor gives up the modal role if it still holds it.
  delete Barber();
  barber_.Release();
  delete Pets();
  pets_.Release();
  delete Post();
  post_.Release();
  delete Mail();
  mail_.Release();
  delete TownBoard();
  town_board_.Release();
  delete Market();
  market_.Release();
  delete Paperdoll();
  paperdoll_.Release();
  delete Interaction();
  interaction_.Release();
  // Deleting the chest window also sends the chest-closed message to the server, from its
  // destructor.
  delete Chest();
  chest_.Release();
  delete FriendList();
  friend_list_.Release();
  delete Trade();
  trade_.Release();
  // The experience window deletes its own labels and button when it is deleted here.
  delete ExperienceDetails();
  experience_details_.Release();
}
