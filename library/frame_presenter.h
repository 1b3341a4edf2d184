#pragma once

// Where finished frames go. The platform's window implements it; the frame buffer needs no
// more of the platform than this.

#include <cstdint>
#include <string>

class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // Shows a bottom-up BGR frame of width x height scaled to out_width x out_height; false
  // when it could not be shown.
  virtual bool Present(const uint8_t* pixels, int width, int height, int out_width, int out_height,
                       bool smooth) = 0;
  // Tells the player, once, that frames keep failing.
  virtual void ReportPresentFailure(const std::string& title, const std::string& text) = 0;
};
