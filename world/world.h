#pragma once

// The world's state in one object: what the server told about the player's world and the
// values game code reads from it. It lives for the whole run; entering the game fills it and
// leaving empties it.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "protocol/field_codecs.h"
#include "world/inventory.h"
#include "world/map.h"
#include "world/map_cache.h"
#include "world/name_cache.h"
#include "world/object.h"
#include "world/online_list.h"
#include "world/party.h"
#include "world/pc.h"
#include "world/player_state.h"

class ZO_ActorHost;

// What the screen tint and tile overlay messages set; the game view reads them.
struct ScreenEffects {
  bool DebugOverlay = false;
  bool NightShade = false;
  bool ColourShift = false;
  int32_t Red = 0, Green = 0, Blue = 0;
};

class World {
 public:
  // The state-dependent field widths of the protocol.
  ProtocolWidths Widths;
  ScreenEffects Effects;
  // When the player's ping left (the chat command), for the server's answer.
  uint32_t PingSentAt = 0;

  // Set from the welcome until the game screen is left.
  bool InGame = false;
  PlayerValues Player;
  // The player's items and the weight limit, as the server reported them.
  ZO_Inventory Inventory;
  // The player's own character; none outside the game. It is also in AllObjects.
  ZO_PC* MainChar = nullptr;
  // Every player character, NPC and ground item, in creation order; updated in that order.
  std::vector<std::unique_ptr<ZO_Object>> AllObjects;
  // What the server addresses by number: object number k is entry k, and where 0 names the
  // main character, k names entry k - 1. Its length sets the width of those numbers. An entry
  // is empty once its object has faded out, until the server removes it.
  std::vector<ZO_Object*> AwarenessList;

  // Every map ever received, and where it is kept between runs.
  ZO_MapCache MapCache;
  std::string MapCachePath;
  // The friend and ignore lists of the characters played here, and where they are kept.
  ZO_FIL_Cache NameCache;
  std::string NameCachePath;
  // The map being shown and its number (-1 before the first).
  std::unique_ptr<ZO_Map> CurrentMap;
  int32_t CurrentMapID = -1;
  // Nothing of the world is drawn between asking for map data and its arrival.
  bool GroundReady = false;
  bool ObjectsReady = false;
  // The keyboard cannot start a walk between a placement and the server's go-ahead.
  bool WalkFrozen = false;
  // The tile under the mouse (-1 for none) and the screen corner of its image.
  int32_t MapSelX = -1, MapSelY = -1;
  int32_t MapSelScreenX = 0, MapSelScreenY = 0;
  // The frame of animated ground and wall pictures, 0..3.
  int32_t AnimFrame = 0;
  // The spell chosen for the next cast at a target; 0 none.
  int32_t SelectedSpell = 0;
  // When the last door request left, for its one-second throttle.
  std::optional<uint64_t> LastDoorRequest;
  // Who is playing, as the server last listed them.
  ZO_OnlineList OnlineList;
  // The player's party and its own member id there; none and -1 outside one.
  std::optional<ZO_Party> CurrentParty;
  int32_t OwnMemberID = -1;

  // A fresh map from the cache entry of that number (an empty map while the cache lacks it or
  // it does not decode); the main character keeps its coordinates.
  void EnterCachedMap(uint16_t map_id);
  // Both passes may draw again.
  void SetWorldReady(bool ready) { GroundReady = ObjectsReady = ready; }
  // Leaving the game: the map, the objects and the player go; the cache stays.
  void Clear();

  // The main character, made once on entering; it stands nowhere until placed.
  ZO_PC& CreateMainChar(uint32_t frame_counter);
  // Takes an announced object: kept in AllObjects, appended to the awareness list and placed
  // on tile (x, y) of the current map, drawn from there.
  ZO_Object& AddAware(std::unique_ptr<ZO_Object> object, int32_t x, int32_t y);
  // Object number `oid` of the awareness list, or none when the list is shorter or the entry
  // is empty.
  ZO_Object* Aware(uint32_t oid) const;
  // Where 0 is the main character: the main character or entry oid1 - 1.
  ZO_Object* Aware1(uint32_t oid1) const;
  // The entry leaves the awareness list. A fading object stays alive until its fade ends;
  // any other is deleted.
  void RemoveAware(uint32_t oid, bool keep_fading);
  // Every fifth pass: every object's timers; those that finished are deleted.
  void UpdateObjects(ZO_ActorHost& host);
  // Puts the main character on the current map at (x, y) facing `direction` (1..4).
  void PlaceMainChar(int32_t x, int32_t y, uint8_t direction);
  // Entering another map: the objects leave the old one, keeping their coordinates.
  void DetachObjects();
};
