#pragma once

// A town board: thirteen of its posts at a time (author and subject), a button to write a new
// post and a close button. A press on a row asks for the post and shows it read-only. The
// window is modal and an interaction window while it is open.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "game/windows/letter_list_window.h"
#include "protocol/mail_messages.h"

struct ZO_TownBoardPost {
  std::string Author;
  std::string Subject;
  uint16_t PostId = 0;
};

class ZO_TB_PostControl : public ZO_Control {
 public:
  ZO_TB_PostControl(double x, double y);
  void Draw() override;
  void SetPost(const ZO_TownBoardPost* post);

  const ZO_TownBoardPost* Post = nullptr;
};

class ZO_TownBoardWindow : public ZO_LetterListWindow {
 public:
  ZO_TownBoardWindow(GameContext& game, const BoardListing& listing);
  ~ZO_TownBoardWindow() override;

  bool HandleMouse(const MouseEvent& event) override;

  void Refill();
  void Read(const ZO_TownBoardPost& post);
  void WritePost();

  GameContext& Game;
  uint16_t BoardId = 0;
  std::vector<ZO_TownBoardPost> Posts;
  std::array<ZO_TB_PostControl*, kRows> Rows{};
};

// A board's posts arrived: its window opens, in place of one already open.
void OpenTownBoard(GameContext& game, const BoardListing& listing);
