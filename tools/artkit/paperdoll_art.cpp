#include "tools/artkit/paperdoll_art.h"

#include "tools/artkit/interface_style.h"

namespace {

constexpr int32_t kHalfWidth = 380, kHalfHeight = 290;

struct SlotBox {
  int32_t Left, Top, Right, Bottom;
  const char* Name;  // written into slots wide enough for it
};

// The slot rectangles of the paperdoll window, by slot number: rings, bracelets, bracers in
// pairs, then boots, helmet, weapon, shield, crystal, necklace, belt, armour, gloves.
constexpr SlotBox kSlots[15] = {
    {155, 191, 174, 210, ""},      {188, 191, 207, 210, ""},     {155, 222, 174, 241, ""},
    {188, 222, 207, 241, ""},      {155, 253, 174, 272, ""},     {188, 253, 207, 272, ""},
    {88, 218, 142, 272, "Boots"},  {92, 19, 142, 73, "Helmet"},  {25, 81, 77, 179, "Weapon"},
    {153, 81, 207, 179, "Shield"}, {58, 253, 77, 272, ""},       {157, 54, 207, 73, "Neck"},
    {90, 191, 142, 210, "Belt"},   {90, 81, 142, 179, "Armour"}, {21, 187, 77, 241, "Gloves"}};

// A dim figure behind the slots, so the slots read as the places on a body.
void Figure(TArtCanvas& c, bool female) {
  const Rgb body = Shade(kUiPanel, 200);
  if (female) c.FillEllipse(117, 52, 19, 24, Shade(body, 85));  // long hair behind the head
  c.FillEllipse(117, 44, 13, 16, body);                         // head
  c.FillRect(111, 58, 123, 80, body);                           // neck
  c.FillEllipse(117, 118, female ? 24 : 30, 44, body);          // chest
  if (female) c.FillEllipse(117, 182, 30, 26, body);            // skirt
  for (int32_t side = -1; side <= 1; side += 2) {
    // Arm from the shoulder down to the hand beside the weapon or shield slot.
    for (int32_t t = 0; t <= 40; ++t) {
      const int32_t x = 117 + side * (24 + t * 24 / 40), y = 88 + t * 2;
      c.FillEllipse(x, y, 5, 5, body);
    }
    // Leg down to the boots.
    for (int32_t y = 160; y < 262; ++y) c.FillEllipse(117 + side * 11, y, 7, 1, body);
  }
}

// A slot: darkened over the figure so it still shows through, with a sunken rim.
void Slot(TArtCanvas& c, TFontFace& face, const SlotBox& s) {
  for (int32_t y = s.Top; y < s.Bottom; ++y)
    for (int32_t x = s.Left; x < s.Right; ++x) c.Blend(x, y, kUiInset, 150);
  c.FillRect(s.Left - 1, s.Top - 1, s.Right + 1, s.Top, kUiRimDark);
  c.FillRect(s.Left - 1, s.Top - 1, s.Left, s.Bottom + 1, kUiRimDark);
  c.FillRect(s.Left - 1, s.Bottom, s.Right + 1, s.Bottom + 1, Shade(kUiRim, 70));
  c.FillRect(s.Right, s.Top - 1, s.Right + 1, s.Bottom + 1, Shade(kUiRim, 70));
  face.SetPixelSize(9);
  if (face.TextWidth(s.Name) <= s.Right - s.Left - 4)
    TextCentred(c, face, (s.Left + s.Right) / 2, s.Bottom - 4, s.Name, Shade(kUiCaption, 55));
}

TArtCanvas Half(TFontFace& face, bool female) {
  TArtCanvas c = Window(kHalfWidth, kHalfHeight, 0, female ? 501 : 500);
  Figure(c, female);
  for (const SlotBox& s : kSlots) Slot(c, face, s);
  // Eight white lines at (230, 22 + 30 i): the name on a title band, then the information.
  Inset(c, 222, 14, 372, 246);
  c.FillRect(223, 15, 371, 44, kUiTitleBar);
  c.FillRect(223, 44, 371, 45, kUiRim);
  for (int32_t i = 1; i < 7; ++i) c.FillRect(228, 48 + 30 * i, 366, 49 + 30 * i, kUiPanelLight);
  face.SetPixelSize(9);
  TextLeft(c, face, 14, 284, female ? "Female" : "Male", Shade(kUiCaption, 60));
  return c;
}

}  // namespace

TArtCanvas PaperdollSheet(TFontFace& face) {
  TArtCanvas c(kHalfWidth, 2 * kHalfHeight, kUiPanel);
  c.Paste(Half(face, true), 0, 0, kKeyGreen);
  c.Paste(Half(face, false), 0, kHalfHeight, kKeyGreen);
  return c;
}
