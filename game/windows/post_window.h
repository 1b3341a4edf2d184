#pragma once

// The window of one letter or board post: the recipient (or author), the subject and the text.
// Written, its send button runs the opener's action; read, every field is read-only and only
// the close button is shown. It is modal and an interaction window while it is open.

#include <functional>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "protocol/mail_messages.h"
#include "ui/dialogs.h"
#include "ui/window.h"

class ZO_Button;
class ZO_Edit;
class ZO_Memo;
class ZO_ScrollBar;

class ZO_PostWindow : public ZO_Window {
 public:
  static constexpr int32_t kLayer = 10;
  using SendAction = std::function<void(ZO_PostWindow*)>;

  ZO_PostWindow(GameContext& game, bool read_only);
  ~ZO_PostWindow() override;

  void HandleMessage(ServerMessage& message, uint8_t kind) override;

  // The text shown from its first line.
  void SetLines(const std::vector<std::string>& lines);
  // The subject and the lines as typed.
  WrittenText Written() const;
  // The memo's last lines in view, the scroll bar in step.
  void FollowText();

  GameContext& Game;
  bool ReadOnly = false;
  ZO_Edit* Recipient = nullptr;
  ZO_Edit* Subject = nullptr;
  ZO_Memo* Text = nullptr;
  ZO_ScrollBar* Scroll = nullptr;
  ZO_Button* SendButton = nullptr;
  ZO_Button* CloseButton = nullptr;
  SendAction OnSend;
  // The list window that opened it; some outcomes close that too.
  ZO_KillCheckRef Owner;
  // A board post: the board it goes to.
  uint16_t Board = 0;

 private:
  ZO_ModalScope modal_;
};

// The moment `age` seconds ago, local time, without its seconds, as letters show it.
std::string DateOfAge(uint32_t age);

// Waits for the answer to reading a mail (dated: its date goes first) or a board post, and
// shows it read-only, or says why not; `on_lost` runs if the connection goes meanwhile.
void AwaitReadText(GameContext& game, bool mail, std::function<void()> on_lost);

// The checks before a letter or a post is sent; false after showing the notice that says why.
bool CheckWrittenText(const ZO_PostWindow& window, bool mail);
