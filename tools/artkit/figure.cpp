/*
 * Works out where each character layer and joint sits in anchor space for each of the eleven
 * poses, and draws thick lines there. kPoseCells gives the body cell of each pose, and kFront and
 * kBack give each layer's offset from that cell's corner. LayerOrigin joins the two, using
 * LayerRow to pick the table row. PoseSkeleton starts from the standing joints and changes them
 * per pose; for most poses it then places the knees halfway between hip and foot.
 * TAnchoredCanvas::Thick stamps shifted copies of one line.
 */
#include "tools/artkit/figure.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Cell sizes of the body pictures by pose, and the body's own offset (facing the viewer).
struct PoseCell {
  // w and h are the cell size; bx and by are added to the centred corner the cell would otherwise
  // have.
  int32_t w, h, bx, by;
};
// Indexed by pose 0..10. LayerOrigin clamps the pose first, so no index can fall outside this
// table.
constexpr PoseCell kPoseCells[11] = {{18, 58, 0, 0},  {26, 61, 0, 2}, {26, 61, 0, 2},
                                     {26, 61, 0, 2},  {26, 61, 0, 2}, {18, 62, 0, 0},
                                     {24, 58, -1, 0}, {24, 58, 0, 0}, {24, 52, -1, 8},
                                     {24, 43, 0, 3},  {25, 58, 0, 0}};

// One layer's shift from the body corner in one pose; drawn false marks a layer that is absent in
// that pose.
struct Offset {
  int32_t dx, dy;
  bool drawn;
};
// Fills the cells of layers that are not drawn, so LayerOrigin returns false for them.
constexpr Offset kNo{0, 0, false};
#define O(x, y) \
  Offset {      \
    x, y, true  \
  }
// Layer offsets from the body's corner for the first gender, direction 1 (front) and 2 (back).
constexpr Offset kFront[8][11] = {
    /* hair   */ {O(-6, -12), O(-2, -11), O(-2, -11), O(-2, -11), O(-2, -11), O(-6, -8), O(-2, -12),
                  O(-6, -7), O(-1, -14), O(-1, -14), O(3, -13)},
    /* armour */
    {O(-8, -12), O(-4, -12), O(-4, -12), O(-4, -12), O(-4, -12), O(-8, -8), O(-4, -12), O(-6, -12),
     O(-3, -20), O(-4, -19), O(-4, -12)},
    /* boots  */
    {O(-8, 37), O(-4, 37), O(-4, 37), O(-4, 37), O(-4, 37), O(-8, 37), O(-4, 37), O(-6, 37),
     O(-3, 28), O(-4, 21), O(-4, 37)},
    /* helmet */
    {O(-6, -15), O(-2, -14), O(-2, -14), O(-2, -14), O(-2, -14), O(-6, -15), O(-2, -15), O(-6, -10),
     O(-1, -17), O(0, -17), O(2, -15)},
    /* weapon */
    {O(-34, -19), O(-29, -19), O(-29, -19), O(-29, -19), O(-29, -19), O(-34, -19), O(-34, -19),
     O(-32, -19), kNo, kNo, O(-34, -19)},
    /* shield */
    {O(-15, 14), O(-10, 14), O(-10, 14), O(-10, 14), O(-10, 14), O(-15, 14), O(-15, 14), O(-15, 14),
     O(-9, 14), kNo, O(-10, 14)},
    /* back   */
    {O(-8, -22), O(-4, -21), O(-4, -21), O(-4, -21), O(-4, -21), O(-8, -22), O(-12, -20),
     O(-15, -20), O(-2, -22), kNo, O(-10, -20)},
    /* face   */ {O(2, 2), kNo, kNo, kNo, kNo, kNo, kNo, kNo, O(7, 0), O(7, 0), kNo}};
// Same layout as kFront, used when the figure faces away. Its face row is all kNo, so no face is
// drawn from behind.
constexpr Offset kBack[8][11] = {
    /* hair   */ {O(-6, -12), O(-2, -11), O(-2, -11), O(-2, -11), O(-2, -11), O(-6, -8), O(-2, -12),
                  O(-6, -7), O(-1, -14), O(-1, -14), O(2, -13)},
    /* armour */
    {O(-8, -12), O(-4, -12), O(-4, -12), O(-4, -12), O(-4, -12), O(-8, -8), O(-4, -12), O(-6, -12),
     O(-2, -20), O(-4, -19), O(-4, -12)},
    /* boots  */
    {O(-8, 37), O(-5, 37), O(-5, 37), O(-5, 37), O(-5, 37), O(-8, 37), O(-4, 37), O(-6, 37),
     O(-2, 21), O(-2, 14), O(-3, 37)},
    /* helmet */
    {O(-5, -15), O(-1, -14), O(-1, -14), O(-1, -14), O(-1, -14), O(-5, -15), O(-1, -15), O(-5, -14),
     O(-1, -17), O(3, -16), O(1, -15)},
    /* weapon */
    {O(-34, -19), O(-31, -19), O(-31, -19), O(-31, -19), O(-31, -19), O(-34, -19), O(-29, -19),
     O(-32, -19), kNo, kNo, O(-34, -19)},
    /* shield */
    {O(-15, 14), O(-10, 14), O(-10, 14), O(-10, 14), O(-10, 14), O(-15, 14), O(-15, 14), O(-15, 14),
     O(-10, 12), kNo, O(-15, 14)},
    /* back   */
    {O(-16, -19), O(-12, -18), O(-12, -18), O(-12, -18), O(-12, -18), O(-16, -19), O(-12, -20),
     O(-14, -20), O(-11, -21), kNo, O(-16, -19)},
    /* face   */ {kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo}};
#undef O

// Maps a layer to its row in kFront and kBack. kBody has no row and gives -1, so LayerOrigin
// returns the bare body corner for it.
int32_t LayerRow(Layer layer) {
  switch (layer) {
    case Layer::kHair:
      return 0;
    case Layer::kArmour:
      return 1;
    case Layer::kBoots:
      return 2;
    case Layer::kHelmet:
      return 3;
    case Layer::kWeapon:
      return 4;
    case Layer::kShield:
      return 5;
    case Layer::kBack:
      return 6;
    case Layer::kFace:
      return 7;
    case Layer::kBody:
      break;
  }
  return -1;
}

}  // namespace

// Turns an exact kBlack into the nearest grey and leaves every other colour as it is, so drawn
// pixels never match the transparent colour.
Rgb NotBlack(Rgb c) {
  return c == kBlack ? Rgb{1, 1, 1} : c;
}

bool LayerOrigin(Layer layer, int32_t pose, bool back, Point& origin) {
  // An out-of-range pose falls back to the nearest end: -3 becomes 0 and 12 becomes 10.
  pose = std::clamp(pose, 0, 10);
  const PoseCell& cell = kPoseCells[pose];
  // Centres the cell horizontally on the anchor and puts its bottom on it. Pose 0 {18, 58, 0, 0}
  // gives (-9, -58); pose 8 {24, 52, -1, 8} gives (-13, -44).
  origin = {-cell.w / 2 + cell.bx, -cell.h + cell.by};
  const int32_t row = LayerRow(layer);
  // The body is drawn in every pose and has no layer offset.
  if (row < 0) return true;
  const Offset& o = (back ? kBack : kFront)[row][pose];
  origin.X += o.dx;
  origin.Y += o.dy;
  // The origin is still set when the layer is not drawn, but callers should skip the layer on
  // false. For example, front hair in pose 0 gives (-9 - 6, -58 - 12) = (-15, -70).
  return o.drawn;
}

Skeleton PoseSkeleton(int32_t pose, int32_t sheet) {
  Skeleton s;
  // Sheet 0 has broader shoulders and narrower hips than every other sheet: 6 and 4 against 5 and
  // 5.
  s.ShoulderHalf = sheet == 0 ? 6 : 5;
  s.HipHalf = sheet == 0 ? 4 : 5;
  s.Head = {0, -51};
  s.Neck = {0, -43};
  s.Hips = {0, -24};
  s.HandNear = {7, -25};
  s.HandFar = {-7, -25};
  s.FootNear = {3, -2};
  s.FootFar = {-3, -2};
  switch (pose) {
    case 1:
    case 3: {  // stride: one foot forward, arms swinging against the legs
      // d sets which foot leads. Pose 1 gives FootNear (8, -2), FootFar (-8, -2) and HandNear (4,
      // -26); pose 3 mirrors this with FootNear (-2, -2) and HandNear (10, -26).
      const int32_t d = pose == 1 ? 1 : -1;
      s.FootNear = {3 + 5 * d, -2};
      s.FootFar = {-3 - 5 * d, -2};
      s.HandNear = {7 - 3 * d, -26};
      s.HandFar = {-7 - 3 * d, -26};
      break;
    }
    case 2:
    case 4: {  // passing: one knee lifted, the body a pixel higher
      s.Head.Y -= 1;
      s.Neck.Y -= 1;
      s.Hips.Y -= 1;
      if (pose == 2) {
        s.FootNear = {4, -8};
      } else {
        s.FootFar = {-4, -8};
      }
      break;
    }
    case 5:  // casting: the near hand raised high
      s.HandNear = {5, -61};
      break;
    case 6:  // wind-up: weapon hand raised behind the head
      s.HandNear = {6, -56};
      s.HandFar = {-8, -32};
      break;
    case 7:  // strike: weapon hand thrust forward and down
      s.HandNear = {10, -33};
      s.HandFar = {-8, -30};
      s.FootNear = {6, -2};
      break;
    case 8:  // on a chair: thighs forward, shins down
      s.Head = {0, -37};
      s.Neck = {0, -29};
      s.Hips = {0, -12};
      s.KneeNear = {8, -12};
      s.KneeFar = {6, -11};
      s.FootNear = {8, 6};
      s.FootFar = {6, 6};
      s.HandNear = {6, -14};
      s.HandFar = {-6, -14};
      // The seated poses return early, so the knees set above are kept rather than replaced by the
      // hip-to-foot midpoints below.
      return s;
    case 9:  // on the floor: legs stretched forward
      s.Head = {0, -33};
      s.Neck = {0, -25};
      s.Hips = {0, -6};
      s.KneeNear = {6, -4};
      s.KneeFar = {5, -3};
      s.FootNear = {10, 0};
      s.FootFar = {9, 1};
      s.HandNear = {-6, -4};
      s.HandFar = {-8, -6};
      return s;
    case 10:  // shooting: both hands forward at shoulder height
      s.HandNear = {11, -41};
      s.HandFar = {8, -40};
      break;
    default:
      break;
  }
  // Each knee is the midpoint of a hip end (Hips.X plus or minus HipHalf / 2) and its foot.
  // Standing on sheet 0: ((0 + 2 + 3) / 2, (-24 - 2) / 2) = (2, -13), and the far knee is (-5 / 2,
  // -13) = (-2, -13) because integer division truncates toward zero.
  s.KneeNear = {(s.Hips.X + s.HipHalf / 2 + s.FootNear.X) / 2, (s.Hips.Y + s.FootNear.Y) / 2};
  s.KneeFar = {(s.Hips.X - s.HipHalf / 2 + s.FootFar.X) / 2, (s.Hips.Y + s.FootFar.Y) / 2};
  return s;
}

void TAnchoredCanvas::Thick(Point a, Point b, int32_t width, Rgb colour) {
  // The square of offsets runs from lo to hi. Width 3 gives -1..1, width 2 gives 0..1, and width 1
  // gives a single line at offset 0.
  const int32_t lo = -(width - 1) / 2, hi = width / 2;
  // Draws width times width shifted copies of the same line. Each endpoint is converted to canvas
  // space by subtracting o_, as Line does.
  for (int32_t dy = lo; dy <= hi; ++dy)
    for (int32_t dx = lo; dx <= hi; ++dx)
      c_.Line(a.X + dx - o_.X, a.Y + dy - o_.Y, b.X + dx - o_.X, b.Y + dy - o_.Y, colour);
}
