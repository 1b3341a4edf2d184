/*
 * Keeps the members in the order they were added; the first one leads, and removing it hands the
 * leader role to the new first member.
 */
#include "world/party.h"

#include <algorithm>

void ZO_Party::AddMember(ZO_PartyMember member) {
  Members.push_back(std::move(member));
}

bool ZO_Party::RemoveMember(int32_t id) {
  auto it = std::find_if(Members.begin(), Members.end(),
                         [id](const ZO_PartyMember& m) { return m.ID == id; });
  if (it == Members.end()) return false;
  const bool was_first = it == Members.begin();
  Members.erase(it);
  // Only the new first member's Role changes; removing any other member leaves every role as it
  // was.
  if (was_first && !Members.empty()) Members.front().Role = kPartyLeader;
  return true;
}

ZO_PartyMember* ZO_Party::FindMember(int32_t id) {
  auto it = std::find_if(Members.begin(), Members.end(),
                         [id](const ZO_PartyMember& m) { return m.ID == id; });
  return it != Members.end() ? &*it : nullptr;
}

const ZO_PartyMember* ZO_Party::FindMember(int32_t id) const {
  return const_cast<ZO_Party*>(this)->FindMember(id);
}
