// artkit: generates the client's graphics archives and looks inside archives.
//   artkit build FOLDER [--sans FONT] [--wide FONT] [--manifest FILE]
//   artkit manifest [--sans FONT] [--wide FONT]
//   artkit list ARCHIVE
//   artkit extract ARCHIVE (GROUP NUMBER | NAME) OUT.png
//   artkit text FOLDER FONT_INDEX TEXT OUT.png
//   artkit sounds FOLDER
//   artkit tilesets FOLDER
//   artkit icon SIZE OUT.png
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "library/archive.h"
#include "library/archive_file.h"
#include "library/frame_buffer.h"
#include "library/text.h"
#include "tools/artkit/art_set.h"
#include "tools/artkit/icon_art.h"
#include "tools/artkit/png_writer.h"
#include "tools/artkit/sound_files.h"
#include "tools/artkit/tileset_export.h"

namespace {

// Prints the command summary to standard error. Its return value of 2 is the exit status for any
// malformed command line, kept apart from the 1 that commands return when they fail.
int Usage() {
  std::cerr << "usage:\n"
               "  artkit build FOLDER [--sans FONT] [--wide FONT] [--manifest FILE]\n"
               "  artkit manifest [--sans FONT] [--wide FONT]\n"
               "  artkit list ARCHIVE\n"
               "  artkit extract ARCHIVE (GROUP NUMBER | NAME) OUT.png\n"
               "  artkit text FOLDER FONT_INDEX TEXT OUT.png\n"
               "  artkit sounds FOLDER\n"
               "  artkit tilesets FOLDER\n"
               "  artkit icon SIZE OUT.png\n";
  return 2;
}

// Reads the --sans, --wide and --manifest options; the remaining words are returned.
bool ParseOptions(const std::vector<std::string>& args, FontSources& fonts, std::string& manifest,
                  std::vector<std::string>& rest) {
  // Fonts start from the defaults, so each option overrides only the source it names. When an
  // option is repeated, its last value wins.
  fonts = DefaultFontSources();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--sans" || a == "--wide" || a == "--manifest") {
      // An option word with nothing after it fails the whole parse, which every caller reports as
      // usage.
      if (i + 1 >= args.size()) return false;
      // Picks the string the value lands in. For Manifest, a --manifest value fills a string it
      // never reads.
      std::string& target = a == "--sans" ? fonts.Sans : a == "--wide" ? fonts.Wide : manifest;
      target = args[++i];
    } else {
      rest.push_back(a);
    }
  }
  return true;
}

// A false result from BuildArtSet carries no detail, so the message names both typefaces.
bool Generate(const FontSources& fonts, ArtSet& set) {
  if (BuildArtSet(fonts, set)) return true;
  std::cerr << "artkit: cannot read the typefaces " << fonts.Sans << " and " << fonts.Wide << '\n';
  return false;
}

// Build needs exactly one positional word, the output folder. The manifest is written only after
// the archives succeed, so a failed archive write leaves no manifest file.
int Build(const std::vector<std::string>& args) {
  FontSources fonts;
  std::string manifest;
  std::vector<std::string> rest;
  if (!ParseOptions(args, fonts, manifest, rest) || rest.size() != 1) return Usage();
  ArtSet set;
  if (!Generate(fonts, set)) return 1;
  if (!WriteArchives(set, rest[0])) {
    std::cerr << "artkit: cannot write the archives into " << rest[0] << '\n';
    return 1;
  }
  if (!manifest.empty()) {
    std::ofstream file(manifest, std::ios::binary | std::ios::trunc);
    file << ManifestText(set);
    // The stream is checked after writing, so a file that cannot be opened and a failed write both
    // end with exit status 1.
    if (!file) {
      std::cerr << "artkit: cannot write " << manifest << '\n';
      return 1;
    }
  }
  return 0;
}

int Manifest(const std::vector<std::string>& args) {
  FontSources fonts;
  std::string unused;
  std::vector<std::string> rest;
  // Manifest accepts only options and prints the manifest to standard output.
  if (!ParseOptions(args, fonts, unused, rest) || !rest.empty()) return Usage();
  ArtSet set;
  if (!Generate(fonts, set)) return 1;
  std::cout << ManifestText(set);
  return 0;
}

// Opens and indexes one archive file; null with a message on failure.
std::unique_ptr<TArchiveFile> OpenArchive(const std::string& file_name,
                                          LinkedList<TSpriteBitmap>& entries) {
  auto file = TArchiveFile::OpenFile(file_name);
  // A file that opens but has zero length is reported as unopenable before LoadArchive sees it.
  if (file == nullptr || file->Length() == 0) {
    std::cerr << "artkit: cannot open " << file_name << '\n';
    return nullptr;
  }
  if (LoadArchive(*file, entries) != kArchiveOk) {
    std::cerr << "artkit: " << file_name << " is damaged\n";
    return nullptr;
  }
  // List and Extract hold the returned file in scope for as long as they use the entries.
  return file;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  LinkedList<TSpriteBitmap> entries(true);
  auto file = OpenArchive(args[0], entries);
  if (file == nullptr) return 1;
  // Stops at a null node or at a node without data. Each line shows group, number, size, colour
  // key in hex, lzo or raw storage, stored size and name.
  for (auto* node = entries.First; node != nullptr && node->Data != nullptr; node = node->Next) {
    const TSpriteBitmap& e = *node->Data;
    std::printf("%2u %5u %4dx%-4d key %06X %s %8u %s\n", e.Group, e.Id, e.Width, e.Height,
                e.ColourKey, e.Compressed ? "lzo" : "raw", e.StoredSize, e.Name.c_str());
  }
  return 0;
}

// Loads the picture's pixels and writes them as PNG (top-down RGB).
bool SavePicture(TSpriteBitmap& picture, const std::string& out) {
  // Unlock runs on every path, including a damaged or unloaded picture, before any PNG is written.
  picture.Lock();
  bool ok = picture.Loaded && !picture.Damaged && picture.PixelData != nullptr;
  std::vector<uint8_t> rgb;
  if (ok) {
    rgb.reserve(picture.Size);
    for (int32_t y = 0; y < picture.Height; ++y) {
      for (int32_t x = 0; x < picture.Width; ++x) {
        // PixelOffset maps the top-down x, y to the stored layout. The stored pixel holds red in
        // its third byte, so the bytes are reversed into the red-first order WritePng takes.
        const uint8_t* p = picture.PixelData + PixelOffset(x, y, picture.Width, picture.Height);
        rgb.insert(rgb.end(), {p[2], p[1], p[0]});
      }
    }
  }
  picture.Unlock();
  // ok short-circuits, so the empty rgb of a failed load never reaches WritePng.
  return ok && WritePng(out, picture.Width, picture.Height, rgb);
}

int Extract(const std::vector<std::string>& args) {
  // Three words select by name (ARCHIVE NAME OUT.png) and four select by group and number. The
  // output path is the last word in both forms.
  if (args.size() != 3 && args.size() != 4) return Usage();
  LinkedList<TSpriteBitmap> entries(true);
  auto file = OpenArchive(args[0], entries);
  if (file == nullptr) return 1;
  TSpriteBitmap* picture = nullptr;
  if (args.size() == 4) {
    // atoi gives 0 for a non-numeric word, and the casts wrap values outside 0..65535; for
    // example, 65537 looks up number 1.
    const int group = std::atoi(args[1].c_str()), id = std::atoi(args[2].c_str());
    picture =
        FindInListByGroupAndId(entries, static_cast<uint16_t>(group), static_cast<uint16_t>(id));
  } else {
    picture = FindByName(entries, args[1]);
  }
  if (picture == nullptr) {
    std::cerr << "artkit: no such picture\n";
    return 1;
  }
  if (!SavePicture(*picture, args.back())) {
    std::cerr << "artkit: cannot extract the picture\n";
    return 1;
  }
  return 0;
}

// Draws a sample text with the client's own text drawing: black, then white on dark.
int Text(const std::vector<std::string>& args) {
  if (args.size() != 4) return Usage();
  TGraphicsArchives archives;
  if (archives.IndexArchives(args[0]) != kArchiveOk) {
    std::cerr << "artkit: the archives in " << args[0] << " do not index\n";
    return 1;
  }
  const int32_t font = std::atoi(args[1].c_str());
  const std::string& text = args[2];
  // The picture is the text width plus 4 pixels on each side, at least 8 wide. Its height holds
  // two text lines plus 12 pixels, so a 12-pixel line gives a picture 36 pixels high.
  const int32_t width = std::max(TextWidth(*archives.FontGlyphs, font, text) + 8, 8);
  const int32_t line = std::max(TextHeight(*archives.FontGlyphs, font, text), 1);
  TCanvasPort port(0, 0, static_cast<int16_t>(width), static_cast<int16_t>(line * 2 + 12), nullptr);
  TDrawingInterface& surface = *port.Surface;
  for (int32_t y = 0; y < surface.Height; ++y)
    for (int32_t x = 0; x < surface.Width; ++x)
      surface.SetPixel(x, y, y < line + 6 ? 0xE0E0E0 : 0x402010);
  DrawText(*archives.FontGlyphs, &port, 4, 3, font, text, 0, 0);
  DrawText(*archives.FontGlyphs, &port, 4, line + 9, font, text, 0xFFFFFF, 0);
  std::vector<uint8_t> rgb;
  for (int32_t y = 0; y < surface.Height; ++y) {
    for (int32_t x = 0; x < surface.Width; ++x) {
      // The pixel holds red in its low byte and blue in bits 16 to 23, so it is unpacked low byte
      // first into red-first order.
      const uint32_t c = surface.GetPixel(x, y);
      rgb.insert(rgb.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                             static_cast<uint8_t>(c >> 16)});
    }
  }
  return WritePng(args[3], surface.Width, surface.Height, rgb) ? 0 : 1;
}

// Writes the sample music and sound effects into FOLDER/mfx and FOLDER/sfx.
int Sounds(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  if (!WriteSoundFiles(BuildSoundFiles(), args[0])) {
    std::cerr << "artkit: cannot write the sound files into " << args[0] << '\n';
    return 1;
  }
  return 0;
}

// Writes the map pictures as the map editor's tilesets into FOLDER.
int Tilesets(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  if (!WriteTilesets(args[0])) {
    std::cerr << "artkit: cannot write the tilesets into " << args[0] << '\n';
    return 1;
  }
  return 0;
}

// Writes the program's icon, SIZE x SIZE pixels, for desktop menus.
int Icon(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  char* end = nullptr;
  const long size = std::strtol(args[0].c_str(), &end, 10);
  // strtol must consume the whole word, so "64px" or an empty word is a usage error. The size is
  // limited to 16..1024 before the narrowing cast.
  if (end == args[0].c_str() || *end != '\0' || size < 16 || size > 1024) return Usage();
  const int side = static_cast<int>(size);
  return WritePngRgba(args[1], side, side, BuildIconRgba(side)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // Everything after the command word becomes args, so args[0] is the first word after the
  // command. An unknown command prints usage.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "build") return Build(args);
  if (command == "manifest") return Manifest(args);
  if (command == "list") return List(args);
  if (command == "extract") return Extract(args);
  if (command == "text") return Text(args);
  if (command == "sounds") return Sounds(args);
  if (command == "tilesets") return Tilesets(args);
  if (command == "icon") return Icon(args);
  return Usage();
}
