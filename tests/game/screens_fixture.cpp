/*
 * Runs a dev server on a system-chosen port with message and chat rate limits off, and drives a
 * headless client against it by injecting window events. The server's OnFrame files each received
 * payload under its frame type, and the log sink keeps the dispatch lines. Each Pass runs one
 * client loop pass inside the interface's toolkit scope, then the optional AlsoEachPass hook, then
 * one server pump, so input and replies take effect over the passes each helper runs after
 * injecting. The notice and dialog helpers find windows and buttons by walking control lists.
 */
#include "tests/game/screens_fixture.h"

#include <unistd.h>

#include "library/bit_stream.h"
#include "protocol/field_codecs.h"
#include "protocol/messages.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/toolkit.h"

// The count takes 2 bits, so a list holds at most three characters, and each level takes 7 bits, 0
// to 127; the stream is padded to a whole byte, so an empty list comes out as a single byte.
std::vector<uint8_t> CharacterListBytes(const std::vector<ListedCharacter>& characters) {
  TBitStream p;
  p.WriteBits(static_cast<uint32_t>(characters.size()), 2);
  for (const ListedCharacter& c : characters) {
    WriteName(p, c.Name);
    p.WriteBits(c.Level, 7);
    WriteLook(p, c.Look);
  }
  p.PadToByte();
  return p.ReadAll();
}

// The process id and a counter give each fixture its own user folder, so a config written by one
// test never reaches another.
ScreensTest::ScreensTest() {
  static int counter = 0;
  user = std::filesystem::temp_directory_path() /
         ("morvane_screens_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(user);
  previous_sink = SetLogSink([this](LogLevel, std::string_view category, std::string_view text) {
    if (category == "dispatch") log.emplace_back(text);
  });
  ServerOptions options;
  options.Port = 0;
  // The scripted player types and clicks at machine speed: the server holds no rate to it.
  options.MaxMessagesPerSecond = 0;
  options.MaxChatLinesPerSecond = 0;
  server = std::make_unique<TDevServer>(options);
  std::string error;
  EXPECT_TRUE(server->Start(&error)) << error;
  server->OnFrame = [this](SessionId, const ClientFrame& frame) {
    received[frame.Type].push_back(frame.Payload);
  };
}

// The client is torn down while the server and this fixture's log sink still stand; the previous
// sink goes back before the server stops and the folder is removed.
ScreensTest::~ScreensTest() {
  client.reset();
  SetLogSink(std::move(previous_sink));
  server.reset();
  std::filesystem::remove_all(user);
}

bool ScreensTest::StartClient(bool soft_pad) {
  ServerAddress address;
  address.Port = server->Port();
  platform::Platform headless = platform::CreateHeadlessPlatform(&clock, &window, &identity);
  auto recording = std::make_unique<platform::RecordingAudio>();
  audio = recording.get();
  headless.audio = std::move(recording);
  client = std::make_unique<Client>(std::move(headless),
                                    ClientFolders{MORVANE_BUILT_ARCHIVES, user.string()}, address);
  client->Config.ScreenMode = 2;
  client->Config.SoftPad = soft_pad;
  // The config file would override the settings: write it from them first.
  WriteConfig((user / "config.ini").string(), client->Config);
  if (!client->Startup()) return false;
  client->BuildWorldPictures();
  client->FixedHour = 3;
  client->FixedClock = "12:34:56";
  // Pass runs the loop started here, so StartClient has to succeed before any input helper is
  // used.
  client->Loop->Start();
  return true;
}

void ScreensTest::Pass() {
  {
    ZO_ToolkitScope scope(*client->Interface);
    client->Loop->RunPass();
  }
  if (AlsoEachPass) AlsoEachPass();
  server->Pump(1);
}

// The condition is checked before each pass and once more after the last, so a limit of n allows n
// + 1 checks, and a limit of 0 only checks.
bool ScreensTest::PassUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    Pass();
  }
  return done();
}

void ScreensTest::Click(int x, int y) {
  window->Inject([x, y](platform::WindowEventSink& sink) {
    sink.OnMouseMove(x, y);
    sink.OnMouseDown(platform::MouseButton::kLeft, x, y);
    sink.OnMouseUp(platform::MouseButton::kLeft, x, y);
  });
  Pass();  // captured at the end of this pass
  Pass();
}

void ScreensTest::RightClick(int x, int y) {
  window->Inject([x, y](platform::WindowEventSink& sink) {
    sink.OnMouseMove(x, y);
    sink.OnMouseDown(platform::MouseButton::kOther, x, y);
    sink.OnMouseUp(platform::MouseButton::kOther, x, y);
  });
  Pass();
  Pass();
}

void ScreensTest::ClickCentre(const ZO_Control* control) {
  ASSERT_NE(control, nullptr);
  Click(static_cast<int>(control->X()) + control->Width() / 2,
        static_cast<int>(control->Y()) + control->Height() / 2);
}

// The press, the move and the release each get their own passes, so the client sees the button
// held while the pointer moves; in selects another headless window.
void ScreensTest::DragTo(int from_x, int from_y, int to_x, int to_y, platform::HeadlessWindow* in) {
  platform::HeadlessWindow* target = in != nullptr ? in : window;
  target->Inject([=](platform::WindowEventSink& sink) {
    sink.OnMouseMove(from_x, from_y);
    sink.OnMouseDown(platform::MouseButton::kLeft, from_x, from_y);
  });
  Pass();
  target->Inject([=](platform::WindowEventSink& sink) { sink.OnMouseMove(to_x, to_y); });
  Pass();
  Pass();
  Pass();
  target->Inject([=](platform::WindowEventSink& sink) {
    sink.OnMouseUp(platform::MouseButton::kLeft, to_x, to_y);
  });
  Pass();
  Pass();
}

void ScreensTest::DoubleClick(int x, int y, platform::HeadlessWindow* in) {
  (in != nullptr ? in : window)->Inject([x, y](platform::WindowEventSink& sink) {
    sink.OnMouseMove(x, y);
    for (int i = 0; i < 2; ++i) {
      sink.OnMouseDown(platform::MouseButton::kLeft, x, y);
      sink.OnMouseUp(platform::MouseButton::kLeft, x, y);
    }
  });
  Pass();
  Pass();
}

// The amount is written straight into the field and a pass runs before the click, so the prompt
// holds the amount when OK is pressed.
void ScreensTest::ConfirmAmount(ZO_DropWindow* prompt, const std::string& amount) {
  ASSERT_NE(prompt, nullptr);
  prompt->AmountField->Text = amount;
  Pass();
  // OK is the left one of the two buttons.
  for (auto* node = prompt->Window->Children->First; node != nullptr && node->Data != nullptr;
       node = node->Next) {
    auto* button = dynamic_cast<ZO_Button*>(node->Data);
    if (button != nullptr && button->X() < prompt->Window->X() + prompt->Window->Width() / 2) {
      ClickCentre(button);
      return;
    }
  }
  ADD_FAILURE() << "the prompt has no OK button";
}

void ScreensTest::Type(const std::string& text) {
  for (char ch : text) {
    // Letters, digits and the space have keys; other characters come as from a key the client
    // has no code for.
    const bool letter = ch >= 'a' && ch <= 'z';
    const bool keyed = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ';
    // Lower-case letters take the key of their capital, so 'a' sends key 'A', 65; characters
    // without a key send only the text, with key 0.
    const int key = letter ? ch - 'a' + 'A' : keyed ? ch : 0;
    window->Inject([key, ch](platform::WindowEventSink& sink) {
      if (key != 0) sink.OnKeyDown(key);
      sink.OnText(std::string(1, ch), key);
      if (key != 0) sink.OnKeyUp(key);
    });
  }
  Pass();
  Pass();
}

void ScreensTest::PressKey(int vk) {
  window->Inject([vk](platform::WindowEventSink& sink) {
    sink.OnKeyDown(vk);
    sink.OnKeyUp(vk);
  });
  Pass();
  Pass();
}

// No pass runs here: the key stays held until a later call releases it, and the caller runs passes
// in between.
void ScreensTest::HoldKey(int vk, bool down) {
  window->Inject([vk, down](platform::WindowEventSink& sink) {
    if (down) {
      sink.OnKeyDown(vk);
    } else {
      sink.OnKeyUp(vk);
    }
  });
}

// The scan keeps the last notice in control order, or null when none is open; the walk stops at a
// node without data.
ZO_NoticeWindow* ScreensTest::OpenNotice() const {
  ZO_NoticeWindow* found = nullptr;
  for (auto* node = client->Interface->AllControls.First; node != nullptr && node->Data != nullptr;
       node = node->Next) {
    if (auto* notice = dynamic_cast<ZO_NoticeWindow*>(node->Data)) found = notice;
  }
  return found;
}

std::string ScreensTest::NoticeText() const {
  ZO_NoticeWindow* notice = OpenNotice();
  if (notice == nullptr) return "";
  std::string text;
  for (ZO_TextLabel* line : notice->Lines) text += (text.empty() ? "" : "\n") + line->Text;
  return text;
}

std::string ScreensTest::NoticeTitle() const {
  ZO_NoticeWindow* notice = OpenNotice();
  return notice != nullptr ? notice->Title->Text : "";
}

void ScreensTest::ClickNoticeButton() {
  ZO_NoticeWindow* notice = OpenNotice();
  ASSERT_NE(notice, nullptr);
  for (auto* node = notice->Window->Children->First; node != nullptr && node->Data != nullptr;
       node = node->Next) {
    if (dynamic_cast<ZO_Button*>(node->Data) != nullptr) {
      ClickCentre(node->Data);
      break;
    }
  }
}

// The leftmost button counts as OK, and null comes back when the dialog has no button.
ZO_Button* ScreensTest::OkButton(ZO_Dialog* dialog) {
  ZO_Button* ok = nullptr;
  for (auto* node = dialog->Window->Children->First; node != nullptr && node->Data != nullptr;
       node = node->Next) {
    auto* button = dynamic_cast<ZO_Button*>(node->Data);
    if (button != nullptr && (ok == nullptr || button->X() < ok->X())) ok = button;
  }
  return ok;
}

void ScreensTest::CloseNotice() {
  ClickNoticeButton();
  EXPECT_EQ(OpenNotice(), nullptr);
}

// The second start button leads to the login screen; the account is typed before any field is
// clicked, the password after a click on its field, and the first slot's login is clicked without
// waiting for the world.
void ScreensTest::LogInAndChoose(const std::string& account, const std::string& password) {
  ClickCentre(Screens().Start.Buttons[1]);
  ASSERT_TRUE(PassUntil([&] { return Screens().Login.Standard->Visible; }));
  Type(account);
  ClickCentre(Screens().Login.Password);
  Type(password);
  PressKey(kVkEnter);
  ASSERT_TRUE(PassUntil([&] { return Screens().CharacterScreenVisible(); }));
  ClickCentre(Screens().Characters.Slots[0].Login);
}

void ScreensTest::Draw() {
  ZO_ToolkitScope scope(*client->Interface);
  client->DrawFrame();
}

SessionId ScreensTest::Session() const {
  const std::vector<SessionId> sessions = server->Sessions();
  return sessions.empty() ? 0 : sessions.back();
}
