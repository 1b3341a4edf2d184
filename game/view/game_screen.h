#pragma once

// The game screen: the world drawn in the upper part of the screen and, below it, the controls
// hung under one root that is shown while the player is in the world. Entering the game (the
// welcome message) fills the world's state and shows it; leaving empties it again.

#include <cstdint>
#include <string>

#include "game/game_context.h"
#include "game/view/chat_input.h"
#include "game/view/hud.h"
#include "game/windows/feature_windows.h"
#include "platform/input.h"
#include "world/actor_host.h"

struct WelcomeMessage;
class ZO_BlankLabel;
class ZO_ChatWindow;
class ZO_Label;
class ZO_PC;

class GameScreen : public ZO_ActorHost {
 public:
  explicit GameScreen(GameContext& game) : Game(game) {}
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  // Start-up: the root and the pages under it, hidden. Throws when a picture is missing.
  void Build();
  bool Visible() const;

  // The welcome message, read whole: the world's state from it, the screen shown, the server
  // told that the client is ready.
  void Enter(const WelcomeMessage& welcome);
  // Back to the start screens: the world emptied, the screen hidden.
  void Leave();

  // One redraw of the world area, before the controls; then the tints of the world area.
  void RenderWorld();
  // The server's debugging aid: a small diamond map of the tiles around the player.
  void DrawTileOverlay();
  void ApplyTints();
  // Every key event of the pass, after the controls: walking, attacking, emotes, spell keys,
  // sitting, screenshots.
  void HandleKey(const KeyEvent& event);
  // A mouse event no control took: picking up, signs and doors, casting at a target, talking,
  // the player menu, standing up, dragging the tile overlay.
  void HandleMouse(const MouseEvent& event);
  // Saves the frame buffer as the next free numbered picture of the screen folder.
  void TakeScreenshot();
  // Every fifth pass: the objects' timers; doors open long enough close.
  void UpdateWorld();
  // The player's own values changed (vital values, experience, level, stats): the value bars
  // and the statistics page follow.
  void PlayerValuesChanged();
  // The inventory changed: the inventory page, the weight, the statistics and the hotkeys
  // follow.
  void InventoryChanged();

  // What the moving objects ask of the game.
  uint32_t FrameCounter() const override;
  bool KeyHeld(int32_t key) const override;
  bool InteractionWindowOpen() const override;
  void SendWalk(uint8_t direction, bool moving, int32_t x, int32_t y) override;
  void SendAttack() override;
  void RequestDoor(int32_t x, int32_t y) override;
  void PlaySound(int32_t sound) override;

  GameContext& Game;
  // Where screenshots go; none: no screenshots.
  std::string ScreenFolder;
  ZO_BlankLabel* Root = nullptr;
  ZO_Label* ChatPage = nullptr;
  ZO_ChatWindow* Chat = nullptr;
  // The line the player types chat and commands into.
  ChatInput ChatBox{Game};
  // Bars, pages, spell bar, hotkeys, news, clock and the player menu.
  GameHud Hud{Game, ChatBox};
  // The paperdoll and the other feature windows open at a time.
  FeatureWindows Windows;
  // Where the tile overlay is drawn.
  struct {
    int32_t X = 100, Y = 100;
  } OverlayOrigin;
  struct {
    bool Active = false;
    int32_t X = 0, Y = 0;
  } OverlayDrag;

  // A modal dialog, the paperdoll or a trade holds the keys and clicks the world would take.
  bool WorldBlocked() const;

 private:
  // F1..F8: casts or selects the spell of the bar's slot; false for an empty slot.
  bool SpellKey(int32_t slot);
  bool DragOverlay(const MouseEvent& event);
  // Alt switches between hotkey slots 1..3 (row 0) and 4..6 (row 1).
  void ShowHotkeyRow(int32_t row);
  void OpenPlayerMenu(const ZO_PC& target);
};
