#pragma once

// The HUD's party page: seven rows of the party's members (name, level, the leader's or a
// member's mark, an HP bar and a remove button), a scroll bar and the member count. The
// leader may remove anyone; a member only itself. The page changes only with the server's
// party messages.

#include <array>
#include <cstdint>

#include "game/game_context.h"
#include "ui/control.h"

class ZO_Button;
class ZO_Label;
class ZO_ScrollBar;
class ZO_TextLabel;
struct ZO_PartyMember;

class ZO_PartyMemberControl : public ZO_Control {
 public:
  ZO_PartyMemberControl(GameContext& game, double x, double y);
  ~ZO_PartyMemberControl() override;
  void Draw() override;
  // Shows the member (none: empty); `removable` enables the remove button.
  void SetMember(const ZO_PartyMember* member, bool removable);

  const ZO_PartyMember* Member = nullptr;
  ZO_Button* RemoveButton = nullptr;
  bool Removable = false;
  int32_t MemberId = -1;

 private:
  GameContext& game_;
  ZO_Picture normal_, hover_, disabled_;
};

// The HP bar of a share of 0..20: a black outline with rounded corners, filled a fifth of
// the width per share, green above 10, yellow from 5, red below.
ZO_Picture PartyHpBar(int32_t share);

class PartyPage {
 public:
  static constexpr int32_t kRows = 7;

  explicit PartyPage(GameContext& game) : Game(game) {}
  PartyPage(const PartyPage&) = delete;
  PartyPage& operator=(const PartyPage&) = delete;

  void Build(ZO_Label* page);
  // The party changed: the scroll range, the rows and the count follow.
  void PartyChanged();
  void Refresh();

  GameContext& Game;
  std::array<ZO_PartyMemberControl*, kRows> Rows{};
  ZO_TextLabel* CountLabel = nullptr;
  ZO_ScrollBar* Scroll = nullptr;
};
