#include "world/ground_item.h"

#include "world/actor_host.h"

// Ages its overlays by the host's frame counter; always returns true.
bool ZO_Item::Update(ZO_ActorHost& host) {
  AgeOverlays(host.FrameCounter());
  return true;
}
