#include "world/object.h"

#include <algorithm>

#include "world/map.h"

ZO_Object::~ZO_Object() {
  Detach();
}

bool ZO_Object::SetPosition(ZO_Map* map, int32_t x, int32_t y) {
  if (map != nullptr && !map->IsInMap(x, y)) return false;
  if (ZO_Map_Tile* old = Tile()) std::erase(old->Objects, this);
  Pos_.Map = map;
  Pos_.X = static_cast<int16_t>(x);
  Pos_.Y = static_cast<int16_t>(y);
  if (ZO_Map_Tile* tile = Tile()) tile->Objects.push_back(this);
  return true;
}

ZO_Map_Tile* ZO_Object::Tile() const {
  return Pos_.Map != nullptr ? Pos_.Map->Tile(Pos_.X, Pos_.Y) : nullptr;
}
