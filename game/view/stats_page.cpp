/*
 * Build creates eighteen text labels at fixed page positions and six raise buttons, each with an
 * OnUpdate hook that flips its look every kBlinkPasses passes. RefreshStats recomputes every text
 * from the world and the player, stores only the texts that differ, shows the buttons exactly
 * while StatPoints is at least 1, and redraws once if anything changed. RaiseStat sends the
 * request and sets up a modal handler that holds focus until a raise result or a lost connection
 * arrives. RaiseReply then raises the stat locally, spends a point and refreshes.
 */
#include "game/view/stats_page.h"

#include <algorithm>
#include <string>

#include "data/experience_curve.h"
#include "data/item_weight.h"
#include "library/frame_buffer.h"
#include "library/log.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "protocol/spell_messages.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "world/world.h"

namespace {

// Label i sits at (kLabelX[i], kLabelY[i]); the order must match the texts array in RefreshStats.
// The first six are one column at x 156.
constexpr int32_t kLabelX[StatsPage::kLabels] = {156, 156, 156, 156, 156, 156, 277, 277, 277,
                                                 277, 359, 359, 359, 359, 505, 505, 505, 505};
constexpr int32_t kLabelY[StatsPage::kLabels] = {337, 355, 373, 391, 409, 427, 337, 355, 373,
                                                 391, 373, 391, 409, 427, 337, 355, 373, 391};
constexpr uint32_t kLabelColour = 0xDCDCDC;
constexpr int32_t kButtonX = 208, kButtonTop = 337, kButtonStep = 18;
constexpr int32_t kRaiseSound = 20;

}  // namespace

void StatsPage::Build(ZO_Label* page) {
  Page = page;
  for (int32_t i = 0; i < kLabels; ++i) {
    auto* label = new ZO_TextLabel(kLabelX[i], kLabelY[i], 0, "0", kLabelColour, 0);
    label->SetParent(page);
    StatsLabels[static_cast<size_t>(i)] = label;
  }
  ZO_Picture sheet = ArchivePicture(2, 28);
  for (int32_t i = 0; i < kRaiseButtons; ++i) {
    auto* button = new ZO_Button(
        CropPicture(sheet, 234, 386, 253, 401), CropPicture(sheet, 215, 386, 234, 401), kButtonX,
        kButtonTop + kButtonStep * i, [this](ZO_Button* b) { RaiseStat(b->SlotIndex()); });
    button->SetSlotIndex(i);
    button->SetKeepsHover(true);
    // Each button keeps its own Blink state: after 40 passes its look flips, so one full blink
    // takes 80 passes. It asks for a redraw only while it can be seen.
    button->OnUpdate = [this, i](ZO_Button* b) {
      Blink& blink = blink_[static_cast<size_t>(i)];
      if (++blink.Count < kBlinkPasses) return;
      blink.Count = 0;
      blink.On = !blink.On;
      if (blink.On) {
        b->ShowHover();
      } else {
        b->ShowNormal();
      }
      if (b->Visible && b->AncestorsVisible()) RequestRedraw();
    };
    button->SetParent(page);
    RaiseButtons[static_cast<size_t>(i)] = button;
  }
}

void StatsPage::RefreshStats() {
  if (Page == nullptr || !Page->Visible || !Page->AncestorsVisible()) return;
  const World& world = Game.State;
  const PlayerValues& player = world.Player;
  const uint64_t gold = world.Inventory.AmountOf(kGoldItem);
  // For example, 1000 experience needed for the next level with 850 gained shows 150.
  const int64_t next = int64_t{ExpForLevel(player.Level + 1)} - player.Experience;
  std::array<std::string, kLabels> texts;
  for (size_t i = 0; i < kBaseStats; ++i) texts[i] = std::to_string(player.BaseStats[i]);
  texts[6] = world.MainChar != nullptr ? world.MainChar->Name : player.Name;
  texts[7] = player.InGuild ? player.GuildName : "None";
  texts[8] = std::to_string(player.StatPoints);
  // Labels 9 and 16 are fixed texts, not read from the player.
  texts[9] = "0";
  texts[10] = std::to_string(gold);
  texts[11] = std::to_string(player.Level);
  texts[12] = std::to_string(player.Experience);
  texts[13] = std::to_string(next);
  texts[14] = std::to_string(player.Hp);
  texts[15] = std::to_string(player.Tp);
  texts[16] = "Neutral";
  texts[17] = std::to_string(world.Inventory.GetIntWeight()) + " / " +
              std::to_string(world.Inventory.MaxWeight);
  bool changed = false;
  for (int32_t i = 0; i < kLabels; ++i) {
    ZO_TextLabel* label = StatsLabels[static_cast<size_t>(i)];
    // Unchanged labels keep their text, so an identical refresh causes no redraw.
    if (label->Text == texts[static_cast<size_t>(i)]) continue;
    label->Text = std::move(texts[static_cast<size_t>(i)]);
    changed = true;
  }
  for (ZO_Button* button : RaiseButtons) {
    const bool show = player.StatPoints >= 1;
    if (button->Visible == show) continue;
    if (show) {
      button->Show();
    } else {
      button->Hide();
    }
    changed = true;
  }
  if (changed) RequestRedraw();
}

void StatsPage::RaiseStat(int32_t stat) {
  if (auto payload = RaiseStatRequestPayload(static_cast<uint8_t>(stat))) {
    Game.Connection.SendMessage(client_kind::kRaiseStat, std::move(payload));
  }
  Game.PlaySound(kRaiseSound);
  auto* handler =
      new ZO_ModalHandler([this](ZO_ModalHandler* h, ServerMessage& message, uint8_t kind) {
        if (kind == server_kind::kStatRaiseResult) {
          RaiseReply(message);
          delete h;
        } else if (kind == server_kind::kLostConnection) {
          delete h;
        }
      });
  handler->SetFocus();
}

void StatsPage::RaiseReply(ServerMessage& message) {
  const std::optional<StatRaiseResult> result = ReadStatRaiseResult(*message.Payload);
  if (!result) {
    LogWarning("stats", "a stat raise reply that ends early is ignored");
    return;
  }
  // A nonzero code only shows the warning; neither the stat nor the points change.
  if (result->Code != 0) {
    ShowInformation("[Warning] Couldn't raise stat", kInformationLifetime);
    return;
  }
  PlayerValues& player = Game.State.Player;
  if (result->Stat >= kBaseStats) {
    LogWarning("stats", "a stat raise for stat " + std::to_string(result->Stat) + " is ignored");
    return;
  }
  uint8_t& value = player.BaseStats[result->Stat];
  // Both steps stop at their limits: a stat of 255 stays 255, and points never go below zero.
  if (value < 255) ++value;
  if (player.StatPoints > 0) --player.StatPoints;
  RefreshStats();
}
