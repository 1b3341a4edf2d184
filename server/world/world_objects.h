#pragma once

// What lives on the maps besides the players: NPCs (townsfolk and monsters) and items lying
// on the ground.

#include <cstdint>
#include <string>

#include "server/content/monster_table.h"
#include "server/net/dev_server.h"

enum class NpcState {
  kAlive,
  kDying,  // killed; clients play its death until it is removed
  kAway,   // removed; waits for its respawn
};

struct WorldNpc {
  uint32_t Id = 0;  // the NPC id on the wire
  uint8_t Kind = 0;
  std::string Name;                       // empty: the table's name
  const MonsterStats* Monster = nullptr;  // none: townsfolk, who never fight
  uint16_t Map = 0;
  uint16_t X = 0, Y = 0;
  // The wire's direction code; the client faces it code + 1.
  uint8_t Direction = 0;
  uint16_t HomeX = 0, HomeY = 0, Radius = 0;
  uint32_t RespawnMs = 0;
  NpcState State = NpcState::kAlive;
  int32_t Hp = 0;
  uint64_t NextMoveAt = 0;
  uint64_t NextAttackAt = 0;
  uint64_t StateUntil = 0;  // dying: removal; away: respawn
  SessionId Target = 0;     // the player it chases, or 0
  // A resident's role ("shop", "locker", "skills", "chest", "board", ... or empty), what it
  // says when spoken to, a chest's number, and a town board's number and title.
  std::string Role;
  std::string Says;
  uint16_t Chest = 0;
  uint16_t Board = 0;
  std::string Title;
  // A pet's owner (role "pet").
  SessionId Owner = 0;
};

struct GroundItem {
  uint32_t Id = 0;
  uint16_t Map = 0;
  uint16_t X = 0, Y = 0;
  uint16_t Type = 0;
  uint32_t Amount = 0;
  uint64_t ExpiresAt = 0;
  // The character whose loot it is until ProtectedUntil; 0 for anyone's. A character id, so
  // the protection outlasts its owner's reconnecting.
  int64_t Owner = 0;
  uint64_t ProtectedUntil = 0;
};
