/*
 * Runs the in-game screen. Build creates the hidden root with the chat page, chat window, chat
 * input and HUD, and it must run before Enter, which shows that root without a null check. Enter
 * turns the server's welcome into player values, the main character, the inventory and the current
 * map; it then sends the ready message and publishes the chat window through Game.Chat. Leave
 * closes windows, clears the world and chat, and hides the root. UpdateWorld moves objects and
 * closes doors, and ApplyTints recolours the world area's pixels. The remaining methods are how
 * world objects and input handlers reach the HUD, the interface and the connection.
 */
#include "game/view/game_screen.h"

#include <algorithm>

#include "data/item_weight.h"
#include "game/settings.h"
#include "library/date_time.h"
#include "library/frame_buffer.h"
#include "library/log.h"
#include "platform/platform.h"
#include "protocol/action_requests.h"
#include "protocol/kinds.h"
#include "protocol/map_messages.h"
#include "protocol/server_connection.h"
#include "protocol/walk_request.h"
#include "protocol/welcome.h"
#include "ui/chat_log.h"
#include "ui/chat_window.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "ui/pictures.h"
#include "ui/toolkit.h"
#include "world/map_projection.h"
#include "world/world.h"

namespace {

constexpr int32_t kPageX = 102;
constexpr int32_t kPageY = 330;
constexpr uint32_t kGuildTabGrey = 0x646464;
constexpr uint8_t kGuildTabTranslucency = 100;
// Rows of the world area the tints change.
constexpr int32_t kTintTop = 10;
constexpr int32_t kTintBottom = 309;
// Door requests closer together than this are dropped.
constexpr uint64_t kDoorRequestGapMs = 1000;

uint8_t Clamp(int32_t value) {
  // Clamps a value into a byte: 300 gives 255, and -20 gives 0.
  return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

void GameScreen::Build() {
  Root = new ZO_BlankLabel();
  Root->Visible = false;
  ChatPage = new ZO_Label(ArchivePicture(2, 29), kPageX, kPageY);
  ChatPage->SetParent(Root);
  Chat = new ZO_ChatWindow(kPageX, kPageY);
  Chat->SetParent(ChatPage);
  ChatBox.Build(Root);
  Hud.Build(Root, ChatPage);
  // Game.Windows is set here, but Game.Chat is set only in Enter.
  Game.Windows = &Windows;
}

bool GameScreen::Visible() const {
  return Root != nullptr && Root->Visible;
}

void GameScreen::Enter(const WelcomeMessage& w) {
  World& world = Game.State;
  world.Effects.NightShade = false;
  world.Effects.ColourShift = false;
  // No window of an earlier game stays open.
  Windows.CloseAll();

  PlayerValues& player = world.Player;
  // The values are reset first, so nothing of a previous character survives; the guild fields keep
  // their defaults when the welcome has no guild.
  player = PlayerValues{};
  player.Name = w.Name;
  player.InfoText = w.InfoText;
  player.Level = w.Level;
  player.Hp = w.Hp;
  player.HpMax = w.HpMax;
  player.Tp = w.Tp;
  player.TpMax = w.TpMax;
  player.Experience = w.Experience;
  player.StatPoints = w.StatPoints;
  player.BaseStats = w.BaseStats;
  player.InGuild = w.InGuild;
  if (w.InGuild) {
    player.GuildName = w.GuildName;
    player.GuildRankName = w.RankName;
    player.OwnGuildTag = w.GuildTag;
    player.GuildRank = w.GuildRank;
  }
  // The welcome counts spells from 0, the spell table from 1 (0 is no spell).
  for (size_t slot = 0; slot < player.Spells.size(); ++slot) {
    // A welcome value of 0 becomes 1, 4 becomes 5, and any negative value becomes -1.
    player.Spells[slot] = w.Spells[slot] >= 0 ? w.Spells[slot] + 1 : -1;
  }

  ZO_PC& main = world.CreateMainChar(static_cast<uint32_t>(Game.Interface.Frame()));
  main.Name = w.Name;
  main.GuildTag = player.OwnGuildTag;
  ApplyLook(main.Look, w.Look);
  for (int32_t slot = 0; slot < kPaperdollSlots; ++slot) {
    // Slots without an entry are skipped, and each stored value is clamped to 0..1023.
    if (uint16_t* entry = main.Look.PDSlot(slot)) {
      *entry = static_cast<uint16_t>(std::clamp(w.Paperdoll[static_cast<size_t>(slot)], 0, 1023));
    }
  }
  UpdateWornGraphics(main.Look);
  main.Look.Shape = static_cast<int16_t>(w.Shape);
  ClampAppearance(main.Look);

  ZO_Inventory& inventory = world.Inventory;
  inventory.Clear();
  for (const WelcomeItem& item : w.Items) {
    if (item.Place == 0) continue;  // not in the grid
    // A type past the table or a place past the grid is not the server's to give.
    if (inventory.AddItem(item.Type, item.Amount, item.Place, false) != 0) {
      LogWarning("world", "the welcome's stack of item " + std::to_string(item.Type) +
                              " at place " + std::to_string(item.Place) + " is left out");
    }
  }
  if (inventory.GetIntWeight() != w.Weight) {
    // The server's figure is the one the rules use; ours only shows.
    LogWarning("world", "the welcome's carried weight " + std::to_string(w.Weight) +
                            " differs from the inventory's " +
                            std::to_string(inventory.GetIntWeight()));
  }
  inventory.MaxWeight = w.MaxWeight;
  world.Widths.CurrentNPCIDBits = w.NpcIdBits;
  player.SpouseName = w.Married ? w.Spouse : "";
  player.EnteredAt = static_cast<uint32_t>(NowUTC().Total);
  player.Hotkeys = w.Hotkeys;
  player.News = w.News;
  world.EnterCachedMap(w.Map);
  // The welcome's direction is shifted up by one for PlaceMainChar.
  world.PlaceMainChar(w.X, w.Y, static_cast<uint8_t>(w.Direction + 1));
  // The welcome's poses: 1 on the floor, 2 and 3 on a chair.
  if (w.Pose != 0) main.SetPose(w.Pose == 1 ? 1 : 2);
  world.SetWorldReady(true);
  world.WalkFrozen = false;
  world.InGame = true;

  // The ready message goes out only after the world is marked ready and in game.
  Game.Connection.SendMessage(client_kind::kReady, nullptr);

  if (Chat != nullptr) {
    // ChannelTabs start at the local channel, hence the offset; the guild caption is then greyed
    // and made translucent.
    ZO_ChatTab* guild = Chat->ChannelTabs[ZO_ChatWindow::kGuild - ZO_ChatWindow::kLocal];
    if (guild != nullptr && guild->Caption != nullptr) {
      guild->Caption->Colour = kGuildTabGrey;
      guild->Caption->Translucency = kGuildTabTranslucency;
    }
  }
  if (Game.Config.ChatLog) {
    WriteChatLog(Game.Interface.ChatLog(), kLogSystem, "", "Login with " + w.Name);
  }
  Root->Show();
  Hud.Enter();
  ChatBox.Focus();
  // While Game.Chat is null, ChatInput skips its list echoes.
  Game.Chat = Chat;
  RequestRedraw();
}

void GameScreen::Leave() {
  Windows.CloseAll();
  Hud.Leave();
  Game.State.Clear();
  if (Chat != nullptr) Chat->ClearAll();
  // Clearing Game.Chat keeps ChatInput from writing into the emptied window.
  Game.Chat = nullptr;
  ChatBox.Reset();
  if (Root != nullptr) Root->Hide();
  RequestRedraw();
}

void GameScreen::ApplyTints() {
  const ScreenEffects& effects = Game.State.Effects;
  if (!Visible() || (!effects.NightShade && !effects.ColourShift)) return;
  TDrawingInterface* surface = Game.Interface.Screen ? Game.Interface.Screen->Surface : nullptr;
  if (surface == nullptr) return;
  // Each pixel holds red in the low byte, green in the next byte and blue in bits 16 to 23.
  for (int32_t y = kTintTop; y <= kTintBottom && y < surface->Height; ++y) {
    for (int32_t x = 0; x < surface->Width; ++x) {
      const uint32_t colour = surface->GetPixel(x, y);
      int32_t red = static_cast<int32_t>(colour & 0xFF);
      int32_t green = static_cast<int32_t>((colour >> 8) & 0xFF);
      int32_t blue = static_cast<int32_t>((colour >> 16) & 0xFF);
      // Night shade drops red and adds 70 to blue before any colour shift is applied: 0x204080
      // gives red 0, green 64 and blue 102.
      if (effects.NightShade) {
        red = 0;
        blue = std::min(blue + 70, 255);
      }
      if (effects.ColourShift) {
        // The shift offsets may push a channel outside 0..255, and Clamp brings it back when the
        // pixel is written.
        red += effects.Red;
        green += effects.Green;
        blue += effects.Blue;
      }
      surface->SetPixel(
          x, y, uint32_t{Clamp(red)} | uint32_t{Clamp(green)} << 8 | uint32_t{Clamp(blue)} << 16);
    }
  }
}

void GameScreen::UpdateWorld() {
  World& world = Game.State;
  if (!world.InGame) return;
  world.UpdateObjects(*this);
  if (!world.CurrentMap) return;
  // Each door closed by this call yields a sound to play.
  for (int32_t sound : world.CurrentMap->CloseExpiredDoors(Game.Clock.NowMs())) {
    Game.Interface.PlaySound(sound);
  }
}

void GameScreen::OpenPlayerMenu(const ZO_PC& target) {
  Hud.OpenPlayerMenu(target);
}

void GameScreen::PlayerValuesChanged() {
  Hud.Refresh();
}

void GameScreen::InventoryChanged() {
  Hud.InventoryChanged();
}

uint32_t GameScreen::FrameCounter() const {
  return static_cast<uint32_t>(Game.Interface.Frame());
}

bool GameScreen::KeyHeld(int32_t key) const {
  return Game.Interface.IsKeyDown(key);
}

bool GameScreen::InteractionWindowOpen() const {
  return Game.Interface.InteractionWindowCount != 0;
}

void GameScreen::SendWalk(uint8_t direction, bool moving, int32_t x, int32_t y) {
  WalkRequest request;
  request.Direction = direction;
  request.Moving = moving;
  request.X = static_cast<uint16_t>(x);
  request.Y = static_cast<uint16_t>(y);
  request.FrameCounter = FrameCounter();
  // A null payload sends nothing.
  if (auto payload = WalkRequestPayload(request)) {
    Game.Connection.SendMessage(client_kind::kWalk, std::move(payload));
  }
}

void GameScreen::SendAttack() {
  if (auto payload = AttackRequestPayload(FrameCounter())) {
    Game.Connection.SendMessage(client_kind::kAttack, std::move(payload));
  }
}

void GameScreen::PlaySound(int32_t sound) {
  Game.Interface.PlaySound(sound);
}

// Asks the server to open the door at (x, y); at most one request a second.
void GameScreen::RequestDoor(int32_t x, int32_t y) {
  World& world = Game.State;
  const uint64_t now = Game.Clock.NowMs();
  // The first request always goes. After that, a gap of exactly 1000 ms is still dropped: with the
  // last request at 5000 ms, one at 6000 ms is dropped and one at 6001 ms goes.
  if (world.LastDoorRequest && now - *world.LastDoorRequest <= kDoorRequestGapMs) return;
  // Only a request that goes updates the time, so repeated clicks do not push the next request
  // back.
  world.LastDoorRequest = now;
  auto payload = DoorKnockPayload({static_cast<uint16_t>(world.CurrentMapID),
                                   static_cast<uint16_t>(x), static_cast<uint16_t>(y)});
  // A null payload sends nothing, but the one-second wait still applies.
  if (payload) Game.Connection.SendMessage(client_kind::kOpenDoor, std::move(payload));
}
