// The objects around the player: coming into view, walking, leaving, speaking, attacking,
// hit point changes, sitting, and the player's own appearance and experience. Object numbers,
// table numbers and tiles are checked before use: a message naming what the client does not
// have is dropped (and logged by the dispatcher).

#include "data/item_table.h"
#include "data/npc_table.h"
#include "game/dispatch/dispatcher.h"
#include "game/view/game_screen.h"
#include "protocol/barber_messages.h"
#include "protocol/messages.h"
#include "protocol/object_messages.h"
#include "ui/chat_log.h"
#include "ui/chat_window.h"
#include "ui/overlays.h"
#include "ui/toolkit.h"
#include "world/actor_host.h"
#include "world/ground_item.h"
#include "world/npc.h"
#include "world/object_moves.h"
#include "world/object_painter.h"
#include "world/world.h"

namespace {

constexpr int32_t kSoundSeated = 13;
constexpr int32_t kSoundKilled = 40;
constexpr int32_t kLocalSpeechLine = 0;
constexpr int32_t kExperienceLine = 9;

// The game screen answers the objects' requests; it exists from start-up on.
ZO_ActorHost& HostOf(TDispatcher& d) {
  return *d.Game.View;
}

// The interface frame is narrowed to 32 bits. It is the start frame given to new objects and to
// speech.
uint32_t FrameOf(TDispatcher& d) {
  return static_cast<uint32_t>(d.Game.Interface.Frame());
}

// False while no map is loaded, so every position check fails before a map is entered.
bool OnMap(const World& world, int32_t x, int32_t y) {
  return world.CurrentMap && world.CurrentMap->IsInMap(x, y);
}

std::unique_ptr<ZO_Object> MakeNpc(TDispatcher& d, const NpcAppears& seen) {
  auto npc = std::make_unique<ZO_NPC>(FrameOf(d));
  npc->Kind = seen.Kind;
  // The NPC's direction is the wire value plus one, as for characters.
  npc->Direction = seen.Direction + 1;
  npc->NPCID = seen.NpcId;
  npc->Name = seen.Name;
  // A picture set with an idle pose animates while standing.
  const TPictureTables* pictures = d.Game.Pictures;
  // Without picture tables, no NPC idles.
  npc->IdleAnim = pictures != nullptr && HasIdlePose(*pictures, seen.Kind);
  return npc;
}

std::unique_ptr<ZO_Object> MakePc(TDispatcher& d, const PcAppears& seen) {
  auto pc = std::make_unique<ZO_PC>(FrameOf(d), false);
  pc->Name = seen.Name;
  pc->GuildTag = seen.Tag;
  ApplyLook(pc->Look, seen.Look);
  pc->Look.Direction = static_cast<uint8_t>(seen.Direction + 1);
  pc->Look.Shape = static_cast<int16_t>(seen.Shape);
  // Clamping runs after direction and shape are set, so it sees the final values.
  ClampAppearance(pc->Look);
  // Poses: 1 on the floor, 2 and 3 on a chair.
  if (seen.Pose != 0) pc->SetPose(seen.Pose == 1 ? 1 : 2);
  return pc;
}

}  // namespace

namespace replies {

// The reader is given the world's Widths. The walk needs a known object number and a target on the
// current map. When no target can be derived, or it lies off the map, the message is dropped.
bool ObjectWalks(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  const std::optional<::ObjectWalks> walk = ReadObjectWalks(*message.Payload, world.Widths);
  if (!walk) return false;
  ZO_Object* object = world.Aware(walk->Oid);
  if (object == nullptr) return false;
  const std::optional<TileTarget> target = WalkTarget(*object, *walk);
  if (!target || !OnMap(world, target->X, target->Y)) return false;
  MoveFromServer(HostOf(d), *object, *target);
  return true;
}

bool ObjectAppears(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  const std::optional<::ObjectAppears> seen = ReadObjectAppears(*message.Payload, world.Widths);
  if (!seen) return false;
  std::unique_ptr<ZO_Object> object;
  int32_t x = 0, y = 0;
  // The NPC kind is checked against its table, and so is the item type below. A character is built
  // without a table check.
  if (const auto* npc = std::get_if<NpcAppears>(&*seen)) {
    if (!IsNPCType(npc->Kind)) return false;
    object = MakeNpc(d, *npc);
    x = npc->X;
    y = npc->Y;
  } else if (const auto* pc = std::get_if<PcAppears>(&*seen)) {
    object = MakePc(d, *pc);
    x = pc->X;
    y = pc->Y;
  } else {
    const auto& item = std::get<ItemAppears>(*seen);
    if (FindItem(item.Type) == nullptr) return false;
    object = std::make_unique<ZO_Item>(FrameOf(d), item.Type, item.Amount);
    x = item.X;
    y = item.Y;
  }
  // An off-map position discards the object just built and drops the message.
  if (!OnMap(world, x, y)) return false;
  world.AddAware(std::move(object), x, y);
  return true;
}

bool ObjectDisappears(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  const std::optional<uint32_t> oid = ReadObjectNumber(*message.Payload, world.Widths);
  // A number past the list drops the message. An in-range empty slot still goes to RemoveAware,
  // with fading off.
  if (!oid || *oid >= world.AwarenessList.size()) return false;
  const ZO_Object* object = world.AwarenessList[*oid];
  // Fading is chosen only for an object whose spell effect number is 5. Any other object is
  // removed without it.
  const bool fades = object != nullptr && object->SpellEffect && object->SpellEffect->Effect == 5;
  world.RemoveAware(*oid, fades);
  return true;
}

bool ObjectSpeaks(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  const std::optional<::ObjectSpeaks> speech = ReadObjectSpeaks(*message.Payload, world.Widths);
  if (!speech) return false;
  ZO_Object* object = world.Aware(speech->Oid);
  if (object == nullptr) return false;
  // Every known object shows the speech. Only characters also add it to local chat and the chat
  // log.
  object->Say(speech->Text, 0, FrameOf(d), d.Game.Fonts());
  if (object->Type == OT_PC) {
    const std::string& name = static_cast<ZO_PC*>(object)->Name;
    if (d.Game.Chat != nullptr) {
      d.Game.Chat->AddLine(d.Game.Chat->Local(), name, speech->Text, kLocalSpeechLine);
    }
    WriteChatLog(Toolkit().ChatLog(), kLogLocal, name, speech->Text);
  }
  return true;
}

bool ObjectAttacks(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  const std::optional<uint32_t> oid = ReadObjectNumber(*message.Payload, world.Widths);
  if (!oid) return false;
  ZO_Object* object = world.Aware(*oid);
  if (object == nullptr) return false;
  // Any running attack is stopped before a new one starts, so a repeated message restarts it.
  // Objects that are neither characters nor NPCs are read and left alone.
  if (auto* pc = dynamic_cast<ZO_PC*>(object)) {
    pc->StopWalk();
    pc->StopAttack();
    pc->StartAttack(HostOf(d));
  } else if (auto* npc = dynamic_cast<ZO_NPC*>(object)) {
    npc->StopAttack();
    npc->StopWalk();
    npc->StartNPCAttack();
  }
  return true;
}

bool HpChanges(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  const std::optional<HpChange> change = ReadHpChange(*message.Payload, world.Widths);
  if (!change) return false;
  // The object is looked up with Aware1 and Oid1, unlike the handlers above, which use Aware. A
  // missing object drops the message.
  ZO_Object* object = world.Aware1(change->Oid1);
  if (object == nullptr) return false;
  object->TakeDamage(change->Value, change->Percent);
  // A Percent of -1 on a character plays the kill sound.
  if (change->Percent == -1 && object->Type == OT_PC) d.Game.Interface.PlaySound(kSoundKilled);
  if (object == world.MainChar) {
    PlayerValues& player = world.Player;
    // Worked in 64 bits, then clamped to 0..HpMax. For example, with Hp 30 and HpMax 100, a value
    // of 50 gives -20, which becomes 0, and a value of -80 gives 110, which becomes 100.
    const int64_t hp = int64_t{player.Hp} - change->Value;
    player.Hp = static_cast<uint32_t>(std::clamp<int64_t>(hp, 0, player.HpMax));
    if (d.Game.View != nullptr) d.Game.View->PlayerValuesChanged();
  }
  return true;
}

bool SitOrStand(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  const std::optional<::SitOrStand> sit = ReadSitOrStand(*message.Payload, world.Widths);
  if (!sit) return false;
  ZO_Object* object = world.Aware1(sit->Oid1);
  if (object == nullptr) return false;
  auto* pc = dynamic_cast<ZO_PC*>(object);
  // An NPC only stops attacking and walking. Other object kinds are read and left alone.
  if (pc == nullptr) {
    if (auto* npc = dynamic_cast<ZO_NPC*>(object)) {
      npc->StopAttack();
      npc->StopWalk();
    }
    return true;
  }
  pc->SetPose(sit->State);
  // SetPose runs first, so Seated reflects the new state. Only the player's own character plays
  // the sound.
  if (pc->Seated && pc == world.MainChar) d.Game.Interface.PlaySound(kSoundSeated);
  return true;
}

bool ExperienceGained(TDispatcher& d, ServerMessage& message) {
  const std::optional<uint32_t> amount = ReadExperienceGained(*message.Payload);
  if (!amount) return false;
  PlayerValues& player = d.Game.State.Player;
  // The gain goes to the information bar, to the chat status when chat exists, and to the values
  // view when a view exists.
  player.Experience += *amount;
  const std::string n = std::to_string(*amount);
  ShowInformation("[Information] You gained " + n + " exp");
  if (d.Game.Chat != nullptr)
    d.Game.Chat->AddStatusLine("You gained " + n + " EXP", kExperienceLine);
  if (d.Game.View != nullptr) d.Game.View->PlayerValuesChanged();
  return true;
}

bool AppearanceChanges(TDispatcher& d, ServerMessage& message) {
  const std::optional<AppearanceChange> look = ReadAppearanceChange(*message.Payload);
  if (!look) return false;
  ZO_PC* main = d.Game.State.MainChar;
  // Only the player's own character is changed. Without one, the message is read and ignored.
  if (main == nullptr) return true;
  VPlayerInformation& record = main->Look;
  record.Gender = look->Gender;
  // Negative values are raised to 0 before narrowing. For example, a skin of -1 becomes 0.
  record.Skin = static_cast<uint8_t>(std::max(look->Skin, 0));
  record.HairStyle = static_cast<uint8_t>(std::max(look->HairStyle, 0));
  record.HairColour = static_cast<uint8_t>(std::max(look->HairColour, 0));
  record.Shape = static_cast<int16_t>(look->Shape);
  ClampAppearance(record);
  return true;
}

}  // namespace replies
