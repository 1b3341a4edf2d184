#pragma once

// Items lying on the ground, drawn with their ground picture on the tile centre.

#include <cstdint>

#include "world/object.h"

class ZO_Item : public ZO_Object {
 public:
  ZO_Item(uint32_t created_at, int32_t type, uint32_t amount)
      : ZO_Object(OT_ITEM, created_at), ItemType(type), Amount(amount) {}

  bool Update(ZO_ActorHost& host) override;
  void Draw(ObjectPainter& painter) override;

  int32_t ItemType = -1;
  uint32_t Amount = 0;
};
