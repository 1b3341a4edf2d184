#pragma once

// What the world makes of a stored character: values the wire and the tables cannot carry
// are put right before they reach a client, and the welcome message is built from the rest.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "protocol/welcome.h"
#include "server/store/character_record.h"

// Drops unknown spells, hotkeys and items, stacks that break the grid or repeat a type, and
// worn items their paperdoll slot cannot hold; clamps the vital values. True when nothing
// had to change.
bool SanitiseCharacter(CharacterRecord& character);
// The body armour's paperdoll slot, and its two equipment lists: dresses are worn by
// characters of gender 1, tunics by those of gender 0.
inline constexpr size_t kBodyArmourSlot = 13;
inline constexpr int32_t kDressList = 2;
inline constexpr int32_t kTunicList = 3;
// The equipment list of the items a paperdoll slot holds for a character of that gender (the
// body armour's depends on it), or -1 past the slots.
int32_t SlotEquipmentList(size_t slot, uint8_t gender);
// The most a character may carry, in whole units: strength, worn bonuses included, and level.
uint32_t MaxWeightOf(const CharacterRecord& character);
// Whether the character may carry these items instead of what it holds: within MaxWeightOf, or
// no heavier than now (weightless gold never tips the scales, and a lighter load is always
// fine).
bool CanCarry(const CharacterRecord& character, std::span<const InventoryEntry> items);
// The welcome message of a sanitised character; its weight is the inventory's.
WelcomeMessage BuildWelcome(const CharacterRecord& character,
                            const std::vector<WelcomeNewsLine>& news, uint8_t npc_id_bits);
// Character names are told apart without regard to case (the wire's names read back with
// only their first letter upper case).
bool SameName(std::string_view a, std::string_view b);
