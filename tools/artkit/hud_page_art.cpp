#include "tools/artkit/hud_page_art.h"

#include <memory>
#include <string>

#include "tools/artkit/interface_style.h"

namespace {

// Every page is shown at (102, 330): it spans the screen between the two button columns down
// to the bottom edge. The client writes black text on the list pages (chat, party, online
// list, news) and light text on the statistics page.
constexpr int32_t kPageWidth = 488, kPageHeight = 150;

TArtCanvas Page(uint32_t seed) {
  TArtCanvas c(kPageWidth, kPageHeight, kUiPanel);
  WindowFace(c, 0, 0, kPageWidth, kPageHeight, 0, seed);
  // The information bar writes black text at the screen's (100, 455), over every page.
  ParchmentInset(c, 1, 122, 466, 146, seed + 11);
  return c;
}

// The groove a vertical scroll bar without track lies in: (467, top), `length` long.
void ScrollGroove(TArtCanvas& c, int32_t top, int32_t length) {
  Inset(c, 465, top, 485, top + length + 2);
}

// Gold column captions of a list page's heading row.
void Heading(TArtCanvas& c, TFontFace& face, int32_t x, const char* text) {
  face.SetPixelSize(10);
  TextLeft(c, face, x, 13, text, kUiGold);
}

// The list pages: heading row above seven rows of black text at (10, 22 + 13 k), a count box
// at the top right and the scroll groove at (467, 18).
TArtCanvas ListPage(TFontFace& face, uint32_t seed, const char* count_caption, int32_t count_x) {
  TArtCanvas c = Page(seed);
  ParchmentInset(c, 4, 18, 463, 117, seed + 7);
  ScrollGroove(c, 18, 84);
  if (count_caption != nullptr) {
    Inset(c, count_x - 2, 1, 486, 16);
    face.SetPixelSize(10);
    TextRight(c, face, count_x - 6, 13, count_caption, kUiGold);
  }
  return c;
}

TArtCanvas ChatPage() {
  TArtCanvas c = Page(229);
  // Seven lines at (22, 2 + 14 i) with their icons 16 pixels further left.
  ParchmentInset(c, 3, 3, 464, 101, 230);
  ScrollGroove(c, 0, 84);
  // The tab row: tabs at y 103, the scroll-lock button at (467, 102).
  Inset(c, 3, 101, 486, 120, Shade(kUiPanel, 70));
  return c;
}

TArtCanvas StatsPage(TFontFace& face) {
  TArtCanvas c = Page(235);
  // Label i of the page's eighteen stands at the screen position of the statistics table;
  // each caption ends a few pixels before its value.
  static const char* const kBase[6] = {"Str", "Int", "Wis", "Con", "Agi", "Cha"};
  static const char* const kPerson[4] = {"Name", "Guild", "Points", "Kills"};
  static const char* const kWealth[4] = {"Gold", "Level", "Exp", "Next"};
  static const char* const kBody[4] = {"HP", "TP", "Align", "Weight"};
  face.SetPixelSize(10);
  // A sunken box for each value, as wide as its texts get.
  auto column = [&](const char* const* captions, int32_t count, int32_t value_x, int32_t top,
                    const int32_t* rights) {
    for (int32_t i = 0; i < count; ++i) {
      const int32_t y = top + 18 * i;
      Inset(c, value_x - 3, y - 2, rights[i], y + 13, Shade(kUiInset, 120));
      TextRight(c, face, value_x - 6, y + 9, captions[i], kUiGold);
    }
  };
  static const int32_t kBaseRight[6] = {100, 100, 100, 100, 100, 100};
  static const int32_t kPersonRight[4] = {350, 350, 212, 212};
  static const int32_t kWealthRight[4] = {350, 350, 350, 350};
  static const int32_t kBodyRight[4] = {484, 484, 484, 484};
  column(kBase, 6, 156 - 102, 337 - 330, kBaseRight);
  column(kPerson, 4, 277 - 102, 337 - 330, kPersonRight);
  column(kWealth, 4, 359 - 102, 373 - 330, kWealthRight);
  column(kBody, 4, 505 - 102, 337 - 330, kBodyRight);
  // The raise buttons (19 x 15) blink at (106, 7 + 18 i) while points are unspent.
  for (int32_t i = 0; i < 6; ++i) Inset(c, 105, 6 + 18 * i, 126, 23 + 18 * i);
  return c;
}

TArtCanvas OnlinePage(TFontFace& face) {
  TArtCanvas c = ListPage(face, 237, "Online", 458);
  Inset(c, 3, 2, 17, 17);  // the view button at (4, 3)
  Heading(c, face, 22, "Name");
  Heading(c, face, 135, "Info");
  Heading(c, face, 270, "Guild");
  Heading(c, face, 363, "Standing");
  return c;
}

TArtCanvas PartyPage(TFontFace& face) {
  TArtCanvas c = ListPage(face, 243, "Members", 468);
  Heading(c, face, 23, "Name");
  Heading(c, face, 142, "Level");
  Heading(c, face, 205, "Health");
  return c;
}

TArtCanvas NewsPage(TFontFace& face) {
  TArtCanvas c = ListPage(face, 249, nullptr, 0);
  Heading(c, face, 10, "News");
  return c;
}

TArtCanvas InventoryPage(TFontFace& face) {
  TArtCanvas c = Page(245);
  // The 14 x 4 grid of 26-pixel cells from (13, 9).
  Inset(c, 12, 8, 13 + 14 * 26 + 1, 9 + 4 * 26 + 1);
  for (int32_t r = 0; r < 4; ++r) {
    for (int32_t col = 0; col < 14; ++col) {
      const int32_t x = 13 + 26 * col, y = 9 + 26 * r;
      c.Frame(x, y, x + 26, y + 26, Shade(kUiInset, 170));
      c.FillRect(x + 1, y + 1, x + 25, y + 25, Shade(kUiInset, (col + r) % 2 == 0 ? 110 : 125));
    }
  }
  // Right of the grid: the paperdoll button at (385, 9), the weight centred on x 428 at y 39,
  // the drop and junk targets at (389, 68) and (431, 68).
  face.SetPixelSize(10);
  TextCentred(c, face, 428, 36, "Weight", kUiGold);
  Inset(c, 390, 37, 467, 52, kUiPanelLight);
  Inset(c, 386, 65, 472, 108, Shade(kUiInset, 120));
  face.SetPixelSize(9);
  TextCentred(c, face, 429, 118, "drop here", kUiCaption);
  return c;
}

TArtCanvas SpellsPage(TFontFace& face) {
  TArtCanvas c = Page(263);
  // Sixteen 34 x 32 slots at (105 + 45 c, 11 + 52 r); the key captions sit on their corners.
  for (int32_t r = 0; r < 2; ++r) {
    for (int32_t col = 0; col < 8; ++col) {
      const int32_t x = 105 + 45 * col, y = 11 + 52 * r;
      Inset(c, x - 1, y - 1, x + 35, y + 33);
    }
  }
  face.SetPixelSize(12);
  TextLeft(c, face, 12, 24, "Spells", kUiGold);
  face.SetPixelSize(9);
  TextLeft(c, face, 12, 42, "F1 to F8 cast", kUiCaption);
  TextLeft(c, face, 12, 54, "the top row.", kUiCaption);
  TextLeft(c, face, 12, 72, "Drag an icon", kUiCaption);
  TextLeft(c, face, 12, 84, "to move it.", kUiCaption);
  return c;
}

// Eleven page buttons of 36 x 19, normal at x 0 and highlighted at x 36, row j at 19 j.
TArtCanvas PageButtons(TFontFace& face) {
  static const char* const kCaptions[11] = {"Items",  "Quests", "Spells", "", "Chat", "Stats",
                                            "Online", "Party",  "Pets",   "", "Forum"};
  TArtCanvas c(72, 209, kKeyGreen);
  for (int32_t j = 0; j < 11; ++j) {
    for (int32_t hover = 0; hover < 2; ++hover) {
      const std::string caption = kCaptions[j];
      // Buttons 3 and 9 do nothing: they look disabled in both looks.
      const ButtonLook look = caption.empty() ? ButtonLook::kDisabled
                              : hover == 1    ? ButtonLook::kHover
                                              : ButtonLook::kNormal;
      face.SetPixelSize(9);
      const int32_t size = face.TextWidth(caption) > 32 ? 8 : 9;
      Button(c, face, 36 * hover, 19 * j, 36 * hover + 36, 19 * j + 19, caption, look, size);
    }
  }
  return c;
}

// Eight 83 x 21 plates naming the chat channel of the typed prefix, one below the other.
TArtCanvas PrefixIcons(TFontFace& face) {
  static const char* const kNames[8] = {"Chat",  "Local",   "Whisper", "Global",
                                        "Party", "Command", "Guild",   "Raw"};
  static const Rgb kChips[8] = {{120, 120, 120}, {70, 150, 70},  {150, 80, 170}, {90, 110, 200},
                                {40, 160, 140},  {200, 160, 40}, {200, 60, 50},  {230, 120, 40}};
  TArtCanvas c(83, 168, kKeyGreen);
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t top = 21 * i;
    Button(c, face, 0, top, 83, top + 21, "", i == 0 ? ButtonLook::kDisabled : ButtonLook::kNormal);
    c.FillEllipse(11, top + 10, 5, 5, kUiRimDark);
    c.FillEllipse(11, top + 10, 4, 4, kChips[i]);
    face.SetPixelSize(11);
    TextCentred(c, face, 49, top + 15, kNames[i], i == 0 ? Rgb{170, 160, 150} : kUiCaption);
  }
  return c;
}

// The player menu: entry k from t = 15 k + (8 when k > 0) to u = 15 k + 23 (the last to
// 15 k + 32), normal in the left 96 columns and highlighted in the right ones.
TArtCanvas PlayerMenu(TFontFace& face) {
  static const char* const kEntries[8] = {"Character info",  "Close", "Ask to join party",
                                          "Invite to party", "Trade", "Whisper",
                                          "Add friend",      "Ignore"};
  TArtCanvas c(192, 137, kKeyGreen);
  for (int32_t hover = 0; hover < 2; ++hover) {
    const int32_t left = 96 * hover;
    WindowFace(c, left, 0, left + 96, 137, 0, 42 + static_cast<uint32_t>(hover));
    for (int32_t k = 0; k < 8; ++k) {
      const int32_t top = 15 * k + 8;
      if (hover == 1) c.FillRect(left + 3, top, left + 93, top + 15, {130, 96, 52});
      if (k > 0) c.FillRect(left + 6, top, left + 90, top + 1, Shade(kUiRim, 45));
      face.SetPixelSize(9);
      TextLeft(c, face, left + 8, top + 11, kEntries[k],
               hover == 1 ? Rgb{255, 240, 170} : kUiCaption);
    }
  }
  return c;
}

// Reputation buttons below the menu: raise, neutral, lower; normal row 0, highlighted row 1.
TArtCanvas ReputationButtons() {
  TArtCanvas c(27, 18, kKeyGreen);
  static const Rgb kMarks[3] = {{90, 220, 90}, {230, 220, 190}, {230, 80, 70}};
  for (int32_t row = 0; row < 2; ++row) {
    for (int32_t m = 0; m < 3; ++m) {
      const int32_t x = 9 * m, y = 9 * row;
      c.FillRect(x, y, x + 9, y + 9, row == 1 ? Rgb{130, 96, 52} : Rgb{70, 54, 42});
      c.Frame(x, y, x + 9, y + 9, row == 1 ? Rgb{240, 210, 120} : kUiRimDark);
      const Rgb ink = row == 1 ? Shade(kMarks[m], 120) : kMarks[m];
      c.FillRect(x + 2, y + 4, x + 7, y + 5, ink);
      if (m == 0) c.FillRect(x + 4, y + 2, x + 5, y + 7, ink);
      if (m == 1) c.FillRect(x + 2, y + 2, x + 7, y + 3, ink);
    }
  }
  return c;
}

// The party row's remove button: normal, disabled, hover, 56 x 10 each.
TArtCanvas RemoveButton(TFontFace& face) {
  TArtCanvas c(56, 30, kKeyGreen);
  Button(c, face, 0, 0, 56, 10, "Remove", ButtonLook::kNormal, 7);
  Button(c, face, 0, 10, 56, 20, "Remove", ButtonLook::kDisabled, 7);
  Button(c, face, 0, 20, 56, 30, "Remove", ButtonLook::kHover, 7);
  return c;
}

// The mail button: an envelope, normal above highlighted.
TArtCanvas MailButton() {
  TArtCanvas c(17, 32, kKeyGreen);
  for (int32_t hover = 0; hover < 2; ++hover) {
    const int32_t top = 16 * hover;
    c.FillRect(0, top, 17, top + 16, hover ? Rgb{130, 96, 52} : Rgb{70, 54, 42});
    c.Frame(0, top, 17, top + 16, hover ? Rgb{240, 210, 120} : kUiRimDark);
    const Rgb paper = hover ? Rgb{255, 246, 220} : Rgb{226, 214, 186};
    c.FillRect(3, top + 4, 14, top + 12, paper);
    c.Frame(3, top + 4, 14, top + 12, kUiInk);
    c.Line(3, top + 4, 8, top + 8, kUiInk);
    c.Line(13, top + 4, 8, top + 8, kUiInk);
  }
  return c;
}

}  // namespace

bool MakeHudPageArt(const FontSources& sources, ArtItems& base) {
  std::unique_ptr<TFontFace> sans = TFontFace::Open(sources.Sans);
  if (sans == nullptr) return false;
  TFontFace& face = *sans;
  base.push_back(InterfaceItem(PageButtons(face), 26, false, "page buttons, 11 rows"));
  base.push_back(InterfaceItem(ChatPage(), 29, true, "chat page"));
  base.push_back(InterfaceItem(PrefixIcons(face), 32, false, "chat prefix icons, 8 rows"));
  base.push_back(InterfaceItem(StatsPage(face), 35, true, "statistics page"));
  base.push_back(InterfaceItem(OnlinePage(face), 37, true, "online list page"));
  base.push_back(InterfaceItem(PlayerMenu(face), 42, false, "player menu, 8 entries"));
  base.push_back(InterfaceItem(PartyPage(face), 43, true, "party page"));
  base.push_back(InterfaceItem(RemoveButton(face), 44, false, "party remove button"));
  base.push_back(InterfaceItem(InventoryPage(face), 45, true, "inventory page"));
  base.push_back(InterfaceItem(NewsPage(face), 49, true, "news page"));
  base.push_back(InterfaceItem(SpellsPage(face), 63, true, "spells page"));
  base.push_back(InterfaceItem(MailButton(), 69, false, "mail button"));
  base.push_back(InterfaceItem(ReputationButtons(), 88, false, "reputation buttons"));
  return true;
}
