/*
 * Tests the 24-bit drawing surface and its presentation through FakeWindow, and the BMP writer.
 * TDrawingInterface keeps rows bottom-up and hands frames to the window, scaled or not. Repeated
 * Present failures raise a single error box. TFastBitmap writes complete BMP files into a per-test
 * temporary directory and refuses existing names and symlinks.
 */
#include "library/frame_buffer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "library/fast_bitmap.h"
#include "tests/library/fake_window.h"

namespace {

// At 640 pixels of 3 bytes, a row is 1920 bytes. Pixel (0,0) lands in the last stored row at
// 479*1920, so memory runs bottom-up. The value 0x0000FF leaves the first two bytes zero and puts
// 0xFF in the third.
TEST(FrameBuffer, RedAtTopLeftLandsInTheLastRowOfMemory) {
  TDrawingInterface surface(640, 480, nullptr);
  surface.Clear();
  surface.SetPixel(0, 0, 0x0000FF);
  EXPECT_EQ(surface.RowBytes, 1920);
  EXPECT_EQ(surface.LastRowOffset, 479 * 1920);
  EXPECT_EQ(surface.Pixels[479 * 1920 + 0], 0x00);
  EXPECT_EQ(surface.Pixels[479 * 1920 + 1], 0x00);
  EXPECT_EQ(surface.Pixels[479 * 1920 + 2], 0xFF);
  EXPECT_EQ(surface.GetPixel(0, 0), 0x0000FFu);
  surface.Clear();
  for (uint8_t b : surface.Pixels) ASSERT_EQ(b, 0);
}

// The first Present goes out at native width with no smoothing. After SetOutputSize(641, 480,
// true), the source stays 640 wide while the window is asked for 641 with the smooth flag set.
TEST(FrameBuffer, PresentsUnscaledOrStretchedWithTheChosenFilter) {
  FakeWindow window;
  TCanvasPort port(0, 0, 640, 480, &window);
  TDrawingInterface& surface = *port.Surface;
  EXPECT_EQ(port.Width, 640);
  EXPECT_EQ(port.Height, 480);
  ASSERT_TRUE(surface.Present());
  surface.SetOutputSize(641, 480, true);
  ASSERT_TRUE(surface.Present());
  ASSERT_EQ(window.frames.size(), 2u);
  EXPECT_EQ(window.frames[0].out_width, 640);
  EXPECT_FALSE(window.frames[0].smooth);
  EXPECT_EQ(window.frames[1].out_width, 641);
  EXPECT_EQ(window.frames[1].width, 640);
  EXPECT_TRUE(window.frames[1].smooth);
}

// The first ten failures stay silent, and the eleventh shows the box once. ErrorCount keeps
// counting past the box (12 after the last call). The pixel buffer keeps its 8*4*3 = 96 bytes, so
// drawing can go on, and Present succeeds again once the window accepts frames.
TEST(FrameBuffer, EleventhFailureShowsTheBoxOnceAndDrawingGoesOn) {
  FakeWindow window;
  TDrawingInterface surface(8, 4, &window);
  window.refuse = true;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(surface.Present());
  EXPECT_TRUE(window.boxes.empty());
  EXPECT_FALSE(surface.Present());
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].title, "GetLastError");
  EXPECT_EQ(window.boxes[0].icon, platform::MessageIcon::kError);
  EXPECT_NE(window.boxes[0].text.find("\nEncountered 11 surface reallocation errors."),
            std::string::npos);
  EXPECT_FALSE(surface.Present());
  EXPECT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(surface.ErrorCount, 12);
  EXPECT_EQ(surface.Pixels.size(), 8u * 4 * 3);
  window.refuse = false;
  EXPECT_TRUE(surface.Present());
}

// Each test gets a directory named after the process id and the test name, so concurrent runs do
// not share files. It is wiped before and after the test.
class FastBitmapFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("morvane-bmp-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static std::vector<uint8_t> Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Reads the whole file as raw bytes through stream iterators.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path dir_;
};

// Checks the 54-byte header fields at their little-endian offsets: file size at 2, data offset at
// 10, info size 40 at 14, width and height at 18 and 22, one plane at 26, 24 bits at 28 and image
// size at 34. It also checks that the top-left pixel is in the last stored row.
TEST_F(FastBitmapFile, ScreenshotIsAComplete24BitBmp) {
  TFastBitmap bmp;
  bmp.SetSize(640, 480);
  bmp.SetPixel(0, 0, 0x00, 0x00, 0xFF);  // top-left red
  // x = 640 is one past the right edge, and the size check below shows nothing was written for it.
  bmp.SetPixel(640, 0, 1, 2, 3);         // outside: ignored
  auto path = dir_ / "MORV0001.bmp";
  ASSERT_EQ(bmp.SaveToFile(path), TFastBitmap::kSaved);
  std::vector<uint8_t> file = Read(path);
  ASSERT_EQ(file.size(), 54u + 1920 * 480);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  auto u32 = [&](size_t at) {
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t{file[at + 3]} << 24;
  };
  EXPECT_EQ(u32(2), 54u + 1920 * 480);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 640u);
  EXPECT_EQ(u32(22), 480u);
  EXPECT_EQ(file[26] | file[27] << 8, 1);
  EXPECT_EQ(file[28] | file[29] << 8, 24);
  EXPECT_EQ(u32(34), 1920u * 480);
  size_t top_left = 54 + 479 * 1920;
  EXPECT_EQ(file[top_left + 2], 0xFF);
  // Exactly one entry in the directory, so saving leaves no other file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(FastBitmapFile, RowsArePaddedToFourBytes) {
  TFastBitmap bmp;
  bmp.SetSize(3, 2);
  // Three pixels take 9 bytes, padded to 12. Two rows give 24 bytes after the 54-byte header that
  // Image also holds.
  EXPECT_EQ(bmp.RowBytes, 12);
  bmp.SetPixel(2, 1, 7, 8, 9);  // bottom row, last pixel
  EXPECT_EQ(bmp.Image.size(), 54u + 24);
  // Row y = 1 is the bottom row, which is stored first. Pixel x = 2 therefore starts at 54 + 2*3 =
  // 54 + 6, and its three bytes 7, 8, 9 run to 54 + 8.
  EXPECT_EQ(bmp.Image[54 + 6], 7);
  EXPECT_EQ(bmp.Image[54 + 8], 9);
}

// An existing file keeps its 4 bytes, and a symlink counts as existing, so its target is never
// created. The directory still holds just the file and the link. A bitmap that was never sized
// reports kNotAllocated.
TEST_F(FastBitmapFile, NeverReplacesAFileOrFollowsALink) {
  TFastBitmap bmp;
  bmp.SetSize(4, 4);
  auto existing = dir_ / "MORV0000.bmp";
  { std::ofstream(existing) << "keep"; }
  EXPECT_EQ(bmp.SaveToFile(existing), TFastBitmap::kExists);
  EXPECT_EQ(Read(existing).size(), 4u);
  auto target = dir_ / "target";
  auto link = dir_ / "MORV0001.bmp";
  std::filesystem::create_symlink(target, link);
  EXPECT_EQ(bmp.SaveToFile(link), TFastBitmap::kExists);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
  TFastBitmap empty;
  EXPECT_EQ(empty.SaveToFile(dir_ / "x.bmp"), TFastBitmap::kNotAllocated);
}

}  // namespace
