/*
 * Runs the whole client on the headless platform to check that its main loop drives sound. Title
 * music and numbered sounds reach a recording device, a config file can mute both, and a failed
 * SDL device or no audio object still lets the client start and run. MakeClient passes the
 * addresses of clock and window to CreateHeadlessPlatform, which fills them for the tests' use,
 * and swaps in the given audio. MakeRecordingClient keeps a raw pointer to the recording device,
 * so its events stay readable after the client takes ownership. Each test calls Startup before
 * RunOnePass.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "app/client.h"
#include "audio/sound_system.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/recording_audio.h"
#include "platform/sdl/sdl_audio.h"
#include "tests/audio/wait_for.h"
#include "tests/temp_folder.h"

namespace {

// The client on the headless platform, reading the archives and sample sounds of the build.
class ClientAudioTest : public ::testing::Test {
 protected:
  std::unique_ptr<Client> MakeClient(std::unique_ptr<platform::Audio> audio) {
    platform::Platform p = platform::CreateHeadlessPlatform(&clock, &window);
    p.audio = std::move(audio);
    return std::make_unique<Client>(std::move(p), ClientFolders{MORVANE_BUILT_PROGRAM, user.path},
                                    ServerAddress{});
  }
  std::unique_ptr<Client> MakeRecordingClient() {
    auto audio = std::make_unique<platform::RecordingAudio>();
    // The pointer stays valid only while the client that owns the device lives.
    device = audio.get();
    return MakeClient(std::move(audio));
  }
  // Runs the main loop until the window is closed, after its first pass.
  void RunOnePass(Client& client) {
    // The queued close is handled during the first pass, so Run returns after that pass.
    window->Inject([](platform::WindowEventSink& sink) { sink.OnClose(); });
    client.Run();
  }
  bool HasEvent(const std::string& event) const {
    auto events = device->Events();
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  TempFolder user;
  platform::HeadlessClock* clock = nullptr;
  platform::HeadlessWindow* window = nullptr;
  platform::RecordingAudio* device = nullptr;
};

TEST_F(ClientAudioTest, LoopStartsTheTitleMusicAndPassesFreeFinishedSounds) {
  auto client = MakeRecordingClient();
  ASSERT_TRUE(client->Startup());
  ASSERT_NE(client->Sound, nullptr);
  RunOnePass(*client);
  // Music is served on its own thread, so the test polls for the served request instead of
  // checking at once.
  ASSERT_TRUE(WaitFor([&] { return client->Sound->MusicThread->ServedRequests() == 1; }));
  EXPECT_TRUE(HasEvent(std::string("music ") + MORVANE_BUILT_PROGRAM + "/mfx/mfx041.mid"));

  client->Sound->PlaySound(8);
  WaveThread& wave = *client->Sound->WaveThreads[0];
  ASSERT_TRUE(WaitFor([&] { return wave.ServedRequests() == 1; }));
  EXPECT_TRUE(HasEvent(std::string("open ") + MORVANE_BUILT_PROGRAM + "/sfx/sfx008.wav"));
  ASSERT_TRUE(wave.Playing);
  // Marks the sound as finished on the device. The wave thread becomes free only when a loop pass
  // delivers that notice.
  device->Finish(wave.DeviceId);
  // Run set QuitRequested on the close, and clearing it lets RunPass be called again.
  client->Loop->State.QuitRequested = false;  // more passes after the closed loop
  ASSERT_TRUE(WaitFor([&] {
    client->Loop->RunPass();
    return !wave.Playing;
  }));
}

// The threads exist before the configuration is read; they follow the settings it gives.
TEST_F(ClientAudioTest, SettingsFromTheConfigFileSilenceMusicAndSounds) {
  Settings quiet;
  quiet.Music = false;
  quiet.Sfx = false;
  user.Write("config.ini", ConfigText(quiet));
  auto client = MakeRecordingClient();
  ASSERT_TRUE(client->Startup());
  RunOnePass(*client);
  client->Sound->PlaySound(8);
  client->Sound->PlayMusic("mfx001.mid");
  client->Sound->Stop();  // joined: nothing is still on its way
  // Stop joins the threads, so an empty log here means no request ever reached the device.
  EXPECT_EQ(device->Events(), std::vector<std::string>{});
}

TEST_F(ClientAudioTest, StartsAndRunsWithoutASoundDevice) {
  // An unknown driver name leaves SdlAudio unavailable. The request is still served, and no
  // message box appears.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto audio = std::make_unique<platform::SdlAudio>();
  ASSERT_FALSE(audio->Available());
  auto client = MakeClient(std::move(audio));
  ASSERT_TRUE(client->Startup());
  RunOnePass(*client);
  client->Sound->PlaySound(8);
  ASSERT_TRUE(WaitFor([&] { return client->Sound->WaveThreads[0]->ServedRequests() == 1; }));
  EXPECT_TRUE(window->message_boxes.empty());
}

TEST_F(ClientAudioTest, APlatformWithoutAudioGetsSilence) {
  auto client = MakeClient(nullptr);
  ASSERT_TRUE(client->Startup());
  RunOnePass(*client);
  EXPECT_TRUE(window->message_boxes.empty());
}

}  // namespace
