/*
 * Tests Client start-up and its first passes against a headless platform in a temporary folder.
 * The areas covered are config.ini reading, rewriting and backup, the chat log, screen modes and
 * window borders, graphics archive failures, frame presentation and resizing, F12 scaling,
 * keys.ini bindings, and events reaching the input queues. Each test first writes a minimal
 * gfx.dat, since start-up fails without one. The fixture's clock, window and identity pointers are
 * set by each MakeClient to that client's platform objects, so they are only read after it.
 */
#include "app/client.h"

#include <gtest/gtest.h>

#include "game/screens/screens.h"
#include "library/archive.h"
#include "library/archive_writer.h"
#include "library/bit_stream.h"
#include "library/frame_buffer.h"
#include "library/log.h"
#include "library/text.h"
#include "platform/headless/headless_platform.h"
#include "tests/temp_folder.h"
#include "world/picture_tables.h"

namespace {

// The smallest archive start-up accepts: one tiny glyph per font and character code, and a
// four-pixel picture for each picture the start-up tables cut (four frames of the widest).
void WriteGlyphArchive(const std::string& path, const std::string& skip = "") {
  TArchiveWriter writer;
  for (const ZO_PictureRef& ref : TPictureTables::StartupPictures()) {
    ArchiveEntry e;
    e.Width = 4;
    e.Height = 1;
    e.Group = ref.Group;
    e.Id = ref.Id;
    // Twelve bytes serve both the 4×1 pictures and the 2×2 glyphs.
    e.Pixels.assign(12, 0);
    // A failed ASSERT inside this void helper returns from the helper only. The test itself goes
    // on and meets the damaged or missing archive.
    ASSERT_EQ(writer.Add(e, false), TArchiveWriter::kWritten);
  }
  for (uint16_t id : ScreenPictures()) {  // the start screens' pictures of group 1
    ArchiveEntry e;
    e.Width = 4;
    e.Height = 1;
    e.Group = 1;
    e.Id = id;
    e.Pixels.assign(12, 0);
    ASSERT_EQ(writer.Add(e, false), TArchiveWriter::kWritten);
  }
  for (int f = 0; f < kFontCount; ++f) {
    for (int c = 32; c <= 255; ++c) {
      ArchiveEntry e;
      e.Width = 2;
      e.Height = 2;
      e.Group = kGlyphGroup;
      // Each font takes a block of 256 ids: font 1, code 65 gives id 321.
      e.Id = static_cast<uint16_t>(f * 256 + c);
      e.Name = std::string(kFontNames[f]) + std::to_string(c);
      e.Pixels.assign(12, 0);
      // The name is built before the check because `skip` is matched against it. With no skip
      // given, no entry is left out.
      if (e.Name == skip) continue;
      ASSERT_EQ(writer.Add(e, false), TArchiveWriter::kWritten);
    }
  }
  ASSERT_EQ(writer.Save(path), TArchiveWriter::kWritten);
}

class ClientTest : public ::testing::Test {
 protected:
  std::unique_ptr<Client> MakeClient() {
    // Both client folders are the temp folder, so every file start-up reads or writes is under
    // dir.
    ClientFolders folders{dir.path, dir.path};
    auto client = std::make_unique<Client>(
        platform::CreateHeadlessPlatform(&clock, &window, &identity), folders, ServerAddress{});
    return client;
  }

  TempFolder dir;
  platform::HeadlessClock* clock = nullptr;
  platform::HeadlessWindow* window = nullptr;
  platform::MemoryIdentityStore* identity = nullptr;
};

TEST_F(ClientTest, StartsWithDefaultsWritesTheConfigAndGoesFullScreen) {
  WriteGlyphArchive(dir.path + "/gfx.dat");
  auto client = MakeClient();
  ASSERT_TRUE(client->Startup());
  EXPECT_TRUE(window->message_boxes.empty());
  // No config.ini existed, so start-up writes the default settings' listing.
  EXPECT_EQ(dir.Read("config.ini"), ConfigText(Settings{}));
  EXPECT_TRUE(dir.Exists("screen"));
  EXPECT_TRUE(window->opened);
  EXPECT_EQ(window->options.width, 640);
  EXPECT_EQ(window->options.height, 480);
  EXPECT_TRUE(client->IsFullscreen);  // the default screen mode
  EXPECT_EQ(client->GameServerHost, "127.0.0.1");
  ASSERT_NE(client->ChatLogStream, nullptr);
  EXPECT_TRUE(dir.Exists("chatlog.txt"));
}

TEST_F(ClientTest, ChatLogIsAppendedToAndAnUnopenableOneIsNoError) {
  WriteGlyphArchive(dir.path + "/gfx.dat");
  dir.Write("chatlog.txt", "old line\r\n");
  {
    auto client = MakeClient();
    ASSERT_TRUE(client->Startup());
    ASSERT_NE(client->ChatLogStream, nullptr);
    client->ChatLogStream->WriteLine("new line");
  }
  // WriteLine adds the CRLF line end, after the old content.
  EXPECT_EQ(dir.Read("chatlog.txt"), "old line\r\nnew line\r\n");

  std::remove((dir.path + "/chatlog.txt").c_str());
  // Opening the log then fails. Start-up still succeeds, with no stream and no message box.
  MakeFolder(dir.path + "/chatlog.txt");  // a folder where the file should be
  auto client = MakeClient();
  EXPECT_TRUE(client->Startup());
  EXPECT_EQ(client->ChatLogStream, nullptr);
  EXPECT_TRUE(window->message_boxes.empty());
}

TEST_F(ClientTest, ScreenModesSetBorderAndFullScreen) {
  struct Case {
    const char* mode;
    const char* sizeable;
    platform::WindowBorder border;
  };
  const Case cases[] = {
      {"nofullscreen", "false", platform::WindowBorder::kNone},
      {"window", "false", platform::WindowBorder::kFixed},
      {"window", "true", platform::WindowBorder::kResizable},
  };
  WriteGlyphArchive(dir.path + "/gfx.dat");
  for (const Case& c : cases) {
    Settings s;
    // Parsing and rewriting yields the full ten-setting listing with just these two values
    // changed.
    ParseConfig(std::string("screenmode=") + c.mode + "\r\nsizeable=" + c.sizeable + "\r\n", s);
    dir.Write("config.ini", ConfigText(s));
    auto client = MakeClient();
    ASSERT_TRUE(client->Startup());
    // None of these modes is full screen, in contrast to the default.
    EXPECT_FALSE(client->IsFullscreen) << c.mode;
    EXPECT_EQ(window->options.border, c.border) << c.mode << c.sizeable;
  }
}

TEST_F(ClientTest, TenSettingLinesAreLeftAsTheyAre) {
  WriteGlyphArchive(dir.path + "/gfx.dat");
  const std::string ten =
      "screenmode=window\r\nchatlog=on\r\nsfx=on\r\nmusic=on\r\nrunclient=on\r\nsoftpad=off\r\n"
      "sizeable=false\r\nresizingmethod=normal\r\nstayontop=off\r\nwhatever=1\r\n";
  // All ten lines contain "=", including the unknown key "whatever". That is enough for start-up
  // to keep the file byte for byte.
  dir.Write("config.ini", ten);
  ASSERT_TRUE(MakeClient()->Startup());
  EXPECT_EQ(dir.Read("config.ini"), ten);
  EXPECT_FALSE(dir.Exists("config.ini.bak"));

  // Nine setting lines and one without "=": rewritten, with a backup.
  const std::string nine = "screenmode=window\r\nnot a setting\r\nmusic=off\r\n";
  dir.Write("config.ini", nine);
  auto client = MakeClient();
  ASSERT_TRUE(client->Startup());
  // The backup holds the file exactly as it was before the rewrite.
  EXPECT_EQ(dir.Read("config.ini.bak"), nine);
  EXPECT_EQ(dir.Read("config.ini"), ConfigText(client->Config));
  // The value read from the short file is applied before the rewrite.
  EXPECT_FALSE(client->Config.Music);

  // Eleven setting lines, one repeated: rewritten, so the repetition disappears.
  dir.Write("config.ini", ten + "music=off\r\n");
  auto again = MakeClient();
  ASSERT_TRUE(again->Startup());
  EXPECT_EQ(dir.Read("config.ini"), ConfigText(again->Config));
  EXPECT_FALSE(again->Config.Music);
  // "screenmode=window" reads as mode 2.
  EXPECT_EQ(again->Config.ScreenMode, 2);
}

TEST_F(ClientTest, MissingOrDamagedArchivesEndStartUpWithTheGraphicsError) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}},
      {"glyph ver16b200 missing",
       [](const std::string& folder) { WriteGlyphArchive(folder + "/gfx.dat", "ver16b200"); }},
      {"truncated",
       [this](const std::string& folder) {
         // The archive is written whole, then cut to the first half of its bytes.
         WriteGlyphArchive(folder + "/gfx.dat");
         std::string bytes = dir.Read("gfx.dat");
         dir.Write("gfx.dat", bytes.substr(0, bytes.size() / 2));
       }},
  };
  for (const Case& c : cases) {
    // The previous case's archive is removed, so "missing" really finds none.
    std::remove((dir.path + "/gfx.dat").c_str());
    c.make(dir.path);
    auto client = MakeClient();
    EXPECT_FALSE(client->Startup()) << c.what;
    // There is exactly one error box: the fixed graphics message, with an error icon. The loop is
    // also asked to quit.
    ASSERT_EQ(window->message_boxes.size(), 1u) << c.what;
    EXPECT_EQ(window->message_boxes[0].title, "Morvane - Fatal error");
    EXPECT_EQ(window->message_boxes[0].text, kFatalGraphics);
    EXPECT_EQ(window->message_boxes[0].icon, platform::MessageIcon::kError);
    EXPECT_TRUE(client->Loop->State.QuitRequested);
  }
}

TEST_F(ClientTest, RunsUntilClosedAndPresentsFrames) {
  WriteGlyphArchive(dir.path + "/gfx.dat");
  auto client = MakeClient();
  ASSERT_TRUE(client->Startup());
  // Resizing before the loop runs leaves the output size alone.
  window->Resize(1280, 960);
  client->Loop->Start();
  for (int i = 0; i < 10; ++i) client->Loop->RunPass();
  // LoopStarted is still false, so the earlier resize did not reach the output size.
  EXPECT_EQ(client->Screen->Surface->OutWidth, 640);
  // This is set by hand here, since the test runs passes itself rather than the client's loop.
  client->LoopStarted = true;
  window->Resize(1280, 960);
  for (int i = 0; i < 10; ++i) client->Loop->RunPass();
  EXPECT_EQ(client->Screen->Surface->OutWidth, 1280);
  EXPECT_EQ(client->Screen->Surface->OutHeight, 960);
  // High quality is the default resizing method.
  EXPECT_TRUE(client->Screen->Surface->HighQuality);
  // An idle loop draws every fifth pass, so 20 passes give at least 4 presents.
  EXPECT_GE(window->presents, 4);
  // The presented frame keeps the game's 640 width while the output is 1280.
  EXPECT_EQ(window->last_width, 640);

  window->Inject([](platform::WindowEventSink& s) { s.OnClose(); });
  int passes = 0;
  while (client->Loop->RunPass()) ASSERT_LT(++passes, 10);
}

// "ResizingMethod=integer" asks the window for whole-factor scaling; F12 cycles the three
// methods for this run, the window and the frame buffer's filter following, while config.ini
// stays as it was read. Alt+Enter still only toggles full screen.
TEST_F(ClientTest, ScalingKeyCyclesTheResizingMethods) {
  WriteGlyphArchive(dir.path + "/gfx.dat");
  Settings s;
  s.ScreenMode = 2;
  s.ResizingMethod = kResizeInteger;
  dir.Write("config.ini", ConfigText(s));
  auto client = MakeClient();
  ASSERT_TRUE(client->Startup());
  // The integer method asks the window for whole-factor scaling straight from start-up.
  EXPECT_EQ(window->scaling, platform::Scaling::kWholeFactor);
  client->Loop->Start();
  client->LoopStarted = true;
  window->Resize(1920, 1080);
  client->Loop->RunPass();

  struct Step {
    int method;
    platform::Scaling scaling;
    bool smooth;
  };
  // Starting from integer, each F12 moves on: normal, then high quality, then back to integer.
  const Step steps[] = {
      {kResizeNormal, platform::Scaling::kStretch, false},
      {kResizeHighQuality, platform::Scaling::kStretch, true},
      {kResizeInteger, platform::Scaling::kWholeFactor, false},
  };
  for (const Step& step : steps) {
    window->Inject([](platform::WindowEventSink& sink) {
      // Key 123 is F12, pressed and released so that one press is seen.
      sink.OnKeyDown(123);
      sink.OnKeyUp(123);
    });
    for (int i = 0; i < 6; ++i) client->Loop->RunPass();  // captured, routed, drawn
    EXPECT_EQ(client->Config.ResizingMethod, step.method);
    EXPECT_EQ(window->scaling, step.scaling) << step.method;
    EXPECT_EQ(window->last_smooth, step.smooth) << step.method;
    // The output keeps the 1920 width of the earlier resize through every method.
    EXPECT_EQ(window->last_out_width, 1920) << step.method;
  }
  window->Inject([](platform::WindowEventSink& sink) {
    // Alt (18) is held while Enter (13) is pressed.
    sink.OnKeyDown(18);
    sink.OnKeyDown(13);
  });
  for (int i = 0; i < 3; ++i) client->Loop->RunPass();
  EXPECT_TRUE(client->IsFullscreen);
  EXPECT_EQ(client->Config.ResizingMethod, kResizeInteger);
  // The method cycled by F12 is not saved, so config.ini keeps the text written above.
  EXPECT_EQ(dir.Read("config.ini"), ConfigText(s));
}

// keys.ini beside config.ini: a rebound arrow reaches the game as the arrow; a missing file is
// written as the commented template; a damaged one gives the default keys and one log line.
TEST_F(ClientTest, KeyBindingsComeFromKeysIni) {
  WriteGlyphArchive(dir.path + "/gfx.dat");
  std::vector<std::string> warnings;
  // Only "keys" warnings are collected. The previous sink is restored at the end of the test.
  LogSink previous = SetLogSink([&](LogLevel level, std::string_view category, std::string_view t) {
    if (level == LogLevel::kWarning && category == "keys") warnings.emplace_back(t);
  });
  struct Case {
    const char* what;
    std::optional<std::string> file;
    int delivered;  // what the W key reaches the game as
    size_t warnings;
  };
  const Case cases[] = {
      {"missing", std::nullopt, 'W', 0},
      {"Up on W", "; walking with W\r\nUp=W\r\n", 38, 0},
      {"damaged", "Up=W\nUp=Q\n", 'W', 1},
      {"garbage", std::string("\x7f\x45LF\x02\x01\x01\0\0", 10), 'W', 1},
  };
  for (const Case& c : cases) {
    warnings.clear();
    // Each case starts with no keys.ini, so "missing" leads start-up to write the template.
    std::remove((dir.path + "/keys.ini").c_str());
    if (c.file) dir.Write("keys.ini", *c.file);
    auto client = MakeClient();
    ASSERT_TRUE(client->Startup()) << c.what;
    EXPECT_EQ(warnings.size(), c.warnings) << c.what;
    if (!c.file) {
      EXPECT_EQ(dir.Read("keys.ini"), platform::KeyBindingsTemplate());
    } else {
      EXPECT_EQ(dir.Read("keys.ini"), *c.file) << c.what;  // never rewritten
    }
    client->Loop->Start();
    window->InjectKey('W', true);
    // The pass takes window events into the queue at its end. Nothing has routed the key yet, so
    // it is still there to inspect.
    client->Loop->RunPass();
    ASSERT_EQ(client->Input.KeyQueue.Count, 1) << c.what;
    EXPECT_EQ(client->Input.KeyQueue.Events[0].Key, c.delivered) << c.what;
    EXPECT_TRUE(client->Input.IsKeyDown(c.delivered)) << c.what;
  }
  SetLogSink(std::move(previous));
}

TEST_F(ClientTest, KeyAndMouseEventsReachTheQueues) {
  WriteGlyphArchive(dir.path + "/gfx.dat");
  auto client = MakeClient();
  ASSERT_TRUE(client->Startup());
  // The client's sink methods are called directly, bypassing the window.
  client->OnKeyDown(65);
  client->OnText("a", 65);
  // Two bytes give two typed characters with no key, 0xE4 then '+'.
  client->OnText("\xE4+", 0);  // one event per character, in order
  // An "other" button is queued as button 2.
  client->OnMouseDown(platform::MouseButton::kOther, 10, 20);
  client->OnKeyDown(300);  // never from the back ends; ignored rather than trusted
  // That is one press, one typed "a" and two typed characters; the out-of-range key added nothing.
  ASSERT_EQ(client->Input.KeyQueue.Count, 4);
  const KeyEvent* keys = client->Input.KeyQueue.Events.data();
  EXPECT_EQ(keys[0].Kind, kKeyPressed);
  EXPECT_EQ(keys[0].Char, 0);
  EXPECT_EQ(keys[1].Kind, kKeyTyped);
  EXPECT_EQ(keys[1].Key, 65);
  EXPECT_EQ(keys[1].Char, 'a');
  EXPECT_EQ(keys[2].Char, 0xE4);
  EXPECT_EQ(keys[3].Char, '+');
  ASSERT_EQ(client->Input.MouseQueue.Count, 1);
  EXPECT_EQ(client->Input.MouseQueue.Events[0].Button, 2);
  EXPECT_EQ(client->Input.MouseQueue.Events[0].Y, 20);
}

}  // namespace
