// Loads an archive from arbitrary bytes and draws every entry, plain, cut, mirrored and
// scaled; then indexes it as the client's archives.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/archive.h"
#include "library/archive_file.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"

namespace {
constexpr uint32_t kDeriveLimit = 256 * 256 * 3;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  auto file = TArchiveFile::FromBytes(bytes);
  LinkedList<TSpriteBitmap> entries(true);
  if (LoadArchive(*file, entries) != kArchiveOk) return 0;

  TDrawingInterface surface(64, 48, nullptr);
  TCanvasPort port(&surface, 4, 3, 50, 40);
  TSprite sprite(&port);
  for (auto* node = entries.First; node != nullptr && node->Data != nullptr; node = node->Next) {
    TSpriteBitmap* bitmap = node->Data;
    sprite.SetBitmap(bitmap, false);
    sprite.Translucency = static_cast<uint8_t>(bitmap->Info1);
    sprite.Draw(bitmap->Info2 % 80, bitmap->Info3 % 60);
    // Derived pictures run the same code at any size; big ones only slow the search.
    if (bitmap->Size > kDeriveLimit) {
      sprite.ReleaseImage();
      bitmap->Unload();
      continue;
    }
    auto cut = TSpriteBitmap::MakeCutOut(bitmap, bitmap->Info2 % 8, bitmap->Info3 % 8,
                                         bitmap->Width / 2 + 1, bitmap->Height / 2 + 1, true);
    auto mirror = TSpriteBitmap::MakeMirror(bitmap);
    auto scaled = TSpriteBitmap::MakeFitted(bitmap, 7, 5);
    for (TSpriteBitmap* derived : {cut.get(), mirror.get(), scaled.get()}) {
      sprite.SetBitmap(derived, false);
      sprite.Draw(-1, -1);
    }
    sprite.ReleaseImage();
    bitmap->Unload();
  }

  TGraphicsArchives gfx;
  gfx.IndexOpened(TArchiveFile::FromBytes({}), TArchiveFile::FromBytes(bytes));
  return 0;
}
