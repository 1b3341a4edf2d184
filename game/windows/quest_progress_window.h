#pragma once

// The player's quests: thirteen rows at a time of the quests in progress or of the finished
// ones, each with its state icon, name, quest icon, description and progress; two buttons
// switch between the lists, OK closes. The window is modal and an interaction window while it
// is open.

#include <array>
#include <cstdint>
#include <vector>

#include "game/game_context.h"
#include "protocol/quest_messages.h"
#include "ui/dialogs.h"
#include "ui/window.h"

class ZO_Button;
class ZO_QuestProgressWindow;
class ZO_ScrollBar;
class ZO_TextLabel;

// Eight 15 x 15 icons: 0 an unknown state, 1 the progress mark, 2 in progress, 6 and 7 the
// finished states; the others are quest kinds.
inline constexpr size_t kQuestIcons = 8;
std::array<ZO_Picture, kQuestIcons> CutQuestIcons();

// One row of the list.
class ZO_QuestControl : public ZO_Control {
 public:
  ZO_QuestControl(ZO_QuestProgressWindow* owner, double x, double y);
  void Draw() override;

  ZO_QuestProgressWindow* Owner = nullptr;
  const QuestRecord* Quest = nullptr;
};

class ZO_QuestProgressWindow : public ZO_Window {
 public:
  static constexpr int32_t kRows = 13;
  static constexpr int32_t kLayer = 10;

  ZO_QuestProgressWindow(GameContext& game, std::vector<QuestRecord> quests);
  ~ZO_QuestProgressWindow() override;

  void ShowList(bool finished);
  void FillQuestRows();
  const std::vector<const QuestRecord*>& Shown() const {
    return ShowingInProgress ? InProgress : Finished;
  }

  GameContext& Game;
  std::vector<QuestRecord> AllQuests;
  std::vector<const QuestRecord*> InProgress, Finished;
  bool ShowingInProgress = true;
  std::array<ZO_Picture, kQuestIcons> Icons;

  ZO_TextLabel* EmptyLabel = nullptr;
  std::array<ZO_QuestControl*, kRows> Rows{};
  ZO_ScrollBar* ScrollBar = nullptr;
  ZO_Button* ShowFinishedButton = nullptr;
  ZO_Button* ShowInProgressButton = nullptr;
  ZO_Button* OkButton = nullptr;
  ZO_TextLabel* TitleLabel = nullptr;

 private:
  ZO_ModalScope modal_;
};

// Server kind 110, while no list is open.
void OpenQuestProgress(GameContext& game, std::vector<QuestRecord> quests);
