#include "tools/artkit/character_art.h"

#include <string>
#include <vector>

#include "tools/artkit/figure.h"
#include "world/picture_numbers.h"

using namespace pictures;

namespace {

constexpr Rgb kInk{40, 28, 24};
constexpr Rgb kSkins[kSkinRows] = {{250, 222, 192}, {236, 196, 160}, {212, 166, 126},
                                   {178, 126, 86},  {142, 96, 62},   {104, 72, 48},
                                   {226, 208, 178}};
constexpr Rgb kHairTints[kHairColours] = {
    {46, 36, 32},    {110, 70, 36},   {70, 44, 26},  {230, 200, 110}, {190, 70, 30},
    {150, 150, 150}, {235, 235, 230}, {60, 90, 190}, {60, 150, 70},   {140, 60, 160}};

ArtItem Item(const TArtCanvas& canvas, uint16_t group, int32_t id, std::string purpose,
             bool compress) {
  ArtItem item;
  item.Entry = canvas.ToEntry(group, static_cast<uint16_t>(id), "", kBlack);
  item.Compress = compress;
  item.Purpose = std::move(purpose);
  return item;
}

// The bare figure: skin, underclothes, and a face or the back of the head.
void DrawBody(TAnchoredCanvas& c, const Skeleton& s, int32_t sheet, Rgb skin, bool back) {
  const Rgb shade = Shade(skin, 80);
  const Rgb cloth = sheet == 0 ? Rgb{60, 70, 130} : Rgb{150, 50, 60};
  const Point hip_near{s.Hips.X + s.HipHalf / 2, s.Hips.Y},
      hip_far{s.Hips.X - s.HipHalf / 2, s.Hips.Y};
  // Far limbs first, darker, so the near ones overlap them.
  c.Thick(hip_far, s.KneeFar, 3, shade);
  c.Thick(s.KneeFar, s.FootFar, 3, shade);
  c.Thick(hip_near, s.KneeNear, 3, skin);
  c.Thick(s.KneeNear, s.FootNear, 3, skin);
  c.FillRect(s.FootFar.X - 2, s.FootFar.Y - 1, s.FootFar.X + 3, s.FootFar.Y + 1, {90, 60, 40});
  c.FillRect(s.FootNear.X - 1, s.FootNear.Y - 1, s.FootNear.X + 4, s.FootNear.Y + 1, {110, 75, 50});
  const Point shoulder_far{s.Neck.X - s.ShoulderHalf, s.Neck.Y + 2};
  const Point shoulder_near{s.Neck.X + s.ShoulderHalf, s.Neck.Y + 2};
  c.Thick(shoulder_far, s.HandFar, 2, shade);
  // Torso, lighter towards the viewer's right (the light comes from there).
  for (int32_t y = s.Neck.Y; y <= s.Hips.Y; ++y) {
    const int32_t t =
        (y - s.Neck.Y) * (s.HipHalf - s.ShoulderHalf) / std::max(s.Hips.Y - s.Neck.Y, 1);
    const int32_t half = s.ShoulderHalf + t;
    const int32_t cx =
        s.Neck.X + (s.Hips.X - s.Neck.X) * (y - s.Neck.Y) / std::max(s.Hips.Y - s.Neck.Y, 1);
    for (int32_t x = cx - half; x <= cx + half; ++x) c.Set(x, y, x < cx - half / 2 ? shade : skin);
  }
  // Underclothes: shorts, and a top on the second sheet.
  c.FillRect(s.Hips.X - s.HipHalf - 1, s.Hips.Y - 4, s.Hips.X + s.HipHalf + 2, s.Hips.Y + 4, cloth);
  if (sheet == 1)
    c.FillRect(s.Neck.X - s.ShoulderHalf + 1, s.Neck.Y + 4, s.Neck.X + s.ShoulderHalf, s.Neck.Y + 9,
               cloth);
  c.Thick(shoulder_near, s.HandNear, 2, skin);
  c.FillEllipse(s.HandNear.X, s.HandNear.Y, 1, 1, skin);
  // Head and neck.
  c.FillRect(s.Head.X - 1, s.Head.Y + 4, s.Head.X + 2, s.Neck.Y + 1, shade);
  c.FillEllipse(s.Head.X, s.Head.Y, 5, 6, skin);
  if (back) {
    // The back of the head: an ear on the right, a dark crown, the spine.
    c.Set(s.Head.X + 5, s.Head.Y, shade);
    c.FillEllipse(s.Head.X - 1, s.Head.Y - 2, 4, 4, Shade(skin, 60));
    for (int32_t y = s.Neck.Y + 3; y < s.Hips.Y - 4; y += 2) c.Set(s.Neck.X, y, shade);
  } else {
    // Facing down and to the right: eyes and nose towards the right.
    c.Set(s.Head.X + 1, s.Head.Y - 1, {30, 30, 60});
    c.Set(s.Head.X + 4, s.Head.Y - 1, {30, 30, 60});
    c.Set(s.Head.X + 5, s.Head.Y + 1, shade);
    c.FillRect(s.Head.X + 1, s.Head.Y + 3, s.Head.X + 4, s.Head.Y + 4, {150, 60, 60});
  }
}

// One face cell: the features only, on a head-shaped patch of skin.
TArtCanvas Face(Rgb skin, int32_t expression) {
  TArtCanvas c(kExpressionWidth, kExpressionHeight, kBlack);
  c.FillEllipse(7, 5, 5, 6, skin);
  const Rgb eye{30, 30, 60}, mouth{150, 50, 50}, tear{120, 170, 240};
  auto eyes = [&](int32_t dy) {
    c.Set(8, 4 + dy, eye);
    c.Set(11, 4 + dy, eye);
  };
  switch (expression) {
    case 0:  // smile
      eyes(0);
      c.Line(8, 8, 11, 8, mouth);
      c.Set(7, 7, mouth);
      c.Set(12, 7, mouth);
      break;
    case 1:  // grin
      eyes(0);
      c.FillRect(8, 7, 12, 10, mouth);
      c.FillRect(8, 7, 12, 8, {250, 250, 250});
      break;
    case 2:  // sad
      eyes(0);
      c.Line(8, 9, 11, 9, mouth);
      c.Set(7, 10, mouth);
      c.Set(12, 10, mouth);
      break;
    case 3:  // angry: slanted brows
      eyes(0);
      c.Line(7, 2, 9, 3, kInk);
      c.Line(12, 2, 10, 3, kInk);
      c.Line(8, 9, 11, 9, mouth);
      break;
    case 4:  // surprised
      c.FillRect(8, 3, 10, 5, eye);
      c.FillRect(11, 3, 13, 5, eye);
      c.FillEllipse(9, 8, 1, 2, mouth);
      break;
    case 5:  // wink
      c.Set(8, 4, eye);
      c.Line(10, 4, 12, 4, eye);
      c.Line(8, 8, 11, 8, mouth);
      break;
    case 6:  // sleepy
      c.Line(7, 4, 9, 4, eye);
      c.Line(10, 4, 12, 4, eye);
      c.Set(9, 8, mouth);
      break;
    case 7:  // tongue out
      eyes(0);
      c.Line(8, 8, 11, 8, mouth);
      c.FillRect(9, 9, 11, 11, {230, 110, 120});
      break;
    case 8:  // in love: heart eyes
      for (int32_t x : {8, 11}) {
        c.Set(x - 1, 3, {220, 40, 70});
        c.Set(x + 1, 3, {220, 40, 70});
        c.Line(x - 1, 4, x + 1, 4, {220, 40, 70});
        c.Set(x, 5, {220, 40, 70});
      }
      c.Line(8, 8, 11, 8, mouth);
      break;
    case 9:  // crying
      eyes(0);
      c.Line(8, 5, 8, 8, tear);
      c.Line(11, 5, 11, 8, tear);
      c.Line(9, 9, 10, 9, mouth);
      break;
    default:  // shocked: wide eyes, open mouth
      c.FillRect(7, 2, 10, 5, {250, 250, 250});
      c.FillRect(10, 2, 13, 5, {250, 250, 250});
      c.Set(8, 3, eye);
      c.Set(11, 3, eye);
      c.FillEllipse(9, 8, 2, 2, mouth);
      break;
  }
  return c;
}

// Hair of one style: layer 0 on the head, layer 1 the long part behind it.
TArtCanvas Hair(int32_t set, int32_t style, Rgb colour, bool back, int32_t layer) {
  TArtCanvas canvas(30, 44, kBlack);
  Point origin;
  LayerOrigin(Layer::kHair, 0, back, origin);
  TAnchoredCanvas c(canvas, origin);
  const Skeleton s = PoseSkeleton(0, set);
  const Point h = s.Head;
  const Rgb dark = Shade(colour, 75), light = Shade(colour, 125);
  // Length of the hair below the head: the styles come in five lengths, the second set a
  // step longer.
  const int32_t length = (style % 5 + set) * 4;
  const int32_t volume = style / 5;  // 0 flat, 1 full, 2 spiky, 3 curly
  if (layer == 1) {
    if (length == 0) {
      // Short hair has only a few strands behind the head.
      c.FillRect(h.X - 4, h.Y + 2, h.X + 5, h.Y + 4, dark);
    } else {
      c.FillRect(h.X - 6, h.Y - 2, h.X + 7, h.Y + 4 + length, dark);
      for (int32_t x = h.X - 6; x <= h.X + 6; x += 3) c.Set(x, h.Y + 4 + length, Shade(dark, 80));
    }
    Outline(canvas, kBlack, Shade(dark, 50));
    return canvas;
  }
  // The crown over the head; seen from behind it covers the whole head.
  const int32_t bottom = back ? h.Y + 5 : h.Y - 2;
  for (int32_t y = h.Y - 8; y <= bottom; ++y) {
    for (int32_t x = h.X - 7; x <= h.X + 7; ++x) {
      const int32_t dx = x - h.X, dy = y - h.Y;
      if (dx * dx * 49 + dy * dy * 36 > 49 * 36 + (volume == 1 ? 300 : 0)) continue;
      const bool shine = dx > 0 && dy < -3;
      c.Set(x, y, shine ? light : ((x + y) % 3 == 0 ? dark : colour));
    }
  }
  if (!back) {
    // A fringe over the forehead towards the face side.
    c.FillRect(h.X - 5, h.Y - 3, h.X + 3 + style % 3, h.Y - 1, colour);
    c.FillRect(h.X - 6, h.Y - 3, h.X - 3, h.Y + 3 + length / 2, dark);  // sideburn, far side
  } else if (length > 0) {
    c.FillRect(h.X - 5, h.Y + 4, h.X + 6, h.Y + 6 + length, colour);
  }
  if (volume == 2) {  // spikes
    for (int32_t i = -2; i <= 2; ++i)
      c.Thick({h.X + 3 * i, h.Y - 6}, {h.X + 4 * i, h.Y - 11}, 1, dark);
  }
  if (volume == 3) {  // curls
    for (int32_t i = -2; i <= 2; ++i) c.FillEllipse(h.X + 3 * i, h.Y - 7, 2, 2, light);
  }
  if (style % 4 == 3) {  // a tail or bun
    c.FillEllipse(back ? h.X : h.X - 6, h.Y - 4, 3, 3, dark);
  }
  Outline(canvas, kBlack, Shade(dark, 50));
  return canvas;
}

}  // namespace

void Outline(TArtCanvas& canvas, Rgb key, Rgb ink) {
  std::vector<Point> marks;
  for (int32_t y = 0; y < canvas.Height(); ++y) {
    for (int32_t x = 0; x < canvas.Width(); ++x) {
      if (!(canvas.Get(x, y) == key)) continue;
      const bool edge = (canvas.Inside(x - 1, y) && !(canvas.Get(x - 1, y) == key)) ||
                        (canvas.Inside(x + 1, y) && !(canvas.Get(x + 1, y) == key)) ||
                        (canvas.Inside(x, y - 1) && !(canvas.Get(x, y - 1) == key)) ||
                        (canvas.Inside(x, y + 1) && !(canvas.Get(x, y + 1) == key));
      if (edge) marks.push_back({x, y});
    }
  }
  for (const Point& p : marks) canvas.Set(p.X, p.Y, ink);
}

void MakeCharacterArt(ArtItems& base) {
  // Body sheets 8/2..8/8: one picture per pose kind, cells for both sheets and halves side by
  // side, one row per skin.
  static const char* const kPoseNames[7] = {"standing", "walking, 4 frames", "striking, 2 frames",
                                            "casting",  "seated on a chair", "seated on the floor",
                                            "shooting"};
  static const int32_t kFirstPose[7] = {0, 1, 6, 5, 8, 9, 10};
  for (int32_t sheet_id = 2; sheet_id <= 8; ++sheet_id) {
    const int32_t first = kFirstPose[sheet_id - 2];
    const BodyCell proto = BodyFrameCell(0, first, 0);
    const int32_t frames = first == 1 ? 4 : first == 6 ? 2 : 1;
    TArtCanvas sheet(proto.Width * 4 * frames, proto.Height * kSkinRows, kBlack);
    for (int32_t s = 0; s < kSheets; ++s) {
      for (int32_t l = 0; l < kHalves; ++l) {
        for (int32_t k = first; k < first + frames; ++k) {
          const BodyCell cell = BodyFrameCell(s, k, l);
          Point origin;
          LayerOrigin(Layer::kBody, k, l == 1, origin);
          for (int32_t r = 0; r < kSkinRows; ++r) {
            TArtCanvas picture(cell.Width, cell.Height, kBlack);
            TAnchoredCanvas c(picture, origin);
            DrawBody(c, PoseSkeleton(k, s), s, kSkins[r], l == 1);
            Outline(picture, kBlack, kInk);
            sheet.Paste(picture, cell.Width * cell.Column, cell.Height * r, kBlack);
          }
        }
      }
    }
    base.push_back(Item(sheet, kBodyGroup, sheet_id,
                        std::string("body sheet, ") + kPoseNames[sheet_id - 2] +
                            ": both sheets and halves across, seven skins down",
                        sheet_id % 2 == 0));
  }
  TArtCanvas faces(kExpressionWidth * kExpressions, kExpressionHeight * kSkinRows * kSheets,
                   kBlack);
  for (int32_t row = 0; row < kSkinRows * kSheets; ++row)
    for (int32_t e = 0; e < kExpressions; ++e)
      faces.Paste(Face(kSkins[row % kSkinRows], e), kExpressionWidth * e, kExpressionHeight * row,
                  kBlack);
  base.push_back(
      Item(faces, kBodyGroup, kExpressionSheet, "faces, 11 expressions x 14 rows", false));

  for (int32_t set = 0; set < 2; ++set) {
    const uint16_t group = HairGroup(set);
    for (int32_t style = 0; style < kHairStyles; ++style) {
      for (int32_t colour = 0; colour < kHairColours; ++colour) {
        // In number order: behind the head front, on the head front, then the back half.
        for (int32_t half = 0; half < kHalves; ++half) {
          for (int32_t layer = 1; layer >= 0; --layer) {
            base.push_back(Item(Hair(set, style, kHairTints[colour], half == 1, layer), group,
                                HairNumber(style, colour, half, layer),
                                "hair: per style 10 colours x (behind, on head) x (front, back)",
                                true));
          }
        }
      }
    }
  }
}
