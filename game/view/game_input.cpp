// The keys and clicks the world takes: walking and attacking with the keyboard, emotes, spell
// keys, sitting, picking up, talking, casting at a target, signs and doors, and the drag of
// the tile overlay. Nothing reaches the world while a box is up.

#include <array>
#include <cstdlib>

#include "data/spell_table.h"
#include "game/view/game_screen.h"
#include "library/frame_buffer.h"
#include "platform/platform.h"
#include "protocol/action_requests.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"
#include "ui/toolkit.h"
#include "world/ground_item.h"
#include "world/map.h"
#include "world/map_projection.h"
#include "world/npc.h"
#include "world/world.h"

namespace {

enum : int32_t {
  kKeyTab = 9,
  kKeyAlt = 18,
  kKeyPrintScreen = 44,
  kKeyPad0 = 96,
  kKeyPad9 = 105,
  kKeyPadPoint = 110,
  kKeyF1 = 112,
  kKeyF7 = 118,
  kKeyF8 = 119,
  kKeyF10 = 121,
  kKeyF11 = 122,
};

// The emote each keypad key asks for: 0..9, then the decimal point.
constexpr std::array<uint8_t, 10> kKeypadEmotes = {13, 0, 7, 1, 5, 3, 2, 6, 4, 9};
constexpr uint8_t kPointEmote = 8;
// A held keypad key repeats its emote request only on every eighth frame, while the first press
// always sends.
constexpr int32_t kHeldEmoteEvery = 8;
constexpr int32_t kSelectSpellSound = 4;
// F1 to F8 are spell keys, so F8 is both a spell key and a hotkey key; HandleKey decides between
// them.
constexpr int32_t kSpellKeys = 8;
// Clicks above this row do not make a seated character stand.
constexpr int32_t kLowestClickY = 21;
// A press grabs the overlay when its Manhattan distance from the grip point is below this.
constexpr int32_t kOverlayGrip = 84;

bool Seated(const ZO_PC& pc) {
  return pc.Look.Frame == 9 || pc.Look.Frame == 8;
}

// Whether the character is free to start something of its own.
bool Idle(const ZO_PC& pc) {
  return pc.Look.Expression == -1 && pc.FaceCount == 0 && !pc.Walking && !pc.Attacking;
}

}  // namespace

bool GameScreen::WorldBlocked() const {
  return Game.Interface.ModalControl != nullptr || Windows.Paperdoll() != nullptr ||
         Windows.Trade() != nullptr;
}

void GameScreen::HandleKey(const KeyEvent& event) {
  World& world = Game.State;
  ZO_PC* main = world.MainChar;
  if (!Visible() || main == nullptr) return;
  const int32_t key = event.Key;
  // Print Screen and the Alt release are handled before the blocking test, so they work with a box
  // up. The Alt release brings back hotkey row 0, which is slots 0 to 2.
  if (event.Kind == kKeyReleased && key == kKeyPrintScreen) TakeScreenshot();
  if (event.Kind == kKeyReleased && key == kKeyAlt) ShowHotkeyRow(0);
  if (WorldBlocked()) return;
  const bool alt = KeyHeld(kKeyAlt);
  if (event.Kind == kKeyReleased && key == kKeyTab && !alt) ChatBox.TabPressed();
  if (event.Kind == kKeyPressed || event.Kind == kKeyHeld) {
    if (event.Kind == kKeyPressed && key == kKeyAlt) ShowHotkeyRow(1);
    const bool windows_open = InteractionWindowOpen();
    const bool keypad = (key >= kKeyPad0 && key <= kKeyPad9) || key == kKeyPadPoint;
    if (keypad && (event.Kind == kKeyPressed || FrameCounter() % kHeldEmoteEvery == 0)) {
      if (Idle(*main) && !main->Emote && !main->SpellEffect && !windows_open) {
        const uint8_t emote =
            key == kKeyPadPoint ? kPointEmote : kKeypadEmotes[static_cast<size_t>(key - kKeyPad0)];
        Game.Connection.SendMessage(client_kind::kEmote, EmoteRequestPayload(emote));
      }
    }
    bool taken = false;
    // SpellKey returns false when the slot holds no spell, which lets F8 fall through to hotkey
    // slot 0; with a spell in that slot, F8 never reaches the hotkeys.
    if (key >= kKeyF1 && key < kKeyF1 + kSpellKeys) taken = SpellKey(key - kKeyF1);
    if (!taken && event.Kind == kKeyPressed) {
      if (key == kKeyF7) ChatBox.SendChatText("$s x");
      if (key >= kKeyF8 && key <= kKeyF10) {
        // F8, F9 and F10 use slots 0, 1 and 2, or slots 3, 4 and 5 with Alt held, so Alt+F9 uses
        // slot 4.
        const int32_t slot = key - kKeyF8 + (alt ? 3 : 0);
        Hud.Hotkeys[static_cast<size_t>(slot)]->UseHotkey();
      }
      if (key == kKeyF11 && !windows_open && (main->Look.Frame == 0 || main->Look.Frame == 9)) {
        Game.Connection.SendMessage(client_kind::kSitOrStand, SitRequestPayload());
      }
    }
    const bool free = !main->Emote && main->Look.Expression == -1 && main->FaceCount == 0 &&
                      !main->Walking && !main->Attacking && !main->Seated && !windows_open;
    // The step directions passed are 4 for up, 1 for down, 2 for left and 3 for right. A non-zero
    // KeyLatch blocks steps until the end of this method clears it.
    if (free && main->KeyLatch == 0 && !world.WalkFrozen) {
      if (key == kKeyUp) main->StepOrTurn(*this, 4);
      if (key == kKeyDown) main->StepOrTurn(*this, 1);
      if (key == kKeyLeft) main->StepOrTurn(*this, 2);
      if (key == kKeyRight) main->StepOrTurn(*this, 3);
    }
    if (free && key == kKeyCtrl && !alt) main->StartAttack(*this);
  }
  // This runs for every event kind, releases included, so the latch clears once the last arrow key
  // is up.
  if (!KeyHeld(kKeyLeft) && !KeyHeld(kKeyRight) && !KeyHeld(kKeyUp) && !KeyHeld(kKeyDown)) {
    main->KeyLatch = 0;
  }
}

void GameScreen::ShowHotkeyRow(int32_t row) {
  for (int32_t i = 0; i < ZO_HotkeyUsable::kSlots; ++i) {
    ZO_HotkeyUsable* slot = Hud.Hotkeys[static_cast<size_t>(i)];
    if (slot == nullptr) continue;
    if (i / 3 == row) {
      slot->Show();
    } else {
      slot->Hide();
    }
  }
  RequestRedraw();
}

bool GameScreen::SpellKey(int32_t slot) {
  World& world = Game.State;
  const int32_t number = world.Player.Spells[static_cast<size_t>(slot)];
  const ZO_SpellData* spell = FindSpell(number);
  if (spell == nullptr) return false;
  ZO_PC& main = *world.MainChar;
  const uint64_t now = Game.Clock.NowMs();
  if (static_cast<int64_t>(world.Player.Tp) < spell->TPCost) {
    ShowInformation("[Warning] You're burned out (not enough TP points to cast spell)");
  } else if (spell->NeedsTarget == 0) {
    // A cast made before Delay ms have passed since the last one is dropped without a message.
    if (now - main.LastCastTime >= static_cast<uint64_t>(spell->Delay)) {
      CastRequest cast;
      cast.Spell = static_cast<uint8_t>(number);
      Game.Connection.SendMessage(client_kind::kCast, CastRequestPayload(cast));
      main.LastCastTime = now;
    }
  } else if (world.SelectedSpell != number) {
    PlaySound(kSelectSpellSound);
    world.SelectedSpell = number;
    ShowInformation("[Information] You selected " + std::string(spell->Name));
  }
  return true;
}

void GameScreen::HandleMouse(const MouseEvent& event) {
  World& world = Game.State;
  if (!Visible() || world.MainChar == nullptr || WorldBlocked()) return;
  if (world.Effects.DebugOverlay && DragOverlay(event)) return;
  // Only presses inside the world area reach the world, and the target is the selected tile, not
  // the event's coordinates.
  if (event.Kind != kMouseDown || event.Y < 0 || event.Y >= kWorldAreaHeight) return;
  if (world.MapSelX < 0 || !world.CurrentMap) return;
  const int32_t x = world.MapSelX, y = world.MapSelY;
  const ZO_Map_Tile* tile = world.CurrentMap->Tile(x, y);
  if (tile == nullptr) return;
  const ZO_NPC* npc = nullptr;
  const ZO_PC* pc = nullptr;
  bool item = false;
  // When a tile holds several NPCs or players, the last of each in the list is the one used.
  for (const ZO_Object* object : tile->Objects) {
    if (object->Type == OT_NPC) npc = static_cast<const ZO_NPC*>(object);
    if (object->Type == OT_PC) pc = static_cast<const ZO_PC*>(object);
    if (object->Type == OT_ITEM) item = true;
  }
  ZO_PC& main = *world.MainChar;
  const bool left = event.Button == 1;
  // One click can do several of the following: a pick-up, a sign or door, a cast, and a talk or a
  // menu.
  if (item) {
    PickUpRequest pick{static_cast<uint16_t>(world.CurrentMapID), static_cast<uint16_t>(x),
                       static_cast<uint16_t>(y)};
    Game.Connection.SendMessage(client_kind::kPickUp, PickUpRequestPayload(pick));
  }
  if (tile->Interactive && !InteractionWindowOpen()) {
    if (tile->SignText) {
      ShowNotice(*tile->SignText, "Information Board");
    } else {
      RequestDoor(x, y);
    }
  }
  const ZO_SpellData* spell = world.SelectedSpell != 0 ? FindSpell(world.SelectedSpell) : nullptr;
  // A targeted cast needs the left button, a character at look frame 0 and the spell's delay
  // passed. An NPC is preferred over a player on the same tile.
  if ((npc != nullptr || pc != nullptr) && spell != nullptr && left && !main.Attacking &&
      !main.Walking && main.Look.Frame == 0 &&
      Game.Clock.NowMs() - main.LastCastTime >= static_cast<uint64_t>(spell->Delay)) {
    CastRequest cast;
    cast.Spell = static_cast<uint8_t>(world.SelectedSpell);
    cast.Targeted = true;
    cast.TargetIsNpc = npc != nullptr;
    if (npc != nullptr) {
      cast.NpcId = npc->NPCID;
    } else {
      cast.TargetName = pc->Name;
    }
    Game.Connection.SendMessage(client_kind::kCast, CastRequestPayload(cast));
    main.LastCastTime = Game.Clock.NowMs();
    world.SelectedSpell = 0;
  }
  if (npc != nullptr && !left) {
    Game.Connection.SendMessage(client_kind::kTalk, TalkRequestPayload(npc->NPCID));
  }
  const bool own_tile = x == main.Pos().X && y == main.Pos().Y;
  if (pc != nullptr && !own_tile && !left) OpenPlayerMenu(*pc);
  // A click on an empty tile at row 21 or below makes a seated character send the sit-or-stand
  // request.
  if (Seated(main) && npc == nullptr && pc == nullptr && !item && event.Y >= kLowestClickY) {
    Game.Connection.SendMessage(client_kind::kSitOrStand, SitRequestPayload());
  }
}

bool GameScreen::DragOverlay(const MouseEvent& event) {
  if (event.Kind == kMouseDown) {
    // The grip point lies 20 pixels right of OverlayOrigin: with origin (100, 50), a press at
    // (130, 60) gives dx -10 and dy -10, a sum of 20, so the drag starts.
    const int32_t dx = OverlayOrigin.X - event.X + 20, dy = OverlayOrigin.Y - event.Y;
    // A press outside the grip returns false, so the click still reaches the world.
    if (std::abs(dx) + std::abs(dy) >= kOverlayGrip) return false;
    OverlayDrag = {true, event.X, event.Y};
    return true;
  }
  if (!OverlayDrag.Active) return false;
  if (event.Kind == kMouseMove) {
    OverlayOrigin.X += event.X - OverlayDrag.X;
    OverlayOrigin.Y += event.Y - OverlayDrag.Y;
    OverlayDrag.X = event.X;
    OverlayDrag.Y = event.Y;
    RequestRedraw();
  } else if (event.Kind == kMouseUp) {
    OverlayDrag.Active = false;
  }
  // While a drag is active every event is taken, so nothing reaches the world until the button is
  // released.
  return true;
}
