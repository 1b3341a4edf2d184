/*
 * Shows the player's pets as rows of picture, name, level and percentage, and turns a press on a
 * row into a summon or dismiss request. ZO_PetWindow owns five ZO_PetItem rows, an OK button and,
 * for more than five pets, a scroll bar whose value becomes First; RefreshPets then points row i
 * at Pets[First + i] or hides it. PetAt maps a press to a pet index for AskAbout, whose prompt
 * sends the request and closes the window. AskPetName opens a single rename box through the
 * Windows registry, checks the name's length, sends it and waits for the server's verdict.
 */
#include "game/windows/pet_window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "data/npc_table.h"
#include "game/windows/await_reply.h"
#include "game/windows/character_rename.h"
#include "game/windows/feature_windows.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/scroll_bar.h"
#include "world/picture_tables.h"

namespace {

constexpr uint16_t kSheetGroup = 2, kSheetPicture = 52;
constexpr int32_t kMadeX = 178, kMadeY = 95;
// Row i's top is kRowTop + 38 * i below the window's top, so the fifth row (i = 4) starts at 172.
constexpr int32_t kRowX = 20, kRowTop = 20, kRowHeight = 38;
// The press area's bottom, 210, is kRowTop + 5 * kRowHeight, where the fifth row ends.
constexpr int32_t kPressRight = 200, kPressBottom = 210;
constexpr int32_t kScrollX = 236, kScrollY = 16, kScrollLength = 187;
constexpr int32_t kOkX = 92, kOkY = 227;

constexpr int32_t kSlotBackground = 1;
constexpr int32_t kPictureWidth = 64, kPictureHeight = 32;
constexpr int32_t kPictureCentreX = 28, kPictureCentreY = 16;
constexpr int32_t kTextX = 64, kNameY = 2, kLevelY = 16, kPercentX = 135;
constexpr uint32_t kWhite = 0xFFFFFF;

// The rename box accepts letters and spaces only, up to 20 typed; the three-character minimum is
// checked only when OK is pressed.
constexpr uint8_t kNameCharacters = kAllowLower | kAllowUpper | kAllowSpace;
constexpr int32_t kMaxPetName = 20;
constexpr size_t kMinPetName = 3;

}  // namespace

// The slot background is frame 0 of ground tile 1 when the picture tables are loaded and have that
// tile; otherwise slot_ stays a default picture.
ZO_PetItem::ZO_PetItem(const GameContext& game, double x, double y) : game_(game) {
  Sprite->X = x;
  Sprite->Y = y;
  if (game.Pictures != nullptr) {
    const ZO_TilePicture* ground = game.Pictures->GroundTiles(kSlotBackground);
    if (ground != nullptr) slot_ = BorrowedPicture(ground->Frames[0]);
  }
  Picture = new ZO_Label(slot_, x, y);
  NameLabel = new ZO_TextLabel(x + kTextX, y + kNameY, 0, "", kWhite, 0);
  LevelLabel = new ZO_TextLabel(x + kTextX, y + kLevelY, 0, "", kWhite, 0);
  PercentLabel = new ZO_TextLabel(x + kPercentX, y + kLevelY, 0, "", kWhite, 0);
  for (ZO_Control* part :
       {static_cast<ZO_Control*>(Picture), static_cast<ZO_Control*>(NameLabel),
        static_cast<ZO_Control*>(LevelLabel), static_cast<ZO_Control*>(PercentLabel)}) {
    part->SetParent(this);
  }
  // Rows start hidden until RefreshPets gives them pets.
  SetPet(nullptr);
}

ZO_PetItem::~ZO_PetItem() {
  delete Picture;
  delete NameLabel;
  delete LevelLabel;
  delete PercentLabel;
}

// The row keeps the pointer it is given; RefreshPets passes pointers into the window's Pets
// vector.
void ZO_PetItem::SetPet(const PetInfo* pet) {
  Pet = pet;
  const bool shown = pet != nullptr;
  for (ZO_Control* part :
       {static_cast<ZO_Control*>(Picture), static_cast<ZO_Control*>(NameLabel),
        static_cast<ZO_Control*>(LevelLabel), static_cast<ZO_Control*>(PercentLabel)}) {
    part->Visible = shown;
  }
  // The redraw is requested before the early return so that hiding an emptied row is shown too.
  RequestRedraw();
  if (!shown) return;
  ZO_Picture picture;
  const ZO_NPCData* npc = FindNPC(pet->NpcType);
  // A picture is built only when the picture tables are loaded, the pet's NPC type is found and
  // its graphic is above zero.
  if (game_.Pictures != nullptr && npc != nullptr && npc->Graphic > 0) {
    picture = ZO_Picture(TSpriteBitmap::MakeFitted(game_.Pictures->NPCFrames(npc->Graphic, 0, 0),
                                                   kPictureWidth, kPictureHeight));
  }
  // A pet of no known kind keeps the empty slot.
  Picture->SetLook(picture ? picture : slot_);
  // Centres the picture on the point (28, 16) of the row: a full 64 by 32 picture lands 4 left of
  // the row's left edge and level with its top.
  Picture->MoveTo(X() + kPictureCentreX - Picture->Width() / 2,
                  Y() + kPictureCentreY - Picture->Height() / 2);
  NameLabel->Text = pet->Name;
  LevelLabel->Text = "Level " + std::to_string(pet->Level);
  PercentLabel->Text = std::to_string(pet->Percent) + "%";
}

ZO_PetWindow::ZO_PetWindow(GameContext& game, std::vector<PetInfo> pets)
    : ZO_Window(ArchivePicture(kSheetGroup, kSheetPicture), kMadeX, kMadeY),
      Game(game),
      Pets(std::move(pets)),
      saved_focus_(Toolkit().FocusedControl) {
  // Counted as an interaction window while it exists; the destructor takes the count back down.
  ++Toolkit().InteractionWindowCount;
  SetLayer(kLayer);
  Draggable = true;
  Bounded = true;
  // Centring comes first because every child below is placed from X() and Y().
  Center();
  for (int32_t i = 0; i < kRows; ++i) {
    auto* row = new ZO_PetItem(game, X() + kRowX, Y() + kRowTop + kRowHeight * i);
    row->SetParent(this);
    row->SetLayer(kLayer);
    Items[static_cast<size_t>(i)] = row;
  }
  // OK clears the registry entry before deleting the window, so the registry is not left holding
  // it; nothing touches this after the delete.
  OkButton = MakeStripButton(kStripOkRow, X() + kOkX, Y() + kOkY, [this](ZO_Button*) {
    if (Game.Windows != nullptr) Game.Windows->SetPets(nullptr);
    delete this;
  });
  OkButton->SetParent(this);
  OkButton->SetLayer(kLayer);
  // Over five pets a bar appears whose range is 0 to Pets.size() - 5: with 8 pets it runs 0 to 3,
  // and at 3 the rows show pets 3 to 7.
  if (Pets.size() > static_cast<size_t>(kRows)) {
    ScrollBar = new ZO_ScrollBar(X() + kScrollX, Y() + kScrollY, kScrollLength, true, 0,
                                 static_cast<int32_t>(Pets.size()) - kRows, true,
                                 [this](ZO_ScrollBar* bar) {
                                   // Moving the bar scrolls the rows by setting First and
                                   // refilling them.
                                   First = bar->Value;
                                   RefreshPets();
                                 });
    ScrollBar->SetParent(this);
    ScrollBar->SetLayer(kLayer);
    // A new bar stands at its end; the list starts at its first pet.
    ScrollBar->SetValue(0);
  }
  RefreshPets();
}

// Gives focus back to the control that had it when the window opened, if that control still
// exists.
ZO_PetWindow::~ZO_PetWindow() {
  if (ZO_Control* focus = saved_focus_.Get()) focus->SetFocus();
  // ScrollBar stays null with five pets or fewer; deleting null does nothing.
  delete ScrollBar;
  delete OkButton;
  for (ZO_PetItem* row : Items) delete row;
  --Toolkit().InteractionWindowCount;
  RequestRedraw();
}

// A negative First counts as 0. Rows past the end of Pets get no pet and are hidden: 7 pets at
// First 2 fill all five rows, while 3 pets leave rows 3 and 4 hidden.
void ZO_PetWindow::RefreshPets() {
  const size_t first = static_cast<size_t>(std::max(First, 0));
  for (size_t i = 0; i < Items.size(); ++i) {
    const size_t index = first + i;
    Items[i]->SetPet(index < Pets.size() ? &Pets[index] : nullptr);
    Items[i]->Visible = index < Pets.size();
  }
  RequestRedraw();
}

// The press area is inclusive on every side. The row comes from the distance below the first row's
// top: a press 100 below the window's top gives (100 - 20) / 38 = 2, plus First; an index at or
// past the end of Pets gives none.
std::optional<size_t> ZO_PetWindow::PetAt(int32_t x, int32_t y) const {
  const int32_t left = static_cast<int32_t>(X()), top = static_cast<int32_t>(Y());
  if (x < left + kRowX || x > left + kPressRight || y < top + kRowTop || y > top + kPressBottom) {
    return std::nullopt;
  }
  const int64_t index = (y - top - kRowTop) / kRowHeight + int64_t{std::max(First, 0)};
  if (index >= static_cast<int64_t>(Pets.size())) return std::nullopt;
  return static_cast<size_t>(index);
}

bool ZO_PetWindow::HandleMouse(const MouseEvent& event) {
  ZO_Window::HandleMouse(event);
  // The base class sees the event first; only a press while the window is active goes on, and the
  // event is never consumed.
  if (event.Kind != kMouseDown || !IsActive()) return false;
  // Any button: the right one opens the question too.
  if (const std::optional<size_t> index = PetAt(event.X, event.Y)) AskAbout(Pets[*index]);
  return false;
}

void ZO_PetWindow::AskAbout(const PetInfo& pet) {
  // A pet that is out is offered for dismissal, any other for summoning.
  const bool dismiss = pet.Active;
  const std::string question = dismiss ? "Are you sure that you want to dismiss\n"
                                       : "Are you sure that you want to summon\n";
  // The prompt may outlive this window, so its answer holds a shared kill-check reference to it,
  // the game by reference and a copy of the name rather than the pet, which lives in this window's
  // Pets.
  const auto window = std::make_shared<ZO_KillCheckRef>(this);
  GameContext& game = Game;
  new ZO_PromptWindow(question + pet.Name + "?", dismiss ? "Dismiss pet" : "Summon pet",
                      [&game, window, dismiss, name = pet.Name](ZO_Dialog*, bool ok) {
                        // Cancel sends nothing and leaves the window open; OK closes it whether or
                        // not a payload was built, and deleting through Get does nothing if the
                        // window is already gone.
                        if (!ok) return;
                        if (auto payload = SummonPetPayload({dismiss, name})) {
                          game.Connection.SendMessage(client_kind::kSummonPet, std::move(payload));
                        }
                        delete window->Get();
                      });
}

// A lost connection closes the window.
void ZO_PetWindow::HandleMessage(ServerMessage&, uint8_t kind) {
  if (kind == kLostConnectionKind) delete this;
}

void OpenPetWindow(GameContext& game, std::vector<PetInfo> pets) {
  if (game.Windows == nullptr || game.Windows->Pets() != nullptr) return;
  game.Windows->SetPets(new ZO_PetWindow(game, std::move(pets)));
}

namespace {

// Reads the service code from the start of the payload; a payload without one shows nothing. The
// box may already be closed, so its kill-check reference is passed on as it stands.
void PetNameAnswered(ServerMessage& message, const std::shared_ptr<ZO_KillCheckRef>& box) {
  message.Payload->Seek(0);
  const std::optional<uint8_t> code = ReadServiceCode(*message.Payload);
  if (code) ShowRenameVerdict(*code, box->Get(), "Your pet's name has been changed.");
}

}  // namespace

void AskPetName(GameContext& game) {
  // Only one rename box at a time: while the registry holds one, a new request is ignored.
  if (game.Windows == nullptr || game.Windows->PetRename() != nullptr) return;
  auto* box = new ZO_InputBox(
      "", "Please enter your pet's new name:",
      [&game](ZO_Button* ok) {
        // The box is reached through the OK button's grandparent, since the box does not exist yet
        // when this callback is made.
        auto* box =
            dynamic_cast<ZO_InputBox*>(ok->Parent != nullptr ? ok->Parent->Parent : nullptr);
        if (box == nullptr) return;
        const std::string name = box->Field->Text;
        // A name shorter than three bytes shows the notice and leaves the box open for another
        // try.
        if (name.size() < kMinPetName) {
          ShowNotice("A pet name must be\nat least 3 characters long.", "Name too short");
          return;
        }
        auto payload = RenamePetPayload(name);
        // Without a payload nothing is sent and the box stays open.
        if (!payload) return;
        game.Connection.SendMessage(client_kind::kRenamePet, std::move(payload));
        // The reply handler and the lost-connection handler share a kill-check reference, since
        // the box may close before either runs; a lost connection deletes the box.
        const auto box_ref = std::make_shared<ZO_KillCheckRef>(box);
        AwaitReply(
            server_kind::kPetRename,
            [box_ref](ServerMessage& message) { PetNameAnswered(message, box_ref); },
            [box_ref] { delete box_ref->Get(); });
      },
      nullptr, kNameCharacters, kMaxPetName);
  // Registered so that a second request is stopped by the check above.
  game.Windows->SetPetRename(box);
}
