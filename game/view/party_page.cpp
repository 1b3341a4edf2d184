/*
 * Shows the current party on its HUD page. PartyHpBar paints a member's health as a 100 by 11 bar.
 * Each ZO_PartyMemberControl row draws one member's name, level, role icon and bar, and owns a
 * remove button that sends a removal request to the server. PartyPage builds seven rows, a count
 * label and a scroll bar. PartyChanged rescales the scroll bar to the member count, and Refresh
 * refills the rows from Game.State.CurrentParty at the scroll offset, deciding for each row
 * whether the player may remove that member.
 */
#include "game/view/party_page.h"

#include <algorithm>

#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "protocol/kinds.h"
#include "protocol/party_messages.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

constexpr int32_t kRowX = 10, kRowY = 22, kRowHeight = 13;
constexpr int32_t kCountX = 468, kCountY = 2;
constexpr int32_t kScrollX = 467, kScrollY = 18, kScrollLength = 84;
constexpr int32_t kButtonX = 330, kButtonY = 2;
constexpr int32_t kNameX = 13, kLevelX = 132, kHpX = 195, kBarX = 220, kBarY = 2;
constexpr int32_t kBarWidth = 100, kBarHeight = 11;
constexpr int32_t kLeaderIcon = 5, kMemberIcon = 10;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// Cuts a 56 by 10 strip of sheet 2/44 starting at top. The strips at 0, 10 and 20 serve as the
// normal, disabled and hover pictures.
ZO_Picture ButtonPiece(int32_t top) {
  ZO_Picture sheet = ArchivePicture(2, 44);
  return CropPicture(sheet, 0, top, 56, top + 10);
}

}  // namespace

// share is clamped to 0 to 20 and each unit fills 5 pixels. A share of 12 fills columns below 60
// in green, 5 to 10 is olive and anything under 5 is red.
ZO_Picture PartyHpBar(int32_t share) {
  share = std::clamp(share, 0, 20);
  const uint32_t colour = share > 10   ? RGB(0, 128, 0)
                          : share >= 5 ? RGB(128, 128, 0)
                                       : RGB(128, 0, 0);
  return ComposePicture(kBarWidth, kBarHeight, kKeyGreen, [&](TSprite& c) {
    const int32_t right = kBarWidth - 1, bottom = kBarHeight - 1;
    for (int32_t j = 0; j < kBarHeight; ++j) {
      for (int32_t i = 0; i < kBarWidth; ++i) {
        // ci and cj are the distances to the nearest left or right edge and the nearest top or
        // bottom edge. This lets one test cover all four corners.
        const int32_t ci = std::min(i, right - i), cj = std::min(j, bottom - j);
        // The three pixels that touch each outer corner stay clear.
        if (ci + cj <= 1 && ci <= 1 && cj <= 1) continue;
        // Besides the outline, the pixel one step in diagonally from each corner is black, which
        // rounds the corners.
        if (i == 0 || i == right || j == 0 || j == bottom || (ci == 1 && cj == 1)) {
          c.SetPixel(i, j, kBlack);
        } else if (i < 5 * share) {
          c.SetPixel(i, j, colour);
        }
      }
    }
  });
}

ZO_PartyMemberControl::ZO_PartyMemberControl(GameContext& game, double x, double y) : game_(game) {
  Sprite->X = x;
  Sprite->Y = y;
  normal_ = ButtonPiece(0);
  disabled_ = ButtonPiece(10);
  hover_ = ButtonPiece(20);
  // The handler checks by MemberId that the member is still in the current party before sending,
  // rather than trusting the row's Member pointer.
  RemoveButton = new ZO_Button(hover_, normal_, x + kButtonX, y + kButtonY, [this](ZO_Button*) {
    if (!Removable) return;
    const std::optional<ZO_Party>& party = game_.State.CurrentParty;
    if (!party || party->FindMember(MemberId) == nullptr) return;
    if (auto payload = RemoveMemberRequestPayload(static_cast<uint32_t>(MemberId))) {
      game_.Connection.SendMessage(client_kind::kRemovePartyMember, std::move(payload));
    }
  });
  RemoveButton->SetParent(this);
}

ZO_PartyMemberControl::~ZO_PartyMemberControl() {
  // The row owns its remove button and deletes it with itself.
  delete RemoveButton;
}

// A null member gives MemberId -1, a row that cannot remove anyone and a hidden row. A row that
// cannot remove shows the disabled strip for both the hover and the normal picture.
void ZO_PartyMemberControl::SetMember(const ZO_PartyMember* member, bool removable) {
  Member = member;
  MemberId = member != nullptr ? member->ID : -1;
  Removable = member != nullptr && removable;
  RemoveButton->HoverImage = Removable ? hover_ : disabled_;
  RemoveButton->NormalImage = Removable ? normal_ : disabled_;
  RemoveButton->SetLook(RemoveButton->NormalImage);
  Visible = member != nullptr;
}

void ZO_PartyMemberControl::Draw() {
  if (!Visible || !AncestorsVisible() || Member == nullptr) return;
  ZO_Toolkit& toolkit = Toolkit();
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  toolkit.DrawText(x + kNameX, y, 0, Member->Name, kBlack, 0);
  toolkit.DrawText(x + kLevelX, y, 0, std::to_string(Member->Level), kBlack, 0);
  toolkit.DrawText(x + kHpX, y, 0, "HP", kBlack, 0);
  TSprite sprite(toolkit.Screen);
  if (game_.Pictures != nullptr) {
    // The party leader gets icon 5; every other role gets icon 10.
    const int32_t icon = Member->Role == kPartyLeader ? kLeaderIcon : kMemberIcon;
    if (TSpriteBitmap* mark = game_.Pictures->ChatIconCells(icon)) {
      sprite.SetBitmap(mark, false);
      sprite.Draw(x - 4, y);
    }
  }
  // The bar picture is composed anew on every draw from the member's current HPShare.
  const ZO_Picture bar = PartyHpBar(Member->HPShare);
  sprite.SetBitmap(bar.get(), false);
  sprite.Draw(x + kBarX, y + kBarY);
}

void PartyPage::Build(ZO_Label* page) {
  const double px = page->X(), py = page->Y();
  for (int32_t k = 0; k < kRows; ++k) {
    auto* row = new ZO_PartyMemberControl(Game, px + kRowX, py + kRowY + kRowHeight * k);
    row->SetParent(page);
    // Rows start empty and hidden until Refresh fills them.
    row->SetMember(nullptr, false);
    Rows[static_cast<size_t>(k)] = row;
  }
  CountLabel = new ZO_TextLabel(px + kCountX, py + kCountY, 0, "0", kWhite, 0);
  CountLabel->SetParent(page);
  Scroll = new ZO_ScrollBar(px + kScrollX, py + kScrollY, kScrollLength, true, 0, 10, false,
                            [this](ZO_ScrollBar*) { Refresh(); });
  Scroll->SetParent(page);
}

void PartyPage::PartyChanged() {
  const std::optional<ZO_Party>& party = Game.State.CurrentParty;
  const int32_t members = party ? static_cast<int32_t>(party->Members.size()) : 0;
  // The maximum is members - 7; with 9 members it is 2, and a party of 7 or fewer never scrolls.
  Scroll->Maximum = std::max(members - kRows, 0);
  Scroll->SetValue(Scroll->Value);
  Refresh();
}

void PartyPage::Refresh() {
  // Every row is cleared first, so rows past the last member stay hidden.
  for (ZO_PartyMemberControl* row : Rows) row->SetMember(nullptr, false);
  const std::optional<ZO_Party>& party = Game.State.CurrentParty;
  if (!party) {
    CountLabel->Text = "0";
    RequestRedraw();
    return;
  }
  // If the player's own member is not found, no row is removable.
  const ZO_PartyMember* own = party->FindMember(Game.State.OwnMemberID);
  const size_t first = static_cast<size_t>(std::max(Scroll->Value, 0));
  for (size_t k = 0; k < Rows.size() && first + k < party->Members.size(); ++k) {
    const ZO_PartyMember& member = party->Members[first + k];
    // A leader may remove anyone, including themselves; any other member may remove only
    // themselves.
    const bool removable = own != nullptr && (own->Role == kPartyLeader || own->ID == member.ID);
    Rows[k]->SetMember(&member, removable);
  }
  CountLabel->Text = std::to_string(party->Members.size());
  RequestRedraw();
}
