#pragma once

// Where the picture goes in the window, and how window positions map back into it.

namespace platform {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// How the picture fills a client area that differs from its size.
enum class Scaling {
  kStretch,      // windowed: to the output size; full screen: the largest area of its shape
  kWholeFactor,  // the largest whole multiple that fits, centred, square sharp pixels
};

// Target rectangle of a picture of out_w x out_h in a client area of client_w x client_h.
// In a window the picture is drawn at the origin at its output size; full screen uses the
// largest area of the picture's aspect ratio, centred, with black bars.
Rect PictureRect(int client_w, int client_h, int out_w, int out_h, int native_w, int native_h,
                 bool fullscreen);

// The largest whole factor by which a native_w x native_h picture fits the client area; 1
// when not even the native size fits (never 0).
int WholeScaleFactor(int client_w, int client_h, int native_w, int native_h);

// The picture at its whole scale factor, centred in the client area with black bars. A client
// area smaller than the picture keeps it at the origin (its right and bottom are cut off).
Rect WholeScaledRect(int client_w, int client_h, int native_w, int native_h);

// Maps a position in window client coordinates to frame-buffer pixels of a native_w x
// native_h picture shown in `picture` (a zero-sized picture counts as one pixel). Positions
// on the bars or outside the window clamp to the nearest edge pixel.
void MapToPicture(const Rect& picture, int native_w, int native_h, int x, int y, int& out_x,
                  int& out_y);

}  // namespace platform
