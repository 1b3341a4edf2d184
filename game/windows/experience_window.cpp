/*
 * Builds a centred, draggable window with a title, kExperienceFigures caption-and-value rows and
 * an OK button. All of these are recorded in owned_, so the destructor deletes them.
 * ShowExperienceDetails replaces an open window by deleting it and moving the new one to the old
 * window's position.
 */
#include "game/windows/experience_window.h"

#include <string>

#include "game/windows/feature_windows.h"
#include "library/frame_buffer.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/overlays.h"

namespace {

constexpr int32_t kMadeX = 320, kMadeY = 240;
constexpr int32_t kTitleX = 23, kTitleY = 17;
constexpr int32_t kCaptionX = 23, kValueX = 160, kRowsY = 50, kRowHeight = 16;
constexpr uint8_t kCaptionTranslucency = 30, kValueTranslucency = 40;
constexpr int32_t kCloseX = 97, kCloseY = 213;
constexpr uint32_t kWhite = 0xFFFFFF;

constexpr const char* kCaptions[kExperienceFigures] = {
    "Total exp",     "Next level",    "Exp needed", "Today exp",
    "Total av/hour", "Today av/hour", "Best kill",  "Last kill",
};

}  // namespace

ZO_DetailExpWindow::ZO_DetailExpWindow(GameContext& game, const ExperienceDetails& details)
    : ZO_Window(ArchivePicture(2, 62), kMadeX, kMadeY), Game(game) {
  SetLayer(kLayer);
  Draggable = true;
  Bounded = true;
  Center();
  // The helper parents each control to the window, puts it on the window's layer and records it
  // for deletion.
  auto child = [this](ZO_Control* control) {
    control->SetParent(this);
    control->SetLayer(kLayer);
    owned_.push_back(control);
  };
  child(new ZO_TextLabel(X() + kTitleX, Y() + kTitleY, 0, "Exp details", kWhite, 0));
  for (size_t i = 0; i < kExperienceFigures; ++i) {
    // Rows step by 16 pixels from y 50, so the eighth row (i = 7) sits at 162.
    const int32_t y = Y() + kRowsY + kRowHeight * static_cast<int32_t>(i);
    child(new ZO_TextLabel(X() + kCaptionX, y, 0, kCaptions[i], kWhite, kCaptionTranslucency));
    Values[i] = new ZO_TextLabel(X() + kValueX, y, 0, std::to_string(details.Figures[i]), kWhite,
                                 kValueTranslucency);
    child(Values[i]);
  }
  child(MakeStripButton(kStripOkRow, X() + kCloseX, Y() + kCloseY,
                        [this](ZO_Button*) { delete this; }));
  // Registering replaces whatever experience window was registered before.
  if (Game.Windows != nullptr) Game.Windows->SetExperienceDetails(this);
}

ZO_DetailExpWindow::~ZO_DetailExpWindow() {
  for (ZO_Control* control : owned_) delete control;
  RequestRedraw();
}

void ShowExperienceDetails(GameContext& game, const ExperienceDetails& details) {
  ZO_DetailExpWindow* old = game.Windows != nullptr ? game.Windows->ExperienceDetails() : nullptr;
  int32_t x = 0, y = 0;
  if (old != nullptr) {
    x = static_cast<int32_t>(old->X());
    y = static_cast<int32_t>(old->Y());
    delete old;
  }
  auto* window = new ZO_DetailExpWindow(game, details);
  // Only a replacement is moved. A first window stays centred.
  if (old != nullptr) window->MoveTo(x, y);
}
