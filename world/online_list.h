#pragma once

// Who is playing, as the server last listed them: sorted by name, and seen through one of four
// views (everyone, and three subsets picked by the entries' flags). The list is kept until the
// next one arrives or the player leaves the game.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/online_list_messages.h"

inline constexpr int32_t kOnlineViews = 4;
// Flags bits: 0..2 the icon, then the two view flags of the wire.
inline constexpr int32_t kOnlineFlagA = 8, kOnlineFlagB = 16, kOnlineIconBit2 = 4;

struct ZO_OnlineListPlayer {
  std::string Name;
  std::string Info;
  std::string GuildTag;
  int32_t Standing = 0;
  int32_t Flags = 0;

  int32_t Icon() const { return Flags & 7; }
};

class ZO_OnlineList {
 public:
  // Replaces the list with the server's, sorted by name, on view 0.
  void Read(const std::vector<OnlineListEntry>& entries, uint32_t now);
  void Clear();
  bool Exists() const { return exists_; }
  uint32_t ReceivedAt() const { return received_at_; }

  // Switches to a view; past the last view, back to the first. Nothing without a list.
  void SelectView(int32_t view);
  int32_t View() const { return view_; }
  // The entries of the current view.
  size_t Count() const;
  const ZO_OnlineListPlayer& At(size_t i) const;

 private:
  bool exists_ = false;
  uint32_t received_at_ = 0;
  int32_t view_ = 0;
  std::vector<ZO_OnlineListPlayer> players_;
  // Views 1..3 as positions in players_.
  std::array<std::vector<size_t>, kOnlineViews> views_;
};
