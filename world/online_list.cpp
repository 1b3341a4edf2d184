/*
 * Builds the online list from the server's entries: each is copied with its icon and two view
 * flags packed into Flags, the list is sorted by first-letter bucket and then by Compare, and each
 * view is stored as positions into the sorted list. Count and At read only through the selected
 * view, so the sort and the views change only when Read runs again.
 */
#include "world/online_list.h"

#include <algorithm>

#include "library/text_utils.h"
#include "protocol/online_list_messages.h"

namespace {

// Names are sorted within buckets of their first letter, A to Z; the name codec always gives
// a capital, so anything else (which no writer makes) goes last.
int32_t Bucket(const std::string& name) {
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') return name[0] - 'A';
  return 26;
}

bool InView(const ZO_OnlineListPlayer& player, int32_t view) {
  switch (view) {
    case 1:
      return (player.Flags & kOnlineFlagA) != 0;
    case 2:
      return (player.Flags & kOnlineFlagB) != 0;
    case 3:
      // View 3 tests bit 2 of the icon, so it holds players whose icon is 4 to 7.
      return (player.Flags & kOnlineIconBit2) != 0;
    default:
      return true;
  }
}

}  // namespace

void ZO_OnlineList::Read(const std::vector<OnlineListEntry>& entries, uint32_t now) {
  Clear();
  players_.reserve(entries.size());
  for (const OnlineListEntry& e : entries) {
    ZO_OnlineListPlayer player;
    player.Name = e.Name;
    player.Info = e.Info;
    player.GuildTag = e.GuildTag;
    player.Standing = e.Standing;
    player.Flags = (e.Icon & 7) | (e.FlagA ? kOnlineFlagA : 0) | (e.FlagB ? kOnlineFlagB : 0);
    players_.push_back(std::move(player));
  }
  // Equal names keep the order they arrived in.
  std::stable_sort(players_.begin(), players_.end(),
                   [](const ZO_OnlineListPlayer& a, const ZO_OnlineListPlayer& b) {
                     const int32_t ba = Bucket(a.Name), bb = Bucket(b.Name);
                     // Buckets decide first: "Zed" (bucket 25) sorts before "alf" (bucket 26).
                     return ba != bb ? ba < bb : Compare(a.Name, b.Name) == kCompareBefore;
                   });
  for (int32_t view = 0; view < kOnlineViews; ++view) {
    for (size_t i = 0; i < players_.size(); ++i) {
      // View 0 lists every position.
      if (InView(players_[i], view)) views_[static_cast<size_t>(view)].push_back(i);
    }
  }
  exists_ = true;
  received_at_ = now;
  view_ = 0;
}

void ZO_OnlineList::Clear() {
  players_.clear();
  for (auto& view : views_) view.clear();
  exists_ = false;
  received_at_ = 0;
  view_ = 0;
}

void ZO_OnlineList::SelectView(int32_t view) {
  if (!exists_) return;
  // Any view outside 0..3 falls back to 0, which keeps Count and At indexing views_ in range.
  view_ = view >= 0 && view < kOnlineViews ? view : 0;
}

size_t ZO_OnlineList::Count() const {
  return views_[static_cast<size_t>(view_)].size();
}

const ZO_OnlineListPlayer& ZO_OnlineList::At(size_t i) const {
  // at throws std::out_of_range for an i at or past Count().
  return players_[views_[static_cast<size_t>(view_)].at(i)];
}
