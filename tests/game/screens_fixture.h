#pragma once

// The whole client on the headless back end and the dev server in-process on an ephemeral
// port; the test scripts the server's answers and drives the client through its main loop
// with window input.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/client.h"
#include "game/dispatch/dispatcher.h"
#include "game/screens/screens.h"
#include "library/log.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/recording_audio.h"
#include "protocol/look_codec.h"
#include "server/net/dev_server.h"
#include "tests/game/game_visible_flow.h"
#include "ui/dialogs.h"

// One character as the scripted server lists it.
struct ListedCharacter {
  std::string Name;
  uint32_t Level = 1;
  CharacterLook Look;
};

// A character list payload (server kinds 4, 7 and 9).
std::vector<uint8_t> CharacterListBytes(const std::vector<ListedCharacter>& characters);

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest();
  ~ScreensTest() override;

  // Starts the client; false when start-up failed.
  bool StartClient(bool soft_pad = false);
  // One client pass and one server round.
  void Pass();
  // Passes until `done` holds; false after `limit` passes.
  bool PassUntil(const std::function<bool()>& done, int limit = 300);
  void Click(int x, int y);
  void RightClick(int x, int y);
  void ClickCentre(const ZO_Control* control);
  // Presses at one point, moves to another (passes there, so the world sees the mouse over it)
  // and lets go; in the given window, or the client's.
  void DragTo(int from_x, int from_y, int to_x, int to_y, platform::HeadlessWindow* in = nullptr);
  // Two presses in one pass.
  void DoubleClick(int x, int y, platform::HeadlessWindow* in = nullptr);
  // The quantity prompt's amount typed over, then its OK button.
  void ConfirmAmount(ZO_DropWindow* prompt, const std::string& amount);
  // The newest control of a kind in a client, or none.
  template <typename T>
  static T* Newest(const Client& of) {
    T* found = nullptr;
    for (auto* node = of.Interface->AllControls.First; node != nullptr && node->Data != nullptr;
         node = node->Next) {
      if (auto* control = dynamic_cast<T*>(node->Data)) found = control;
    }
    return found;
  }
  // Key presses typing the text, then a pass.
  void Type(const std::string& text);
  void PressKey(int vk);
  // A key goes down or up (held keys walk and attack); captured at the end of the next pass.
  void HoldKey(int vk, bool down);
  // A box's leftmost button: its OK or Yes.
  static ZO_Button* OkButton(ZO_Dialog* dialog);
  // The open message box, or none.
  ZO_NoticeWindow* OpenNotice() const;
  // Its lines joined with line feeds.
  std::string NoticeText() const;
  std::string NoticeTitle() const;
  // Clicks the open box's OK button and lets it close.
  void CloseNotice();
  // The same, when more boxes may stay open behind it.
  void ClickNoticeButton();
  // From the start screen: Play, the account and password, then the first slot's Play.
  void LogInAndChoose(const std::string& account = "alice",
                      const std::string& password = "secret1");
  // The frame as the loop draws it.
  void Draw();
  StartScreens& Screens() { return *client->Screens; }
  // The session of the one connected client (0 when none).
  SessionId Session() const;

  std::filesystem::path user;
  std::unique_ptr<TDevServer> server;
  std::unique_ptr<Client> client;
  platform::HeadlessClock* clock = nullptr;
  platform::HeadlessWindow* window = nullptr;
  platform::MemoryIdentityStore* identity = nullptr;
  platform::RecordingAudio* audio = nullptr;
  // The dispatcher's log lines, without their category.
  std::vector<std::string> log;
  LogSink previous_sink;
  // Runs after the client's own pass in every Pass: a second client's pass.
  std::function<void()> AlsoEachPass;
  // Every frame the server received after the handshake, by kind.
  std::map<uint8_t, std::vector<std::vector<uint8_t>>> received;
};
