#pragma once

// The friend list or the ignore list: the names the server keeps for the character (online
// ones first, each group by name), a name added through an input box, one removed by a right
// click. Every change waits for the server's answer; the kept copy of the list and its stamp
// follow the answer. The window is modal while it is open.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "ui/window.h"

class ZO_Button;
class ZO_ScrollBar;
class ZO_TextLabel;
struct ListChangeResult;

struct ZO_FL_Friend {
  std::string Name;
  bool Online = false;
  int32_t Number = 0;  // its position in the kept list
};

class ZO_FriendListWindow : public ZO_Window {
 public:
  static constexpr int32_t kRows = 12;

  ZO_FriendListWindow(GameContext& game, std::string title, bool friends,
                      std::vector<ZO_FL_Friend> list);
  ~ZO_FriendListWindow() override;

  bool HandleMouse(const MouseEvent& event) override;
  void HandleMessage(ServerMessage& message, uint8_t kind) override;

  // The list on the wire (0 friends, 1 ignored) and in the kept lists (1, 2).
  uint8_t WireList() const;
  uint8_t CacheKind() const;
  // Opens the box that asks for a name to add.
  void AskName();
  // The server's answer to an add or a removal.
  void Added(const std::string& name, bool online);
  void Removed(int32_t number, size_t row);
  void Refill();

  GameContext& Game;
  bool IsFriends = true;
  std::string Title;
  std::vector<ZO_FL_Friend> Friends;
  ZO_ScrollBar* Scroll = nullptr;
  ZO_Button* AddButton = nullptr;
  ZO_Button* CloseButton = nullptr;
  ZO_TextLabel* TitleLabel = nullptr;
  std::array<ZO_TextLabel*, kRows> Rows{};

 private:
  ZO_KillCheckRef saved_modal_, saved_focus_;
};

// Orders a list: online names first, then by name.
void SortFriends(std::vector<ZO_FL_Friend>& list);
// The list's stamp as kept for the player's character (0 without a kept list).
uint32_t KeptListStamp(const GameContext& game, uint8_t wire_list);
// Opens the window over the kept list with the server's online states.
void OpenFriendList(GameContext& game, uint8_t wire_list, const std::vector<bool>& online);
