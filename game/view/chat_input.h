#pragma once

// The chat line under the world view: what the player types there is prepared (client-side
// commands, channel prefixes, whispers, the selected tile filled into tile commands), echoed
// where the player expects it and sent to the server as one chat request. An icon left of the
// field shows the channel chosen by the first character.

#include <array>
#include <cstdint>
#include <string>

#include "game/game_context.h"
#include "ui/pictures.h"

class ZO_Control;
class ZO_Edit;
class ZO_Label;

// The information line shown when a whisper does not read as one.
inline constexpr const char* kWhisperFormatError =
    "[Error] To whisper someone, use this format: !Name Your message";
// Shown instead of sending a line that grew past what a chat request carries.
inline constexpr const char* kChatTooLongError =
    "[Error] Your message is too long to send, please shorten it";

// The longest line the server takes as chat.
inline constexpr size_t kMaxChatLineLength = 124;
// Characters the player can type into the field.
inline constexpr int32_t kChatEditMaxLength = 110;

// The icon of a text by its first character: 0 empty, 1 local speech, 2 whisper, 3 global,
// 4 group, 5 command, 7 forwarded as typed.
int32_t ChatPrefixIcon(const std::string& text);

class ChatInput {
 public:
  explicit ChatInput(GameContext& game) : Game(game) {}
  ChatInput(const ChatInput&) = delete;
  ChatInput& operator=(const ChatInput&) = delete;

  // The field and its icon as children of the game screen's root. Throws when the icon
  // pictures are missing.
  void Build(ZO_Control* root);

  // Enter in the field: sends its text, then empties it.
  void SendChat();
  // A text from elsewhere (F7's tile command) put into the field and sent as if typed: the
  // field ends empty, as after Enter.
  void SendChatText(const std::string& text);
  // Replaces the field's text (control characters left out, cut to what the field holds) and
  // gives it the focus.
  void PutText(const std::string& text);
  // Tab on the game screen: an empty field starts a global line.
  void TabPressed();
  // Leaving the game: the field emptied, the keyboard given up.
  void Reset();
  // The field takes the keyboard, so typing on the game screen goes there.
  void Focus();
  void UpdatePrefixIcon();

  GameContext& Game;
  ZO_Edit* ChatEdit = nullptr;
  ZO_Label* PrefixIcon = nullptr;
  std::array<ZO_Picture, 8> PrefixPictures{};

 private:
  enum class Outcome { kDone, kRefused, kTooLong };
  // Runs the text through the chat path.
  Outcome Process(std::string text);
  // Turns a whisper into "!partner message" and echoes it; refused when it does not read.
  Outcome PrepareWhisper(std::string& text);
  void ExpandTileCommand(std::string& text) const;
};
