#include "game/windows/feature_windows.h"

#include "game/windows/chest_window.h"
#include "game/windows/friend_list_window.h"
#include "game/windows/interaction_window.h"
#include "game/windows/paperdoll_window.h"
#include "game/windows/trade_window.h"

ZO_PaperdollWindow* FeatureWindows::Paperdoll() const {
  return static_cast<ZO_PaperdollWindow*>(paperdoll_.Get());
}

void FeatureWindows::SetPaperdoll(ZO_PaperdollWindow* window) {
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

void FeatureWindows::CloseAll() {
  delete Paperdoll();
  paperdoll_.Release();
  delete Interaction();
  interaction_.Release();
  delete Chest();
  chest_.Release();
  delete FriendList();
  friend_list_.Release();
  delete Trade();
  trade_.Release();
}
