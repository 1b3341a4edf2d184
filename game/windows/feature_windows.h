#pragma once

// The feature windows open at a time, at most one of each. A window deletes itself when the
// player closes it; the references here notice.

#include "ui/toolkit.h"

class ZO_ContainerWindow;
class ZO_DetailExpWindow;
class ZO_FriendListWindow;
class ZO_MailWindow;
class ZO_BarberWindow;
class ZO_MarketWindow;
class ZO_NPC_InteractionWindow;
class ZO_PaperdollWindow;
class ZO_PetWindow;
class ZO_PostWindow;
class ZO_QuestDialogueWindow;
class ZO_QuestProgressWindow;
class ZO_TownBoardWindow;
class ZO_TradeWindow;

class FeatureWindows {
 public:
  ZO_PaperdollWindow* Paperdoll() const;
  void SetPaperdoll(ZO_PaperdollWindow* window);
  ZO_NPC_InteractionWindow* Interaction() const;
  void SetInteraction(ZO_NPC_InteractionWindow* window);
  ZO_ContainerWindow* Chest() const;
  void SetChest(ZO_ContainerWindow* window);
  // While a trade is open the world takes no play input.
  ZO_TradeWindow* Trade() const;
  void SetTrade(ZO_TradeWindow* window);
  ZO_FriendListWindow* FriendList() const;
  void SetFriendList(ZO_FriendListWindow* window);
  ZO_MailWindow* Mail() const;
  void SetMail(ZO_MailWindow* window);
  ZO_TownBoardWindow* TownBoard() const;
  void SetTownBoard(ZO_TownBoardWindow* window);
  ZO_MarketWindow* Market() const;
  void SetMarket(ZO_MarketWindow* window);
  // The letter or post being read or written.
  ZO_PostWindow* Post() const;
  void SetPost(ZO_PostWindow* window);
  ZO_DetailExpWindow* ExperienceDetails() const;
  void SetExperienceDetails(ZO_DetailExpWindow* window);
  ZO_QuestDialogueWindow* QuestDialogue() const;
  void SetQuestDialogue(ZO_QuestDialogueWindow* window);
  ZO_QuestProgressWindow* QuestProgress() const;
  void SetQuestProgress(ZO_QuestProgressWindow* window);
  ZO_PetWindow* Pets() const;
  void SetPets(ZO_PetWindow* window);
  // The input box asking for a pet's new name.
  ZO_Control* PetRename() const { return pet_rename_.Get(); }
  void SetPetRename(ZO_Control* box) { pet_rename_ = ZO_KillCheckRef(box); }
  ZO_BarberWindow* Barber() const;
  void SetBarber(ZO_BarberWindow* window);
  // Leaving the game: every open window goes.
  void CloseAll();

 private:
  ZO_KillCheckRef paperdoll_;
  ZO_KillCheckRef interaction_;
  ZO_KillCheckRef chest_;
  ZO_KillCheckRef friend_list_;
  ZO_KillCheckRef trade_;
  ZO_KillCheckRef mail_;
  ZO_KillCheckRef market_;
  ZO_KillCheckRef town_board_;
  ZO_KillCheckRef post_;
  ZO_KillCheckRef experience_details_;
  ZO_KillCheckRef quest_dialogue_;
  ZO_KillCheckRef quest_progress_;
  ZO_KillCheckRef pets_;
  ZO_KillCheckRef barber_;
  ZO_KillCheckRef pet_rename_;
};
