// The world's object lists: the announced objects, their numbers and their lifetimes.

#include <algorithm>

#include "world/world.h"

namespace {

void Delete(std::vector<std::unique_ptr<ZO_Object>>& all, const ZO_Object* object) {
  std::erase_if(all, [object](const std::unique_ptr<ZO_Object>& o) { return o.get() == object; });
}

}  // namespace

ZO_PC& World::CreateMainChar(uint32_t frame_counter) {
  if (MainChar != nullptr) Delete(AllObjects, MainChar);
  auto main = std::make_unique<ZO_PC>(frame_counter, true);
  MainChar = main.get();
  AllObjects.push_back(std::move(main));
  return *MainChar;
}

ZO_Object& World::AddAware(std::unique_ptr<ZO_Object> object, int32_t x, int32_t y) {
  ZO_Object& added = *object;
  AwarenessList.push_back(object.get());
  AllObjects.push_back(std::move(object));
  Widths.ObjectCount = static_cast<uint32_t>(AwarenessList.size());
  added.SetPosition(CurrentMap.get(), x, y);
  if (auto* actor = dynamic_cast<ZO_Actor*>(&added)) {
    actor->DrawX = added.Pos().X;
    actor->DrawY = added.Pos().Y;
  }
  return added;
}

ZO_Object* World::Aware(uint32_t oid) const {
  return oid < AwarenessList.size() ? AwarenessList[oid] : nullptr;
}

ZO_Object* World::Aware1(uint32_t oid1) const {
  return oid1 == 0 ? MainChar : Aware(oid1 - 1);
}

void World::RemoveAware(uint32_t oid, bool keep_fading) {
  if (oid >= AwarenessList.size()) return;
  ZO_Object* object = AwarenessList[oid];
  AwarenessList.erase(AwarenessList.begin() + oid);
  Widths.ObjectCount = static_cast<uint32_t>(AwarenessList.size());
  if (object == nullptr) return;  // it faded out already
  if (keep_fading) {
    object->Dying = true;
    object->DeathCount = 0;
  } else {
    Delete(AllObjects, object);
  }
}

void World::UpdateObjects(ZO_ActorHost& host) {
  // Finished objects are collected first: deleting them would shift the list being walked.
  std::vector<const ZO_Object*> finished;
  for (const std::unique_ptr<ZO_Object>& object : AllObjects) {
    if (!object->Update(host)) finished.push_back(object.get());
  }
  for (const ZO_Object* object : finished) {
    // A faded object keeps its number until the server removes it, so the numbers of the
    // others stay what the server thinks they are.
    for (ZO_Object*& entry : AwarenessList) {
      if (entry == object) entry = nullptr;
    }
    Delete(AllObjects, object);
  }
}

void World::PlaceMainChar(int32_t x, int32_t y, uint8_t direction) {
  if (MainChar == nullptr) return;
  MainChar->StopAttack();
  MainChar->StopWalk();
  if (!MainChar->SetPosition(CurrentMap.get(), x, y)) MainChar->SetPosition(nullptr, x, y);
  MainChar->StopWalk();  // the drawing tile follows the new position
  MainChar->Look.Direction = std::clamp<uint8_t>(direction, 1, 4);
}

void World::DetachObjects() {
  for (const std::unique_ptr<ZO_Object>& object : AllObjects) object->Detach();
}
