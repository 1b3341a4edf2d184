// The interface pictures of group 2 as their users take them: each sheet's size, every
// rectangle cut from it or placed on it inside it, and under each rectangle what the user
// draws there (a window drawn opaque has no key colour, white text needs a dark ground and
// black text a light one, a button look has ink, a hover look differs from its normal look).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "library/archive.h"
#include "library/frame_buffer.h"

namespace {

// Picks which pixel check the main test runs over a rectangle. The thresholds sit in that test's
// switch.
enum class Look {
  kOpaque,     // a window or page face: no pixel of the key colour
  kInk,        // a button, icon or plate: something besides the key colour
  kBlackText,  // the client writes black text here: a light ground
  kWhiteText,  // the client writes white or light text here: a dark ground
  kPlace,      // a child control or picture lies here: only inside the sheet
};

// Half-open: columns Left to Right − 1 and rows Top to Bottom − 1. The main test requires 0 ≤ Left
// < Right ≤ width, and the same for rows.
struct Rect {
  int32_t Left, Top, Right, Bottom;
  Look What;
  std::string Note;
};

// A Width of 0 leaves the sheet's size unchecked, though each rectangle must still fit the real
// picture. Differ holds index pairs into Rects.
struct Sheet {
  uint16_t Id;
  int32_t Width, Height;
  std::vector<Rect> Rects;
  std::vector<std::pair<size_t, size_t>> Differ;  // indices of looks that must differ
};

// A normal look and its hover look, which must differ.
void Pair(Sheet& s, Rect normal, Rect hover) {
  s.Rects.push_back(std::move(normal));
  s.Rects.push_back(std::move(hover));
  s.Differ.emplace_back(s.Rects.size() - 2, s.Rects.size() - 1);
}

// Child rectangles given relative to a window that starts `dy` rows down the sheet.
Rect At(int32_t dy, int32_t left, int32_t top, int32_t right, int32_t bottom, Look what,
        std::string note) {
  return {left, top + dy, right, bottom + dy, what, std::move(note)};
}

constexpr int32_t kButtonW = 91, kButtonH = 29;  // dialog buttons of the strip 1/16
constexpr int32_t kScrollW = 16;                 // vertical scroll bars
constexpr int32_t kTextH = 13;                   // font 0
constexpr int32_t kSlotW = 64, kSlotH = 32;      // slot background (ground graphic 1)

// A dialog button is placed only, so just its bounds are checked. Button(276, 253, 290, …) is
// (276, 543)-(367, 572).
Rect Button(int32_t x, int32_t y, int32_t dy, const char* note) {
  return At(dy, x, y, x + kButtonW, y + kButtonH, Look::kPlace, note);
}
Rect Scroll(int32_t x, int32_t y, int32_t length, int32_t dy) {
  return At(dy, x, y, x + kScrollW, y + length, Look::kPlace, "scroll bar");
}
Rect WhiteText(int32_t x, int32_t y, int32_t width, int32_t dy, std::string note) {
  return At(dy, x, y, x + width, y + kTextH, Look::kWhiteText, std::move(note));
}

// The HUD pages, all shown at (102, 330).
std::vector<Sheet> HudSheets() {
  std::vector<Sheet> out;
  // Subtracting the page's screen position turns screen coordinates into sheet coordinates: 433 −
  // 330 = 103.
  constexpr int32_t px = 102, py = 330;

  // Eleven rows of 19 make the 209 height. A normal column and a lit column of 36 make the 72
  // width.
  Sheet buttons{26, 72, 209, {}, {}};
  for (int32_t j = 0; j < 11; ++j) {
    const Rect normal{0, 19 * j, 36, 19 * j + 19, Look::kInk, "page button " + std::to_string(j)};
    const Rect hover{36, 19 * j, 72, 19 * j + 19, Look::kInk, "highlighted " + std::to_string(j)};
    // Buttons 3 and 9 have no action; the others light up.
    if (j == 3 || j == 9) {
      // These two looks are pushed without a Differ entry, so they may be identical.
      buttons.Rects.push_back(normal);
      buttons.Rects.push_back(hover);
    } else {
      Pair(buttons, normal, hover);
    }
  }
  out.push_back(buttons);

  Sheet chat{29, 488, 150, {{0, 0, 488, 150, Look::kOpaque, "page"}}, {}};
  // The lines lie 14 apart from row 2. The seventh spans rows 86 to 98.
  for (int32_t i = 0; i < 7; ++i)
    chat.Rects.push_back({22, 2 + 14 * i, 460, 2 + 14 * i + kTextH, Look::kBlackText, "line"});
  chat.Rects.push_back(Scroll(467, 0, 84, 0));
  for (int32_t k = 0; k < 3; ++k)
    chat.Rects.push_back({125 + 88 * k - px, 433 - py, 211 + 88 * k - px, 448 - py, Look::kPlace,
                          "narrow private tab"});
  for (int32_t x : {391, 435, 479, 523})
    chat.Rects.push_back({x - px, 433 - py, x + 43 - px, 448 - py, Look::kPlace, "channel tab"});
  chat.Rects.push_back({569 - px, 432 - py, 587 - px, 448 - py, Look::kPlace, "scroll lock"});
  out.push_back(chat);

  Sheet prefix{32, 83, 168, {}, {}};
  // Eight icons of 21 rows fill the 168 height.
  for (int32_t i = 0; i < 8; ++i)
    prefix.Rects.push_back({0, 21 * i, 83, 21 * i + 21, Look::kInk, "prefix icon"});
  out.push_back(prefix);

  Sheet stats{35, 488, 150, {{0, 0, 488, 150, Look::kOpaque, "page"}}, {}};
  const int32_t kX[4] = {156, 277, 359, 505};
  const std::vector<std::vector<int32_t>> kY = {{337, 355, 373, 391, 409, 427},
                                                {337, 355, 373, 391},
                                                {373, 391, 409, 427},
                                                {337, 355, 373, 391}};
  for (int32_t col = 0; col < 4; ++col)
    for (int32_t y : kY[col])
      stats.Rects.push_back(WhiteText(kX[col] - px, y - py, 20, 0, "value"));
  for (int32_t i = 0; i < 6; ++i)
    stats.Rects.push_back(
        {208 - px, 337 + 18 * i - py, 227 - px, 352 + 18 * i - py, Look::kPlace, "raise button"});
  out.push_back(stats);

  // Online list, party and news share the row layout: seven rows of black text.
  auto list_page = [&](uint16_t id) {
    Sheet s{id, 488, 150, {{0, 0, 488, 150, Look::kOpaque, "page"}}, {}};
    // The rows lie 13 apart from row 22. The seventh spans rows 100 to 112, above the page's 150.
    for (int32_t k = 0; k < 7; ++k)
      s.Rects.push_back({22, 22 + 13 * k, 440, 22 + 13 * k + kTextH, Look::kBlackText, "row"});
    s.Rects.push_back(Scroll(467, 18, 84, 0));
    return s;
  };
  Sheet online = list_page(37);
  // From column 458 with width 26 the count ends at 484, inside the 488-wide page.
  online.Rects.push_back(WhiteText(458, 2, 26, 0, "online count"));
  online.Rects.push_back({4, 3, 16, 16, Look::kPlace, "view button"});
  out.push_back(online);
  Sheet party = list_page(43);
  party.Rects.push_back(WhiteText(468, 2, 16, 0, "member count"));
  for (int32_t k = 0; k < 7; ++k)
    party.Rects.push_back({340, 24 + 13 * k, 396, 34 + 13 * k, Look::kPlace, "remove button"});
  out.push_back(party);
  Sheet news = list_page(49);
  out.push_back(news);

  Sheet menu{42, 192, 137, {}, {}};
  for (int32_t k = 0; k < 8; ++k) {
    // The entries tile the sheet without gaps. Entry 0 is rows 0 to 22. Entry k is rows 15k + 8 to
    // 15k + 22. Entry 7 ends at 137, the sheet's height.
    const int32_t t = 15 * k + (k > 0 ? 8 : 0), u = 15 * k + (k == 7 ? 32 : 23);
    Pair(menu, {0, t, 96, u, Look::kInk, "menu entry"}, {96, t, 192, u, Look::kInk, "entry lit"});
  }
  out.push_back(menu);

  Sheet remove{44, 56, 30, {}, {}};
  Pair(remove, {0, 0, 56, 10, Look::kInk, "remove normal"}, {0, 20, 56, 30, Look::kInk, "hover"});
  // The disabled look sits between the other two, at index 2. The next two lines require it to
  // differ from both.
  remove.Rects.push_back({0, 10, 56, 20, Look::kInk, "remove disabled"});
  remove.Differ.emplace_back(0, 2);
  remove.Differ.emplace_back(1, 2);
  out.push_back(remove);

  Sheet inventory{45, 488, 150, {{0, 0, 488, 150, Look::kOpaque, "page"}}, {}};
  // Fourteen by four cells of 26 pixels: (13, 9)-(377, 113).
  inventory.Rects.push_back({13, 9, 13 + 14 * 26, 9 + 4 * 26, Look::kPlace, "item grid"});
  inventory.Rects.push_back({487 - px, 339 - py, 575 - px, 357 - py, Look::kPlace, "paperdoll"});
  inventory.Rects.push_back({491 - px, 398 - py, 529 - px, 435 - py, Look::kPlace, "drop"});
  inventory.Rects.push_back({533 - px, 398 - py, 571 - px, 435 - py, Look::kPlace, "junk"});
  out.push_back(inventory);

  Sheet spells{63, 488, 150, {{0, 0, 488, 150, Look::kOpaque, "page"}}, {}};
  for (int32_t s = 0; s < 16; ++s) {
    // Two rows of eight slots. Slot 15 starts at (420, 63) and ends at (454, 95).
    const int32_t x = 105 + 45 * (s % 8), y = 11 + 52 * (s / 8);
    spells.Rects.push_back({x, y, x + 34, y + 32, Look::kPlace, "spell slot"});
  }
  for (int32_t k = 0; k < 8; ++k) {
    spells.Rects.push_back(
        {202 + 45 * k - px, 338 - py, 217 + 45 * k - px, 348 - py, Look::kPlace, "key caption"});
    spells.Rects.push_back(
        {202 + 45 * k - px, 390 - py, 217 + 45 * k - px, 400 - py, Look::kPlace, "key caption"});
  }
  out.push_back(spells);

  Sheet mail{69, 17, 32, {}, {}};
  // Normal and lit looks stack vertically, 16 rows each.
  Pair(mail, {0, 0, 17, 16, Look::kInk, "mail"}, {0, 16, 17, 32, Look::kInk, "mail lit"});
  out.push_back(mail);

  Sheet reputation{88, 27, 18, {}, {}};
  for (int32_t m = 0; m < 3; ++m)
    Pair(reputation, {9 * m, 0, 9 * m + 9, 9, Look::kInk, "reputation"},
         {9 * m, 9, 9 * m + 9, 18, Look::kInk, "reputation lit"});
  out.push_back(reputation);
  return out;
}

std::vector<Sheet> FeatureSheets() {
  std::vector<Sheet> out;

  // Paperdoll: gender 1 above, gender 0 below, 380 x 290 each.
  Sheet doll{50, 380, 580, {}, {}};
  // Fifteen slots given as left, top, right, bottom inside one 290-row window. They repeat for
  // both genders through At.
  static const int32_t kSlots[15][4] = {
      {155, 191, 174, 210}, {188, 191, 207, 210}, {155, 222, 174, 241}, {188, 222, 207, 241},
      {155, 253, 174, 272}, {188, 253, 207, 272}, {88, 218, 142, 272},  {92, 19, 142, 73},
      {25, 81, 77, 179},    {153, 81, 207, 179},  {58, 253, 77, 272},   {157, 54, 207, 73},
      {90, 191, 142, 210},  {90, 81, 142, 179},   {21, 187, 77, 241}};
  for (int32_t dy : {0, 290}) {
    doll.Rects.push_back({0, dy, 380, dy + 290, Look::kOpaque, "paperdoll window"});
    for (const auto& s : kSlots)
      doll.Rects.push_back(At(dy, s[0], s[1], s[2], s[3], Look::kPlace, "slot"));
    for (int32_t i = 0; i < 8; ++i)
      doll.Rects.push_back(WhiteText(230, 22 + 30 * i, 130, dy, "line"));
    // The close button ends at row 282 of each 290-row window.
    doll.Rects.push_back(Button(276, 253, dy, "close"));
  }
  out.push_back(doll);

  // The size stays unchecked, but every rectangle below must still fit the real picture.
  Sheet trade{51, 0, 0, {}, {}};
  trade.Rects.push_back(Button(356, 252, 0, "agree"));
  trade.Rects.push_back(Button(449, 252, 0, "cancel"));
  for (int32_t x : {18, 196, 286, 462})
    trade.Rects.push_back(WhiteText(x, 16, 50, 0, "name, state"));
  for (int32_t x : {252, 518}) trade.Rects.push_back(Scroll(x, 42, 186, 0));
  for (int32_t x : {20, 286}) {
    for (int32_t i = 0; i < 5; ++i) {
      trade.Rects.push_back(
          At(0, x, 50 + 38 * i, x + kSlotW, 50 + 38 * i + kSlotH, Look::kPlace, "slot"));
      // The name and amount start right after the 64-wide slot, 14 rows apart, and repeat every 38
      // rows.
      trade.Rects.push_back(WhiteText(x + 64, 52 + 38 * i, 150, 0, "item name"));
      trade.Rects.push_back(WhiteText(x + 64, 66 + 38 * i, 150, 0, "amount"));
    }
  }
  trade.Rects.push_back({286, 50, 500, 240, Look::kPlace, "own offer area"});
  out.push_back(trade);

  // Pets and chests.
  Sheet small{52, 0, 0, {}, {}};
  for (int32_t i = 0; i < 5; ++i) {
    small.Rects.push_back(
        At(0, 20, 20 + 38 * i, 20 + kSlotW, 20 + 38 * i + kSlotH, Look::kPlace, "slot"));
    small.Rects.push_back(WhiteText(84, 22 + 38 * i, 150, 0, "name"));
    small.Rects.push_back(WhiteText(84, 36 + 38 * i, 140, 0, "level, percent, amount"));
  }
  small.Rects.push_back(Scroll(236, 16, 187, 0));
  small.Rects.push_back(Button(92, 227, 0, "OK or Cancel"));
  small.Rects.push_back({20, 20, 245, 210, Look::kPlace, "click area"});
  out.push_back(small);

  Sheet barber{57, 0, 0, {}, {}};
  for (int32_t i = 0; i < 6; ++i)
    barber.Rects.push_back(WhiteText(77, 28 + 14 * i + 9 * (i / 2), 95, 0, "barber line"));
  for (int32_t j = 0; j < 3; ++j)
    barber.Rects.push_back(At(0, 25, 24 + 37 * j, 57, 56 + 37 * j, Look::kPlace, "icon"));
  barber.Rects.push_back(Button(215, 151, 0, "close"));
  barber.Rects.push_back({240, 30, 281, 131, Look::kPlace, "preview click area"});
  barber.Rects.push_back({80, 30, 171, 131, Look::kPlace, "row click area"});
  out.push_back(barber);

  Sheet lists{60, 484, 580, {}, {}};
  lists.Rects.push_back({0, 0, 484, 290, Look::kOpaque, "list window"});
  lists.Rects.push_back(WhiteText(20, 16, 200, 0, "title"));
  for (int32_t i = 0; i < 13; ++i) {
    lists.Rects.push_back(WhiteText(35, 46 + 15 * i, 390, 0, "mail row"));
    // Mail rows and quest rows cover the same rows with different widths, so both spans must be
    // dark.
    lists.Rects.push_back(WhiteText(22, 46 + 15 * i, 420, 0, "quest row"));
    lists.Rects.push_back(At(0, 417, 46 + 15 * i, 444, 59 + 15 * i, Look::kPlace, "row buttons"));
  }
  lists.Rects.push_back({20, 46, 441, 239, Look::kPlace, "row click area"});
  lists.Rects.push_back(Scroll(449, 42, 186, 0));
  lists.Rects.push_back({0, 290, 484, 580, Look::kOpaque, "post window"});
  lists.Rects.push_back(WhiteText(143, 13, 200, 290, "recipient"));
  lists.Rects.push_back(WhiteText(143, 43, 300, 290, "subject"));
  // The whole text area of the post window, (15, 364)-(425, 529), must be dark.
  lists.Rects.push_back(At(290, 15, 74, 425, 239, Look::kWhiteText, "text"));
  lists.Rects.push_back(Scroll(449, 72, 156, 290));
  for (int32_t dy : {0, 290}) {
    // The buttons repeat at the same spot in the list window and the post window.
    lists.Rects.push_back(Button(285, 251, dy, "new or send"));
    lists.Rects.push_back(Button(380, 251, dy, "close"));
  }
  out.push_back(lists);

  Sheet exp{62, 0, 0, {}, {}};
  exp.Rects.push_back(WhiteText(23, 17, 100, 0, "title"));
  for (int32_t i = 0; i < 8; ++i) {
    exp.Rects.push_back(WhiteText(23, 50 + 16 * i, 110, 0, "caption"));
    exp.Rects.push_back(WhiteText(160, 50 + 16 * i, 100, 0, "value"));
  }
  exp.Rects.push_back(Button(97, 213, 0, "close"));
  out.push_back(exp);

  Sheet rows{68, 26, 26, {}, {}};
  // A 2 × 2 grid of 13-pixel icons, with the normal look on the left and the lit one on the right.
  Pair(rows, {0, 0, 13, 13, Look::kInk, "reply"}, {13, 0, 26, 13, Look::kInk, "reply lit"});
  Pair(rows, {0, 13, 13, 26, Look::kInk, "delete"}, {13, 13, 26, 26, Look::kInk, "delete lit"});
  out.push_back(rows);

  Sheet market{71, 590, 390, {{0, 0, 590, 390, Look::kOpaque, "market window"}}, {}};
  market.Rects.push_back(WhiteText(24, 52, 530, 0, "category labels"));
  market.Rects.push_back(Scroll(131, 77, 278, 0));
  for (int32_t i = 0; i < 5; ++i)
    market.Rects.push_back(WhiteText(190 + 80 * i, 238, 40, 0, "bucket label"));
  market.Rects.push_back({160, 265, 571, 340, Look::kPlace, "offers frame"});
  market.Rects.push_back({160, 230, 571, 260, Look::kPlace, "bucket frame"});
  market.Rects.push_back({160, 72, 571, 147, Look::kPlace, "own offers frame"});
  market.Rects.push_back(Button(165, 170, 0, "sell"));
  market.Rects.push_back(Button(480, 347, 0, "close"));
  out.push_back(market);

  // Over the whole 64 × 32 sheet, more than a quarter of the pixels must be non-key.
  Sheet slot{81, kSlotW, kSlotH, {{0, 0, kSlotW, kSlotH, Look::kInk, "selected slot"}}, {}};
  out.push_back(slot);

  Sheet dialogue{85, 0, 0, {}, {}};
  dialogue.Rects.push_back(WhiteText(20, 16, 200, 0, "title"));
  for (int32_t i = 0; i < 6; ++i)
    dialogue.Rects.push_back(WhiteText(22, 48 + 15 * i, 200, 0, "row"));
  dialogue.Rects.push_back(Scroll(252, 42, 86, 0));
  for (int32_t x : {87, 97, 181}) dialogue.Rects.push_back(Button(x, 152, 0, "dialogue button"));
  dialogue.Rects.push_back({20, 48, 201, 138, Look::kPlace, "answer click area"});
  out.push_back(dialogue);

  Sheet icons{86, 0, 0, {}, {}};
  icons.Rects.push_back({30, 15, 45, 30, Look::kInk, "quest icon 0"});
  icons.Rects.push_back({0, 15, 15, 30, Look::kInk, "quest icon 1"});
  // Icons 2 to 7 run along the top row from column 0 to 90. Icons 0 and 1 sit in the row below.
  for (int32_t k = 2; k < 8; ++k)
    icons.Rects.push_back({15 * (k - 2), 0, 15 * (k - 1), 15, Look::kInk, "quest icon"});
  out.push_back(icons);
  return out;
}

// Pixels of a picture as colours 0x00BBGGRR, rows top-down.
class Pixels {
 public:
  // Same byte order as Colours. Without pixel data colours_ stays empty and Loaded is false.
  explicit Pixels(TSpriteBitmap& p) : width_(p.Width) {
    p.Lock();
    if (p.PixelData != nullptr) {
      for (int32_t y = 0; y < p.Height; ++y) {
        for (int32_t x = 0; x < p.Width; ++x) {
          const uint8_t* q = p.PixelData + PixelOffset(x, y, p.Width, p.Height);
          colours_.push_back(q[2] | (q[1] << 8) | (uint32_t{q[0]} << 16));
        }
      }
    }
    p.Unlock();
  }
  bool Loaded() const { return !colours_.empty(); }
  // No bounds check, so callers must keep x and y inside the picture.
  uint32_t At(int32_t x, int32_t y) const { return colours_[static_cast<size_t>(y) * width_ + x]; }

 private:
  int32_t width_;
  std::vector<uint32_t> colours_;
};

// Weights of 299, 587 and 114 per thousand on the low (red), middle and high bytes. White gives
// 255, and 0x402010 gives 30.
int32_t Luma(uint32_t c) {
  return ((c & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + ((c >> 16) & 0xFF) * 114) / 1000;
}

class InterfacePictures : public ::testing::Test {
 protected:
  // These tests read the archives the build produced, not ones generated in this process.
  void SetUp() override { ASSERT_EQ(archives_.IndexArchives(MORVANE_BUILT_ARCHIVES), kArchiveOk); }
  TGraphicsArchives archives_;
};

TEST_F(InterfacePictures, EverySheetHoldsWhatItsUsersCutAndPlace) {
  std::vector<Sheet> sheets = HudSheets();
  for (Sheet& s : FeatureSheets()) sheets.push_back(std::move(s));
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE("2/" + std::to_string(sheet.Id));
    TSpriteBitmap* picture = archives_.FindByGroupAndId(2, sheet.Id);
    ASSERT_NE(picture, nullptr);
    if (sheet.Width > 0) {
      EXPECT_EQ(picture->Width, sheet.Width);
      EXPECT_EQ(picture->Height, sheet.Height);
    }
    // Pure green in the 0x00BBGGRR order.
    EXPECT_EQ(picture->ColourKey, 0x00FF00u);
    const Pixels pixels(*picture);
    ASSERT_TRUE(pixels.Loaded());
    for (const Rect& r : sheet.Rects) {
      SCOPED_TRACE(r.Note + " (" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ")-(" +
                   std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")");
      // Asserted before any pixel read, since Pixels::At does not check bounds.
      ASSERT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Left < r.Right && r.Top < r.Bottom &&
                  r.Right <= picture->Width && r.Bottom <= picture->Height)
          << "outside the " << picture->Width << " x " << picture->Height << " sheet";
      int64_t key = 0, luma = 0, area = 0;
      for (int32_t y = r.Top; y < r.Bottom; ++y) {
        for (int32_t x = r.Left; x < r.Right; ++x) {
          const uint32_t c = pixels.At(x, y);
          key += c == picture->ColourKey;
          luma += Luma(c);
          ++area;
        }
      }
      switch (r.What) {
        case Look::kOpaque:
          EXPECT_EQ(key, 0) << "holes of the key colour in a face drawn opaque";
          break;
        case Look::kInk:
          // More than a quarter of the area must be non-key. A 36 × 19 button (684 pixels) needs
          // more than 171.
          EXPECT_GT(area - key, area / 4) << "a look without ink";
          break;
        case Look::kBlackText:
          EXPECT_EQ(key, 0);
          // The integer average luma must pass 160 for black text and stay under 100 for white
          // text.
          EXPECT_GT(luma / area, 160) << "black text would not read here";
          break;
        case Look::kWhiteText:
          EXPECT_EQ(key, 0);
          EXPECT_LT(luma / area, 100) << "white text would not read here";
          break;
        case Look::kPlace:
          break;
      }
    }
    for (const auto& [a, b] : sheet.Differ) {
      const Rect &p = sheet.Rects[a], &q = sheet.Rects[b];
      // Both looks must be the same size so that pixels can be compared at equal offsets.
      ASSERT_EQ(p.Right - p.Left, q.Right - q.Left);
      ASSERT_EQ(p.Bottom - p.Top, q.Bottom - q.Top);
      int32_t different = 0;
      for (int32_t y = 0; y < p.Bottom - p.Top; ++y)
        for (int32_t x = 0; x < p.Right - p.Left; ++x)
          different += pixels.At(p.Left + x, p.Top + y) != pixels.At(q.Left + x, q.Top + y);
      EXPECT_GT(different, 0) << p.Note << " and " << q.Note << " look the same";
    }
  }
}

TEST_F(InterfacePictures, ThePartsNameNoMissingInterfacePicture) {
  // Each id listed must exist in group 2, whether or not a sheet above checks its contents.
  for (uint16_t id :
       {26, 28, 29, 30, 32, 33, 35, 36, 37, 39, 42, 43, 44, 45, 49, 50, 51, 52, 53, 55, 57, 58, 59,
        60, 62, 63, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 88})
    EXPECT_NE(archives_.FindByGroupAndId(2, id), nullptr) << "2/" << id;
}

TEST_F(InterfacePictures, MarketChildrenPlacedOnTheScreenLandInTheirFrames) {
  // The market window is centred on the screen, but its item slots are placed in screen
  // coordinates: only a window of the right size puts them into the frames drawn on it.
  TSpriteBitmap* window = archives_.FindByGroupAndId(2, 71);
  TSpriteBitmap* logo = archives_.FindByGroupAndId(2, 72);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(logo, nullptr);
  // Centred on 640 × 480, a 590 × 390 window gives (25, 45). A slot at screen (187, 131) then
  // falls at (162, 86)-(226, 128), inside the frame at (160, 72)-(571, 147).
  const int32_t wx = (640 - window->Width) / 2, wy = (480 - window->Height) / 2;
  auto inside = [&](int32_t sx, int32_t sy, int32_t w, int32_t h, const Rect& frame) {
    const int32_t x = sx - wx, y = sy - wy;
    return x >= frame.Left && y >= frame.Top && x + w <= frame.Right && y + h <= frame.Bottom;
  };
  const Rect own{160, 72, 571, 147, Look::kPlace, ""}, sale{160, 265, 571, 340, Look::kPlace, ""};
  const Rect list{0, 72, 131, 360, Look::kPlace, ""};
  for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(inside(187 + 67 * i, 131, kSlotW, 42, own)) << i;
  EXPECT_TRUE(inside(522, 131, kSlotW, 42, own)) << "gold slot";
  for (int32_t i = 0; i < 6; ++i) EXPECT_TRUE(inside(187 + 67 * i, 324, kSlotW, 42, sale)) << i;
  // With the same offset, the fifth list slot spans rows 313 to 355, inside the list's bottom of
  // 360.
  for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(inside(67, 130 + 57 * i, kSlotW, 42, list)) << i;
  // The title plaque holds the title written at (30, 27) and stays above the category labels.
  EXPECT_LE(20 + logo->Height, 52);
  EXPECT_GE(20 + logo->Width, 30 + 80);
  EXPECT_LE(27 + kTextH, 20 + logo->Height);
}

}  // namespace
