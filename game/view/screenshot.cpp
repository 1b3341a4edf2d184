// Screenshots: the frame buffer saved as the first free numbered picture of the screen folder.

#include <cstdio>
#include <filesystem>

#include "game/view/game_screen.h"
#include "library/bmp_file.h"
#include "library/frame_buffer.h"
#include "library/log.h"
#include "ui/toolkit.h"

namespace {

constexpr int32_t kScreenshotSound = 8;
constexpr int32_t kMaxScreenshots = 9999;

// Four zero-padded digits: n=7 gives "MORV0007.bmp", and 13 characters plus the terminator fit the
// buffer.
std::string ScreenshotName(int32_t n) {
  char name[16];
  std::snprintf(name, sizeof name, "MORV%04d.bmp", n);
  return name;
}

}  // namespace

void GameScreen::TakeScreenshot() {
  TDrawingInterface* surface = Game.Interface.Screen ? Game.Interface.Screen->Surface : nullptr;
  if (surface == nullptr || ScreenFolder.empty()) return;
  std::error_code error;
  // The error is ignored; a folder that cannot be made shows up below as a failed write and a
  // warning.
  std::filesystem::create_directories(ScreenFolder, error);
  for (int32_t n = 1; n <= kMaxScreenshots; ++n) {
    const std::string path = ScreenFolder + "/" + ScreenshotName(n);
    std::error_code exists_error;
    // symlink_status counts a dangling link as taken, and any status other than not_found, an
    // error included, also skips the number.
    if (std::filesystem::symlink_status(path, exists_error).type() !=
        std::filesystem::file_type::not_found) {
      continue;
    }
    // Rows are packed at three bytes per pixel, with no padding between them.
    const std::string bytes = EncodeBmp24(surface->Pixels.data(), surface->Width, surface->Height,
                                          static_cast<size_t>(surface->Width) * 3);
    if (!bytes.empty() && WriteNewFile(path, bytes)) {
      PlaySound(kScreenshotSound);
    } else {
      LogWarning("screen", "cannot write the screenshot " + path);
    }
    // Only the first free number is tried; with all 9999 names taken, nothing is written and
    // nothing is logged.
    return;
  }
}
