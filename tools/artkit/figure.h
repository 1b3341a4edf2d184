#pragma once

// The player figure the character and equipment sheets are drawn for. Everything is placed in
// "anchor space": the origin is the bottom centre of the standing body as the renderer places
// it (tile corner + (32, 21)), so a picture drawn here lines up with the others of the same
// pose once the renderer adds its per-layer offsets.

#include <cstdint>

#include "tools/artkit/art_canvas.h"

struct Point {
  int32_t X = 0, Y = 0;
};

// Joints of the figure in one pose (0 standing, 1..4 walking, 5 casting, 6 and 7 striking,
// 8 seated on a chair, 9 seated on the floor, 10 shooting).
struct Skeleton {
  Point Head;  // centre of the head
  int32_t HeadRadius = 6;
  Point Neck, Hips;  // centre of the shoulder line and of the hip line
  int32_t ShoulderHalf = 6, HipHalf = 4;
  Point HandNear, HandFar;  // the weapon hand (viewer's right) and the other
  Point FootNear, FootFar;
  Point KneeNear, KneeFar;
};
Skeleton PoseSkeleton(int32_t pose, int32_t sheet);

// Layers of the character with their own offsets.
enum class Layer { kBody, kHair, kArmour, kBoots, kHelmet, kWeapon, kShield, kBack, kFace };

// Top-left corner in anchor space of the layer's picture in that pose, facing the viewer
// (back false) or away; false when the layer is not drawn in that pose.
bool LayerOrigin(Layer layer, int32_t pose, bool back, Point& origin);

// A canvas whose drawing calls take anchor-space coordinates.
class TAnchoredCanvas {
 public:
  TAnchoredCanvas(TArtCanvas& canvas, Point origin) : c_(canvas), o_(origin) {}
  TArtCanvas& Canvas() { return c_; }
  void Set(int32_t x, int32_t y, Rgb colour) { c_.Set(x - o_.X, y - o_.Y, colour); }
  void FillRect(int32_t l, int32_t t, int32_t r, int32_t b, Rgb colour) {
    c_.FillRect(l - o_.X, t - o_.Y, r - o_.X, b - o_.Y, colour);
  }
  void FillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, Rgb colour) {
    c_.FillEllipse(cx - o_.X, cy - o_.Y, rx, ry, colour);
  }
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb colour) {
    c_.Line(x0 - o_.X, y0 - o_.Y, x1 - o_.X, y1 - o_.Y, colour);
  }
  // A line `width` pixels thick.
  void Thick(Point a, Point b, int32_t width, Rgb colour);

 private:
  TArtCanvas& c_;
  Point o_;
};

// Pictures of the character layers never use pure black: it is their transparent colour.
Rgb NotBlack(Rgb c);
