/*
 * Each learnt spell in the player's Spells numbers gets a ZO_SpellIcon placed in its slot on the
 * page; the icon handles its own mouse events and passes its release point to SpellBar::Drop. Drop
 * checks the point with DropSlot, then moves the icon both in the bar's icon array and in the
 * player's spell numbers, repositions it and sends the move to the server. Fill rebuilds every
 * icon from the player's numbers. Build only sets Page and adds key captions; PlaceInSlot and
 * DropSlot both measure from Page.
 */
#include "game/view/spell_bar.h"

#include "data/spell_table.h"
#include "library/frame_buffer.h"
#include "library/log.h"
#include "library/sprite.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "protocol/spell_messages.h"
#include "ui/labels.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

constexpr int32_t kIconLayer = 8, kDraggedLayer = 9, kCaptionLayer = 9;
constexpr uint8_t kDraggedTranslucency = 70;

}  // namespace

ZO_SpellIcon::ZO_SpellIcon(SpellBar& bar, int32_t spell, int32_t slot)
    : Bar(bar), Spell(spell), Slot(slot) {
  // Without picture tables, both looks stay empty.
  if (const TPictureTables* pictures = bar.Game.Pictures) {
    const int32_t icon = SpellOrNone(spell).Icon;
    normal_ = BorrowedPicture(pictures->Group25Cells(icon, 0));
    hover_ = BorrowedPicture(pictures->Group25Cells(icon, 1));
  }
  SetLook(normal_);
  if (bar.Page != nullptr) SetParent(bar.Page);
  SetLayer(kIconLayer);
  PlaceInSlot();
}

void ZO_SpellIcon::PlaceInSlot() {
  const double page_x = Bar.Page != nullptr ? Bar.Page->X() : 0;
  const double page_y = Bar.Page != nullptr ? Bar.Page->Y() : 0;
  // Slot 10 is column 2 of row 1, so it sits at page + (105 + 90, 11 + 52).
  MoveTo(page_x + SpellBar::kLeft + SpellBar::kColumnWidth * (Slot % SpellBar::kPerRow),
         page_y + SpellBar::kTop + SpellBar::kRowHeight * (Slot / SpellBar::kPerRow));
}

bool ZO_SpellIcon::HandleMouse(const MouseEvent& event) {
  if (!IsActive()) return false;
  if (event.Kind == kMouseMove) {
    MouseX = event.X;
    MouseY = event.Y;
    const bool over = Contains(event.X, event.Y);
    const ZO_Picture& look = over && hover_ ? hover_ : normal_;
    // While dragging, every move redraws because the icon follows the mouse; otherwise only a
    // change of look does.
    if (Dragging || look != Look()) RequestRedraw();
    SetLook(look);
    // Moves are never consumed, so other controls still see them.
    return false;
  }
  if (event.Kind == kMouseDown && !Dragging && Contains(event.X, event.Y)) {
    MouseX = event.X;
    MouseY = event.Y;
    Dragging = true;
    // The raised layer keeps the dragged icon above the other icons.
    SetLayer(kDraggedLayer);
    RequestRedraw();
    return true;
  }
  if (event.Kind == kMouseUp && Dragging) {
    Dragging = false;
    SetLayer(kIconLayer);
    Bar.Drop(*this, event.X, event.Y);  // places the icon, here or in its new slot
    RequestRedraw();
    return true;
  }
  return false;
}

void ZO_SpellIcon::Draw() {
  if (!Visible || !AncestorsVisible()) return;
  if (!Dragging) {
    DrawSprite(*this);
    return;
  }
  // The icon is drawn so that the grab point lies under the mouse, translucent, while its own
  // position stays in its slot until Drop.
  DrawSpriteAt(*this, MouseX - SpellBar::kGrabX, MouseY - SpellBar::kGrabY, kDraggedTranslucency);
}

void SpellBar::Build(ZO_Label* page) {
  Page = page;
  ZO_Picture sheet = ArchivePicture(2, 59);
  for (int32_t row = 0; row < 2; ++row) {
    for (int32_t k = 0; k < kPerRow; ++k) {
      // Row 0's captions are cut from x 148 and row 1's from x 292, 18 px apart and 15 px wide.
      // They are placed 45 px apart and 52 px between rows, matching kColumnWidth and kRowHeight.
      const int32_t left = (row == 0 ? 148 : 292) + 18 * k;
      auto* caption = new ZO_Label(CropPicture(sheet, left, 51, left + 15, 61), 202 + 45 * k,
                                   row == 0 ? 338 : 390);
      caption->SetParent(page);
      caption->SetLayer(kCaptionLayer);
    }
  }
}

void SpellBar::Clear() {
  // The slot is nulled through the reference because Drop treats null as an empty slot.
  for (ZO_SpellIcon*& icon : Spells) {
    delete icon;
    icon = nullptr;
  }
}

void SpellBar::Fill() {
  Clear();
  const auto& spells = Game.State.Player.Spells;
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const int32_t spell = spells[static_cast<size_t>(slot)];
    // A negative number means an empty slot.
    if (spell < 0) continue;
    if (FindSpell(spell) == nullptr) {
      LogWarning("spells", "spell " + std::to_string(spell) + " is not in the table; slot " +
                               std::to_string(slot) + " stays empty");
      continue;
    }
    Spells[static_cast<size_t>(slot)] = new ZO_SpellIcon(*this, spell, slot);
  }
  RequestRedraw();
}

int32_t SpellBar::DropSlot(int32_t x, int32_t y) const {
  if (Page == nullptr) return -1;
  // Truncated toward zero, as the bar always measured: a little left of the first column
  // still counts as column 0.
  const int32_t column = (x - static_cast<int32_t>(Page->X()) - kLeft) / kColumnWidth;
  const int32_t row = (y - static_cast<int32_t>(Page->Y()) - kTop) / kRowHeight;
  // Rows truncate the same way, so a point just above the first row still counts as row 0.
  if (column < 0) return -1;
  // The first row takes columns 0..6 and the second 0..7: column 7 of row 0 gives -1, while column
  // 7 of row 1 gives slot 15. Any column of 8 or more, or any other row, is refused.
  if ((row == 0 && column < kPerRow - 1) || (row == 1 && column < kPerRow)) {
    return column + kPerRow * row;
  }
  return -1;
}

void SpellBar::Drop(ZO_SpellIcon& icon, int32_t x, int32_t y) {
  const int32_t target = DropSlot(x, y);
  const int32_t from = icon.Slot;
  // Icons are never swapped: an occupied target leaves everything as it was, as does an icon that
  // is not the one registered in its own slot.
  if (target < 0 || target == from || Spells[static_cast<size_t>(target)] != nullptr ||
      Spells[static_cast<size_t>(from)] != &icon) {
    return;  // it stays in its slot
  }
  Spells[static_cast<size_t>(from)] = nullptr;
  Spells[static_cast<size_t>(target)] = &icon;
  auto& spells = Game.State.Player.Spells;
  // The number is copied before the source is cleared, so the spell moves rather than vanishes.
  spells[static_cast<size_t>(target)] = spells[static_cast<size_t>(from)];
  spells[static_cast<size_t>(from)] = -1;
  icon.Slot = target;
  icon.PlaceInSlot();
  if (auto payload =
          SpellBarMovePayload({static_cast<uint8_t>(from), static_cast<uint8_t>(target)})) {
    Game.Connection.SendMessage(client_kind::kMoveSpell, std::move(payload));
  }
}
