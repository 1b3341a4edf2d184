#include "platform/presentation.h"

#include <algorithm>
#include <cstdint>

namespace platform {

Rect PictureRect(int client_w, int client_h, int out_w, int out_h, int native_w, int native_h,
                 bool fullscreen) {
  if (!fullscreen) return Rect{0, 0, out_w, out_h};
  if (client_w <= 0 || client_h <= 0 || native_w <= 0 || native_h <= 0) {
    return Rect{0, 0, std::max(client_w, 0), std::max(client_h, 0)};
  }
  // Largest native-aspect area: compare client_w / client_h with native_w / native_h.
  int64_t lhs = int64_t{client_w} * native_h;
  int64_t rhs = int64_t{client_h} * native_w;
  Rect r;
  if (lhs > rhs) {  // wider than the picture: bars left and right
    r.h = client_h;
    r.w = static_cast<int>(int64_t{client_h} * native_w / native_h);
  } else {  // taller: bars above and below
    r.w = client_w;
    r.h = static_cast<int>(int64_t{client_w} * native_h / native_w);
  }
  r.x = (client_w - r.w) / 2;
  r.y = (client_h - r.h) / 2;
  return r;
}

int WholeScaleFactor(int client_w, int client_h, int native_w, int native_h) {
  if (native_w <= 0 || native_h <= 0) return 1;
  return std::max(1, std::min(client_w / native_w, client_h / native_h));
}

Rect WholeScaledRect(int client_w, int client_h, int native_w, int native_h) {
  const int factor = WholeScaleFactor(client_w, client_h, native_w, native_h);
  Rect r;
  // The factor is at most client / native, so the products stay within the client size.
  r.w = std::max(native_w, 1) * factor;
  r.h = std::max(native_h, 1) * factor;
  r.x = std::max(0, (client_w - r.w) / 2);
  r.y = std::max(0, (client_h - r.h) / 2);
  return r;
}

void MapToPicture(const Rect& picture, int native_w, int native_h, int x, int y, int& out_x,
                  int& out_y) {
  int w = picture.w > 0 ? picture.w : 1;
  int h = picture.h > 0 ? picture.h : 1;
  // Integer product, floating division, truncation toward zero.
  double fx = static_cast<double>(int64_t{x - picture.x} * native_w) / w;
  double fy = static_cast<double>(int64_t{y - picture.y} * native_h) / h;
  out_x = std::clamp(static_cast<int>(fx), 0, native_w - 1);
  out_y = std::clamp(static_cast<int>(fy), 0, native_h - 1);
}

}  // namespace platform
