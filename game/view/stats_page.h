#pragma once

// The statistics page: the six base stats with a blinking raise button beside each while stat
// points are unspent, the name and guild, points, gold, level, experience and what the next
// level needs, hit points, TP, alignment and weight. Raising a stat waits for the server's
// answer with the interface frozen.

#include <array>
#include <cstdint>

#include "game/game_context.h"

class ZO_Button;
class ZO_Label;
class ZO_TextLabel;
struct ServerMessage;

class StatsPage {
 public:
  static constexpr int32_t kLabels = 18;
  static constexpr int32_t kRaiseButtons = 6;
  static constexpr int32_t kBlinkPasses = 40;

  explicit StatsPage(GameContext& game) : Game(game) {}
  StatsPage(const StatsPage&) = delete;
  StatsPage& operator=(const StatsPage&) = delete;

  void Build(ZO_Label* page);
  // Fills the labels and shows or hides the raise buttons; nothing while the page is hidden.
  void RefreshStats();
  // A click on raise button `stat`: the request goes out and the interface waits.
  void RaiseStat(int32_t stat);
  // The server's answer to a raise (kind 56).
  void RaiseReply(ServerMessage& message);

  GameContext& Game;
  ZO_Label* Page = nullptr;
  std::array<ZO_TextLabel*, kLabels> StatsLabels{};
  std::array<ZO_Button*, kRaiseButtons> RaiseButtons{};

 private:
  struct Blink {
    int32_t Count = 0;
    bool On = false;
  };
  std::array<Blink, kRaiseButtons> blink_{};
};
