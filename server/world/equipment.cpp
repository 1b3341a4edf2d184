// What the players wear: an item held goes into the paperdoll slot that takes its equipment
// class (the body armour's list must be the character's gender's), one empty at a time, and
// comes back into the grid where the client would put it. A change of the look slots is
// shown to whoever sees the player; a change of the carried maximum sends the vital values.
// The paperdoll window of any player in the game is filled from the character information.
#include <algorithm>

#include "protocol/equipment_lists.h"
#include "protocol/item_messages.h"
#include "protocol/item_requests.h"
#include "protocol/kinds.h"
#include "protocol/player_requests.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"
#include "server/world/progression.h"
#include "server/world/world.h"

namespace {

// Refusal codes of equipping (server kind 36) and taking off (37).
constexpr uint8_t kEquipSlotTaken = 0;
constexpr uint8_t kEquipWrongGender = 1;
constexpr uint8_t kEquipCannot = 3;
constexpr uint8_t kEquipWrongClass = 4;
constexpr uint8_t kUnequipNoRoom = 0;
constexpr uint8_t kUnequipCannot = 2;

bool IsArmourList(int32_t list) {
  return list == kDressList || list == kTunicList;
}

bool IsLookSlot(size_t slot) {
  return std::any_of(kLookSlots.begin(), kLookSlots.end(),
                     [slot](int32_t look) { return static_cast<size_t>(look) == slot; });
}

}  // namespace

void TWorld::OnEquip(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "equip");
  if (!player) return;
  const std::optional<WearRequest> request = ReadWearRequest(payload);
  if (!request) return Refuse(*player, "equip request malformed");
  CharacterRecord& c = player->Character;
  auto refuse = [&](uint8_t code, const char* why, bool hostile) {
    RefuseWith(*player, why, hostile, server_kind::kEquipRefused, EquipmentRefusalPayload(code));
  };
  const uint16_t type = request->Type;
  const size_t slot = request->Slot;
  if (AmountHeld(c.Items, type) == 0) {
    return refuse(kEquipCannot, "equip of an item not held", true);
  }
  if (slot >= kEquipmentSlots) return refuse(kEquipCannot, "equip into no paperdoll slot", true);
  const uint8_t list = EquipmentClassOf(type);
  if (list == kNotWearable) return refuse(kEquipCannot, "equip of an item that is not worn", true);
  const int32_t wanted = SlotEquipmentList(slot, c.Look.Gender);
  if (list != wanted) {
    // The client puts both armour lists into the armour slot; only the gender tells them apart.
    if (IsArmourList(list) && IsArmourList(wanted)) {
      return refuse(kEquipWrongGender, "equip of the other gender's armour", false);
    }
    return refuse(kEquipWrongClass, "equip into a slot of another class", true);
  }
  if (c.Equipment[slot] != kEmptySlotItem) {
    return refuse(kEquipSlotTaken, "equip into a slot already worn", false);
  }
  const uint32_t max_weight = MaxWeightOf(c);
  // The client takes it out of its grid on kind 34 itself.
  RemoveItems(c.Items, type, 1);
  c.Equipment[slot] = type;
  c.SyncLook();
  SendPayload(id, server_kind::kEquipped,
              EquippedPayload({type, static_cast<uint8_t>(slot), false}));
  WornChanged(*player, slot, max_weight);
}

void TWorld::OnUnequip(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "unequip");
  if (!player) return;
  const std::optional<WearRequest> request = ReadWearRequest(payload);
  if (!request) return Refuse(*player, "unequip request malformed");
  CharacterRecord& c = player->Character;
  auto refuse = [&](uint8_t code, const char* why, bool hostile) {
    RefuseWith(*player, why, hostile, server_kind::kUnequipRefused, EquipmentRefusalPayload(code));
  };
  const uint16_t type = request->Type;
  const size_t slot = request->Slot;
  if (slot >= kEquipmentSlots || type == kEmptySlotItem || c.Equipment[slot] != type) {
    return refuse(kUnequipCannot, "unequip of an item the slot does not hold", true);
  }
  const uint32_t max_weight = MaxWeightOf(c);
  // No weight check: the item weighs the same worn or carried, and nobody should be stuck in
  // their armour; only picking up stops at the limit.
  switch (AddItems(c.Items, type, 1)) {
    case AddOutcome::kAdded:
      break;
    case AddOutcome::kNoRoom:
      return refuse(kUnequipNoRoom, "unequip without room in the grid", false);
    case AddOutcome::kTooMany:
      return refuse(kUnequipCannot, "unequip onto a full stack", false);
  }
  c.Equipment[slot] = kEmptySlotItem;
  c.SyncLook();
  SendPayload(id, server_kind::kUnequipped,
              UnequippedPayload({type, static_cast<uint8_t>(slot), true}));
  WornChanged(*player, slot, max_weight);
}

void TWorld::WornChanged(Player& player, size_t slot, uint32_t max_weight_before) {
  if (IsLookSlot(slot)) ShowNewLook(player);
  if (MaxWeightOf(player.Character) != max_weight_before) SendVitals(player);
}

void TWorld::OnCharacterInfo(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "character information");
  if (!player) return;
  const std::optional<std::string> name = ReadCharacterInfoRequest(payload);
  if (!name) return Refuse(*player, "character information request malformed");
  const Player* other = PlayerNamed(*name);
  if (!other) {
    Log(id, "character information of a player not in the game");
    Notice(*player, "[Information] That player is not online.");
    return;
  }
  const CharacterRecord& c = other->Character;
  const uint32_t most = MaxMeleeDamage(c, Gear);
  const GuildRecord* guild = Guilds.Of(c.Id);
  CharacterInfo info;
  info.Name = c.Name;
  info.Gender = c.Look.Gender;
  // At most 31, 31, 15, 31, 31, 31 and 31 characters.
  info.Texts = {LevelTitle(c.Level),
                "Level " + std::to_string(c.Level),
                guild ? "Guild [" + guild->Tag + "]" : "No guild",
                guild ? guild->Name : "",
                "Damage " + std::to_string(most / 2 + 1) + "-" + std::to_string(most),
                "Defence " + std::to_string(Gear.Defence(c)),
                ""};
  for (size_t slot = 0; slot < kEquipmentSlots; ++slot) info.Slots[slot] = c.Equipment[slot];
  SendPayload(id, server_kind::kCharacterInfo, CharacterInfoPayload(info));
}
