/*
 * Exercises the SDL mixer backend on SDL's dummy driver. Each test gets sample sound files written
 * to a fresh temporary folder. Waves open, start, finish and are reported once through
 * TakeFinished, tunes are accepted by PlayMusic, and bad or missing files fail with 0 or false and
 * no output. Only one SdlAudio can hold the mixer at a time. The last two tests run SoundSystem on
 * top of SdlAudio, once with a device and once without, checking that its worker threads serve
 * requests and are freed by delivered notices.
 */
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "audio/sound_system.h"
#include "tests/audio/wait_for.h"
#include "tests/temp_folder.h"
#include "tools/artkit/sound_files.h"

namespace {

// The real mixer on SDL's dummy output, which plays in real time without a sound card.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sets the driver on every test before any SdlAudio is built, overwriting the missing driver
    // that SdlAudioWithoutDeviceTest sets.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(WriteSoundFiles(BuildSoundFiles(), dir.path));
  }
  std::string Path(const std::string& name) const { return dir.path + "/" + name; }

  TempFolder dir;
};

TEST_F(SdlAudioTest, SampleSoundsPlayOutAndAreReportedOnce) {
  platform::SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  std::vector<platform::SoundId> started;
  for (const char* name : {"sfx/sfx008.wav", "sfx/sfx000.wav", "sfx/sfx079.wav"}) {
    const platform::SoundId id = audio.OpenWave(Path(name));
    // OpenWave returns 0 on failure, so a good file must get a nonzero id.
    ASSERT_NE(id, 0u) << name;
    ASSERT_TRUE(audio.StartWave(id));
    started.push_back(id);
  }
  std::vector<platform::SoundId> finished;
  // Sounds end in real time on the mixer's thread, so finished ids are gathered over several
  // polls. They can arrive in any order, hence the sort.
  ASSERT_TRUE(WaitFor([&] {
    for (platform::SoundId id : audio.TakeFinished()) finished.push_back(id);
    return finished.size() >= started.size();
  }));
  std::sort(finished.begin(), finished.end());
  EXPECT_EQ(finished, started);
  for (platform::SoundId id : started) audio.CloseWave(id);
  // Closed sounds that were already reported leave nothing more to report.
  EXPECT_TRUE(audio.TakeFinished().empty());
}

TEST_F(SdlAudioTest, SampleTunesLoadThroughTheSoundFont) {
  platform::SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  for (const char* name : {"mfx/mfx041.mid", "mfx/mfx001.mid", "mfx/jbox001.mid"}) {
    EXPECT_TRUE(audio.PlayMusic(Path(name))) << name;
  }
  audio.StopMusic();
  // A second stop with nothing playing must be harmless.
  audio.StopMusic();
}

TEST_F(SdlAudioTest, CutShortSoundIsNotReportedAndItsChannelIsReused) {
  platform::SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  // More sounds than channels, each cut short: channels come back when closed.
  for (int i = 0; i < 40; ++i) {
    const platform::SoundId id = audio.OpenWave(Path("sfx/sfx003.wav"));
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(audio.StartWave(id)) << i;
    EXPECT_FALSE(audio.StartWave(id));  // already started
    audio.CloseWave(id);
  }
  EXPECT_TRUE(audio.TakeFinished().empty());
  // An id that was never opened cannot start, and closing it does nothing.
  EXPECT_FALSE(audio.StartWave(12345));
  audio.CloseWave(12345);
}

TEST_F(SdlAudioTest, MissingOrDamagedFilesPlayNothingAndSayNothing) {
  dir.Write("sfx/sfx090.wav", "");
  dir.Write("sfx/sfx091.wav", std::string(200, '\x7f'));
  std::string cut = dir.Read("sfx/sfx008.wav");
  // Half of a valid wave gives a truncated file.
  dir.Write("sfx/sfx092.wav", cut.substr(0, cut.size() / 2));
  std::string bad_format = cut;
  bad_format[20] = 0x55;  // an unknown encoding
  bad_format[21] = 0x55;
  dir.Write("sfx/sfx093.wav", bad_format);
  // The explicit length of 31 keeps the embedded zero bytes in the string.
  dir.Write("mfx/bad.mid", std::string("MThd\0\0\0\6garbage garbage garbage", 31));
  dir.Write("mfx/wave.mid", cut);

  platform::SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  // Both streams are captured to check that every failure below prints nothing.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  for (const char* name : {"sfx/sfx099.wav", "sfx/sfx090.wav", "sfx/sfx091.wav", "sfx/sfx092.wav",
                           "sfx/sfx093.wav", "mfx", "/nonexistent/x.wav"}) {
    EXPECT_EQ(audio.OpenWave(Path(name)), 0u) << name;
  }
  for (const char* name : {"mfx/none.mid", "mfx/wave.mid", "sfx/sfx091.wav"}) {
    // A wave file and a missing file are both refused as music.
    EXPECT_FALSE(audio.PlayMusic(Path(name))) << name;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // A header that passes the first look but whose track is garbage still gives no sound.
  audio.PlayMusic(Path("mfx/bad.mid"));
  audio.StopMusic();
}

TEST_F(SdlAudioTest, OnlyOneDeviceHoldsTheMixer) {
  platform::SdlAudio first;
  ASSERT_TRUE(first.Available());
  platform::SdlAudio second;
  // The second instance finds the mixer taken, so it reports unavailable and its OpenWave returns
  // 0.
  EXPECT_FALSE(second.Available());
  EXPECT_EQ(second.OpenWave(Path("sfx/sfx008.wav")), 0u);
}

// The whole chain: a request on a worker, the sound playing out on the mixer's thread, the
// notice taken on this (the main) thread, and the close on the worker.
TEST_F(SdlAudioTest, SoundSystemPlaysAndFreesItsThreads) {
  platform::SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  bool music = true, sfx = true;
  SoundSystem sound(audio, dir.path, music, sfx);
  ASSERT_TRUE(sound.Start());
  sound.PlayMusic(kTitleMusic);
  // One sound per wave thread gives each thread exactly one request.
  for (int n = 0; n < SoundSystem::kWaveThreadCount; ++n) sound.PlaySound(n);
  for (auto& thread : sound.WaveThreads) {
    ASSERT_TRUE(WaitFor([&] { return thread->ServedRequests() == 1; }));
  }
  ASSERT_TRUE(WaitFor([&] {
    // DeliverNotices hands the mixer's finish notices to the threads. Without it, Playing would
    // stay true.
    sound.DeliverNotices();
    for (auto& thread : sound.WaveThreads) {
      if (thread->Playing) return false;
    }
    return true;
  }));
  sound.PlaySound(8);
  // After one sound per thread the round-robin index has wrapped, so this sound is thread 0's
  // second request.
  ASSERT_TRUE(WaitFor([&] { return sound.WaveThreads[0]->ServedRequests() == 2; }));
  EXPECT_TRUE(sound.WaveThreads[0]->Playing);
  sound.Stop();
  EXPECT_TRUE(sound.MusicThread == nullptr);
}

// No sound output at all: nothing plays, nothing fails.
TEST(SdlAudioWithoutDeviceTest, PlaysNothing) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TempFolder dir;
  ASSERT_TRUE(WriteSoundFiles(BuildSoundFiles(), dir.path));
  platform::SdlAudio audio;
  EXPECT_FALSE(audio.Available());
  // Without a device, opens return 0 and music fails, yet SoundSystem still starts and serves
  // requests with nothing playing.
  EXPECT_EQ(audio.OpenWave(dir.path + "/sfx/sfx008.wav"), 0u);
  EXPECT_FALSE(audio.PlayMusic(dir.path + "/mfx/mfx041.mid"));

  bool music = true, sfx = true;
  SoundSystem sound(audio, dir.path, music, sfx);
  ASSERT_TRUE(sound.Start());
  sound.PlayMusic(kTitleMusic);
  sound.PlaySound(8);
  ASSERT_TRUE(WaitFor([&] { return sound.WaveThreads[0]->ServedRequests() == 1; }));
  EXPECT_FALSE(sound.WaveThreads[0]->Playing);
}

}  // namespace
