/*
 * Builds a centred, draggable barber window from an archive sheet, with six text labels, three
 * icons, a close button and a player preview, and makes it the toolkit's modal control. Left
 * presses on the three rows step the style or the colour, or start a purchase. Presses on the
 * preview step the skin. Every change goes through RefreshBarber, which rewrites the value labels,
 * caches the price in ShownPrice and copies the choices into the preview. Update compares the
 * price with ShownPrice on each tick, so a look change from the server refreshes the price line.
 */
#include "game/windows/barber_window.h"

#include <string>

#include "game/windows/feature_windows.h"
#include "library/frame_buffer.h"
#include "protocol/equipment_lists.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "world/inventory.h"
#include "world/pc.h"
#include "world/picture_tables.h"
#include "world/world.h"

// RefreshBarber indexes this array by ColourChoice. HandleMouse keeps that choice below
// kBarberColours with a modulo.
const std::array<const char*, kBarberColours> HairColourNames = {
    "brown", "green", "pink", "red", "blond", "blue", "purple", "luna", "white", "black"};

namespace {

constexpr uint16_t kSheetGroup = 2, kSheetPicture = 57;
constexpr int32_t kMadeX = 157, kMadeY = 154;
constexpr int32_t kLabelX = 77, kLabelTop = 28, kLabelStep = 14, kPairGap = 9;
constexpr int32_t kIconX = 25, kIconTop = 24, kIconStep = 37, kFirstIconCell = 6;
constexpr int32_t kCloseX = 215, kCloseY = 151;
constexpr int32_t kPreviewX = 228, kPreviewY = 85;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint8_t kLabelTranslucency = 20;

// Presses count from dy 30 to 130: rows of 37 between dx 80 and 170, the preview between
// dx 240 and 280.
constexpr int32_t kPressTop = 30, kPressBottom = 130, kRowHeight = 37;
constexpr int32_t kRowsLeft = 80, kRowsRight = 170;
constexpr int32_t kPreviewLeft = 240, kPreviewRight = 280;

// The captions sit at the even indices. RefreshBarber fills the empty odd ones (1, 3 and 5) with
// the current style, colour and price.
constexpr const char* kLabelTexts[6] = {"Change model",   "", "Change color", "",
                                        "Buy hair style", ""};

// Armour and boots stay on the preview; the rest is left off.
constexpr int32_t kPreviewEquipment = 2;

}  // namespace

ZO_BarberWindow::ZO_BarberWindow(GameContext& game)
    : ZO_Window(ArchivePicture(kSheetGroup, kSheetPicture), kMadeX, kMadeY), Game(game) {
  SetLayer(kLayer);
  Draggable = true;
  Bounded = true;
  Center();
  for (size_t i = 0; i < Labels.size(); ++i) {
    // Labels come in pairs, with an extra 9-pixel gap before each pair. For i = 0 to 5 this gives
    // y offsets of 28, 42, 65, 79, 102 and 116.
    const int32_t y =
        kLabelTop + kLabelStep * static_cast<int32_t>(i) + kPairGap * static_cast<int32_t>(i / 2);
    Labels[i] =
        new ZO_TextLabel(X() + kLabelX, Y() + y, 0, kLabelTexts[i], kWhite, kLabelTranslucency);
    Labels[i]->SetParent(this);
    Labels[i]->SetLayer(kLayer);
  }
  for (size_t j = 0; j < Icons.size(); ++j) {
    // Without a picture table, the icons are built around a null cell.
    TSpriteBitmap* cell = game.Pictures != nullptr
                              ? game.Pictures->IconCells(kFirstIconCell + static_cast<int32_t>(j))
                              : nullptr;
    Icons[j] = new ZO_Label(BorrowedPicture(cell), X() + kIconX,
                            Y() + kIconTop + kIconStep * static_cast<int32_t>(j));
    Icons[j]->SetParent(this);
    Icons[j]->SetLayer(kLayer);
  }
  // The close button deletes the window, and the destructor deletes every child it made.
  CloseButton = MakeStripButton(kStripCancelRow, X() + kCloseX, Y() + kCloseY,
                                [this](ZO_Button*) { delete this; });
  CloseButton->SetParent(this);
  CloseButton->SetLayer(kLayer);

  // Without a main character, the preview keeps its default look and wears nothing.
  if (const ZO_PC* main = Game.State.MainChar) {
    const VPlayerInformation& look = main->Look;
    Preview.Gender = look.Gender;
    Preview.Skin = look.Skin;
    Preview.HairColour = look.HairColour;
    Preview.HairStyle = look.HairStyle;
    // All slots are emptied first, so only the first kPreviewEquipment slots carry the player's
    // items.
    Preview.Equipment.fill(kNoItemType);
    for (int32_t i = 0; i < kPreviewEquipment; ++i) Preview.Equipment[i] = look.Equipment[i];
  } else {
    Preview.Equipment.fill(kNoItemType);
  }
  UpdateWornGraphics(Preview);
  // The choices start at the player's present look, so the first price compares the look with
  // itself.
  const HairChoice current = Current();
  StyleChoice = current.Style;
  ColourChoice = current.Colour;
  SkinChoice = current.Skin;
  PreviewLabel = new ZO_PlayerLabel(X() + kPreviewX, Y() + kPreviewY, &Preview);
  PreviewLabel->SetParent(this);
  PreviewLabel->SetLayer(kLayer);
  // The destructor clears this only if the window still holds the modal role, so it leaves a later
  // modal control in place.
  Toolkit().ModalControl = this;
  RefreshBarber();
}

ZO_BarberWindow::~ZO_BarberWindow() {
  if (Toolkit().ModalControl == this) Toolkit().ModalControl = nullptr;
  delete PreviewLabel;
  delete CloseButton;
  for (ZO_Label* icon : Icons) delete icon;
  for (ZO_TextLabel* label : Labels) delete label;
  scope_.Restore();
  RequestRedraw();
}

HairChoice ZO_BarberWindow::Current() const {
  const ZO_PC* main = Game.State.MainChar;
  if (main == nullptr) return {};
  return {main->Look.HairStyle, main->Look.HairColour, main->Look.Skin};
}

uint64_t ZO_BarberWindow::Price() const {
  return BarberPrice(Game.State.Player.Level, Current(), Choice());
}

void ZO_BarberWindow::RefreshBarber() {
  // The style shows one-based, so StyleChoice 0 reads "current: 1".
  Labels[1]->Text = "current: " + std::to_string(StyleChoice + 1);
  Labels[3]->Text = std::string("current: ") + HairColourNames[static_cast<size_t>(ColourChoice)];
  // Update compares the cached price with a fresh one to spot a look change.
  ShownPrice = Price();
  Labels[5]->Text = "current: " + std::to_string(ShownPrice) + " gold";
  Preview.Skin = static_cast<uint8_t>(SkinChoice);
  Preview.HairColour = static_cast<uint8_t>(ColourChoice);
  Preview.HairStyle = static_cast<uint8_t>(StyleChoice);
  RequestRedraw();
}

void ZO_BarberWindow::Buy() {
  const uint64_t price = Price();
  // A zero price ends here with no prompt and no message.
  if (price == 0) return;
  if (Game.State.Inventory.AmountOf(kGoldItem) < price) {
    new ZO_NoticeWindow("You don't have enough gold to buy\nthe requested hair style.",
                        "Not enough gold", nullptr);
    return;
  }
  // The prompt's callback captures the context and a copy of the choice, not this window, so it
  // never reads the window's fields.
  GameContext& game = Game;
  const HairChoice choice = Choice();
  new ZO_PromptWindow("Buy requested hair style for " + std::to_string(price) + " gold?",
                      "Change hair style", [&game, choice](ZO_Dialog*, bool ok) {
                        if (!ok) return;
                        // If no payload is built, nothing is sent.
                        if (auto payload = HairStyleRequestPayload(choice)) {
                          game.Connection.SendMessage(client_kind::kBuyHairStyle,
                                                      std::move(payload));
                        }
                      });
}

bool ZO_BarberWindow::HandleMouse(const MouseEvent& event) {
  ZO_Window::HandleMouse(event);
  // The base handler sees every event first. Only a left-button press while the window is active
  // goes further, and the method always reports the event as unhandled.
  if (event.Kind != kMouseDown || event.Button != 1 || !IsActive()) return false;
  const int32_t dx = event.X - static_cast<int32_t>(X());
  const int32_t dy = event.Y - static_cast<int32_t>(Y());
  if (dy < kPressTop || dy > kPressBottom) return false;
  if (dx >= kRowsLeft && dx <= kRowsRight) {
    // The row is (dy - 30) / 37. For example, dy 30 to 66 gives 0 (style), 67 to 103 gives 1
    // (colour), and 104 to 130 gives 2 (buy).
    switch ((dy - kPressTop) / kRowHeight) {
      case 0:
        StyleChoice = (StyleChoice + 1) % kBarberStyles;
        break;
      case 1:
        ColourChoice = (ColourChoice + 1) % kBarberColours;
        break;
      case 2:
        Buy();
        break;
      default:
        break;
    }
    // Even a purchase press refreshes, so the price line is recomputed.
    RefreshBarber();
  }
  // This band (240 to 280) does not overlap the row band (80 to 170), so one press changes at most
  // one choice.
  if (dx >= kPreviewLeft && dx <= kPreviewRight) {
    SkinChoice = (SkinChoice + 1) % kBarberSkins;
    RefreshBarber();
  }
  return false;
}

void ZO_BarberWindow::HandleMessage(ServerMessage&, uint8_t kind) {
  // A lost connection closes the window. Every other message is ignored.
  if (kind == kLostConnectionKind) delete this;
}

void ZO_BarberWindow::Update() {
  ZO_Window::Update();
  // A new look changes the price; the choices stay.
  if (Price() != ShownPrice) RefreshBarber();
}

void OpenBarber(GameContext& game) {
  // Nothing opens without a window registry or while a barber window is already registered.
  if (game.Windows == nullptr || game.Windows->Barber() != nullptr) return;
  game.Windows->SetBarber(new ZO_BarberWindow(game));
}
