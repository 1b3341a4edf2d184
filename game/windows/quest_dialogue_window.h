#pragma once

// The quest dialogue: an NPC's quest text read page by page (a line "\n" alone ends a page)
// and, on the last page, one of the answers picked by clicking it. The answer goes back with
// the reply context the server gave; the window then waits for the server to close it, or for
// the player to. Not modal: the player may walk away with it open.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "protocol/quest_messages.h"
#include "ui/window.h"

class ZO_Button;
class ZO_ScrollBar;
class ZO_TextLabel;

class ZO_QuestDialogueWindow : public ZO_Window {
 public:
  static constexpr int32_t kRows = 6;
  static constexpr int32_t kLayer = 10;
  // Button places along the bottom edge; the single-page dialogue centres its button.
  static constexpr int32_t kLeftButtonX = 87, kCentredButtonX = 97, kRightButtonX = 181;

  ZO_QuestDialogueWindow(GameContext& game, std::string title, std::vector<std::string> lines,
                         std::vector<std::string> answers);
  ~ZO_QuestDialogueWindow() override;

  // Picks an answer; never consumes the event.
  bool HandleMouse(const MouseEvent& event) override;
  void HandleMessage(ServerMessage& message, uint8_t kind) override;

  void SetPage(int32_t page);
  // Fills the six rows of the page from its row `first`: the lines, then on the last page a
  // gap row and the answers, underlined.
  void FillRows(int32_t page, int32_t first);
  bool OnLastPage() const { return Page == static_cast<int32_t>(Pages.size()) - 1; }
  // Rows after the text of a page: the gap and the answers, on the last page only.
  int32_t ExtraRows(int32_t page) const;

  GameContext& Game;
  std::string Title;
  std::vector<std::vector<std::string>> Pages;
  std::vector<std::string> Answers;
  int32_t Page = 0;
  // Echoed as it came; all ones until the dispatcher sets it.
  QuestReplyContext ReplyContext{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  bool Answered = false;

  std::array<ZO_TextLabel*, kRows> Rows{};
  ZO_TextLabel* TitleLabel = nullptr;
  ZO_ScrollBar* ScrollBar = nullptr;
  ZO_Button* CloseButton = nullptr;
  ZO_Button* OkButton = nullptr;
  ZO_Button* NextButton = nullptr;
  ZO_Button* BackButton = nullptr;
  ZO_KillCheckRef SavedFocus;
};

// Server kind 109 code 0: a new dialogue in place of one already open.
void OpenQuestDialogue(GameContext& game, QuestDialogue dialogue);
// Server kind 109 code 1.
void CloseQuestDialogue(GameContext& game);
