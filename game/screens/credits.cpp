// The credits: who made this game, in white text beside the backdrop.

#include <vector>

#include "game/screens/screens.h"
#include "ui/labels.h"

namespace {

constexpr int32_t kLeft = 350;
constexpr int32_t kSecondColumn = 420;
constexpr int32_t kNameSpacing = 18;
constexpr uint32_t kNameColour = 0xC0C0C0;

// One heading with its names. Y is the heading's top; names start 22 pixels lower and are 18
// pixels apart.
struct Section {
  const char* Heading;
  int32_t Y;
  std::vector<const char*> Names;
};

}  // namespace

void StartScreens::BuildCredits() {
  Credits = new ZO_BlankLabel();
  Credits->Visible = false;
  auto add = [this](ZO_TextLabel* label) { label->SetParent(Credits); };
  // The title sits above every section, at y 50.
  add(new ZO_TextLabel(kLeft, 50, 5, "Morvane", 0xFFFFFF, 0));
  const Section sections[] = {
      {"Programmers", 110, {"The Morvane client team", "The Morvane server team"}},
      {"Artwork",
       170,
       {"The art kit", "Liberation and DejaVu typefaces", "Community artists",
        "Playtesters' sketches", "Map makers"}},
      {"Music", 285, {"The title tune", "General MIDI sound font makers", "Composers to come"}},
      // The short names go left: the second column starts only 70 pixels further right.
      {"Original Staff", 365, {"Guides", "Founders", "Testers", "Moderators"}},
  };
  for (const Section& section : sections) {
    add(new ZO_TextLabel(kLeft, section.Y, 4, section.Heading, 0xFFFFFF, 0));
    // The two-column section is picked by its Y, so moving it off 365 turns its columns off. Names
    // alternate columns: items 0 and 1 share row 0 and items 2 and 3 share row 1, so the fourth
    // name lands in the right column at y 365 + 22 + 18 = 405.
    const bool two_columns = section.Y == 365;
    for (size_t i = 0; i < section.Names.size(); ++i) {
      const int32_t row = static_cast<int32_t>(two_columns ? i / 2 : i);
      const int32_t x = two_columns && i % 2 == 1 ? kSecondColumn : kLeft;
      add(new ZO_TextLabel(x, section.Y + 22 + kNameSpacing * row, 3, section.Names[i], kNameColour,
                           100));
    }
  }
}
