/*
 * Checks SoundSystem's request handling against a RecordingAudio device that logs each call as an
 * event string. SetUp writes placeholder sfx000 to sfx011 files and the title tune, then starts
 * the system. The fields are declared so that dir, device and the music and sfx flags exist before
 * sound, which reads the flags live. Tests post sounds or music and wait for worker threads'
 * served-request counts. They then compare the device log, with DeliverUntilFree standing in for
 * the main loop's notice delivery.
 */
#include "audio/sound_system.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/recording_audio.h"
#include "tests/audio/wait_for.h"
#include "tests/temp_folder.h"

namespace {

using Events = std::vector<std::string>;

class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeFolder("mfx");
    MakeFolder("sfx");
    // Numbers above 11 are left missing, which the missing-file test relies on.
    for (int n = 0; n <= 11; ++n) dir.Write(SfxName(n), "wave");
    dir.Write("mfx/mfx041.mid", "tune");
    ASSERT_TRUE(sound.Start());
  }

  void MakeFolder(const std::string& name) { mkdir((dir.path + "/" + name).c_str(), 0755); }
  static std::string SfxName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "sfx/sfx%03d.wav", n);
    return name;
  }
  std::string Path(const std::string& name) const { return dir.path + "/" + name; }

  WaveThread& Wave(int i) { return *sound.WaveThreads[i]; }
  // Waits until wave thread i has dealt with `count` requests in all.
  bool Served(int i, uint32_t count) {
    // Uses >= so that a thread which has already served more requests still passes.
    return WaitFor([&] { return Wave(i).ServedRequests() >= count; });
  }
  bool HasEvent(const std::string& event) const {
    Events events = device.Events();
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  // Delivers the device's notices, as the main loop does each pass, until thread i is free.
  bool DeliverUntilFree(int i) {
    return WaitFor([&] {
      sound.DeliverNotices();
      return !Wave(i).Playing.load();
    });
  }

  TempFolder dir;
  platform::RecordingAudio device;
  bool music = true;
  bool sfx = true;
  SoundSystem sound{device, dir.path, music, sfx};
};

TEST_F(SoundSystemTest, PlaySoundOpensTheNumberedFileOnlyWithSfxOn) {
  sound.PlaySound(8);
  ASSERT_TRUE(Served(0, 1));
  // The device numbers sounds from 1, so the first started sound is id 1.
  EXPECT_EQ(device.Events(), (Events{"open " + Path("sfx/sfx008.wav"), "start 1"}));
  EXPECT_TRUE(Wave(0).Playing);
  EXPECT_EQ(Wave(0).DeviceId, 1u);
  EXPECT_EQ(sound.NextWaveThread, 1);

  // The flag is read on each call, so turning it off drops the next request before any thread sees
  // it, and NextWaveThread stays 1.
  sfx = false;
  sound.PlaySound(8);
  EXPECT_EQ(sound.NextWaveThread, 1);
  EXPECT_FALSE(Wave(1).PlayRequested());
  sound.Stop();  // joined: nothing can still be on its way
  // Stop closes the sound that is still playing, which adds "close 1".
  EXPECT_EQ(device.Events(), (Events{"open " + Path("sfx/sfx008.wav"), "start 1", "close 1"}));
}

TEST_F(SoundSystemTest, EmptyMusicNameStopsTheMusicAndOpensNothing) {
  sound.PlayMusic(kTitleMusic);
  ASSERT_TRUE(WaitFor([&] { return sound.MusicThread->ServedRequests() == 1; }));
  sound.PlayMusic("");
  ASSERT_TRUE(WaitFor([&] { return sound.MusicThread->ServedRequests() == 2; }));
  EXPECT_EQ(device.Events(), (Events{"music " + Path("mfx/mfx041.mid"), "stop music"}));

  // With nothing playing an empty name has nothing to stop; with music off nothing is asked.
  sound.PlayMusic("");
  ASSERT_TRUE(WaitFor([&] { return sound.MusicThread->ServedRequests() == 3; }));
  music = false;
  sound.PlayMusic(kTitleMusic);
  EXPECT_FALSE(sound.MusicThread->Requested());
  sound.Stop();
  // The log still holds just two events: a stop with nothing playing and a request with music off
  // reach the device with nothing.
  EXPECT_EQ(device.Events().size(), 2u);
}

TEST_F(SoundSystemTest, EleventhQuickSoundIsDroppedByTheBusyFirstThread) {
  // Ten sounds occupy all ten threads, and NextWaveThread wraps back to 0.
  for (int n = 0; n < 10; ++n) sound.PlaySound(n);
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(Served(i, 1));
    EXPECT_TRUE(Wave(i).Playing);
  }
  EXPECT_EQ(sound.NextWaveThread, 0);

  // The eleventh sound goes to thread 0, which is still playing. It counts as served but opens
  // nothing, and the index still moves to 1.
  sound.PlaySound(10);
  ASSERT_TRUE(Served(0, 2));
  EXPECT_FALSE(HasEvent("open " + Path("sfx/sfx010.wav")));
  EXPECT_EQ(sound.NextWaveThread, 1);
  // Ten opens plus ten starts make 20 events, so nothing came from the eleventh sound.
  EXPECT_EQ(device.Events().size(), 20u);  // ten opens, ten starts
}

TEST_F(SoundSystemTest, FinishedSoundFreesItsThreadForTheNextOne) {
  sound.PlaySound(1);
  ASSERT_TRUE(Served(0, 1));
  const platform::SoundId first = Wave(0).DeviceId;

  // A notice for a sound no thread plays changes nothing.
  sound.OnSoundFinished(first + 100);
  sound.OnSoundFinished(0);
  EXPECT_TRUE(Wave(0).Playing);

  device.Finish(first);
  ASSERT_TRUE(DeliverUntilFree(0));
  EXPECT_TRUE(HasEvent("close " + std::to_string(first)));
  EXPECT_EQ(Wave(0).DeviceId, 0u);

  // Resets the index so the next sound goes back to the freed thread 0.
  sound.NextWaveThread = 0;
  sound.PlaySound(2);
  ASSERT_TRUE(Served(0, 2));
  EXPECT_TRUE(Wave(0).Playing);
  EXPECT_TRUE(HasEvent("open " + Path("sfx/sfx002.wav")));
}

// A file that cannot be played gives no sound and leaves the thread free.
TEST_F(SoundSystemTest, MissingWaveFilePlaysNothingAndKeepsTheThreadFree) {
  sound.PlaySound(99);
  ASSERT_TRUE(Served(0, 1));
  // The open of the missing sfx099 fails, so no start follows and the thread stays free.
  EXPECT_EQ(device.Events(), (Events{"open " + Path("sfx/sfx099.wav")}));
  EXPECT_FALSE(Wave(0).Playing);

  sound.NextWaveThread = 0;
  sound.PlaySound(3);
  ASSERT_TRUE(Served(0, 2));
  EXPECT_TRUE(Wave(0).Playing);
}

TEST_F(SoundSystemTest, NumbersKeepAtLeastThreeDigits) {
  sound.PlaySound(7);
  // 7 is padded to 007, 1234 keeps all four digits, and the two requests go to threads 0 and 1.
  sound.PlaySound(1234);
  ASSERT_TRUE(Served(0, 1));
  ASSERT_TRUE(Served(1, 1));
  EXPECT_TRUE(HasEvent("open " + Path("sfx/sfx007.wav")));
  EXPECT_TRUE(HasEvent("open " + Path("sfx/sfx1234.wav")));
}

TEST_F(SoundSystemTest, StoppingClosesWhatIsOpen) {
  sound.PlayMusic(kTitleMusic);
  sound.PlaySound(4);
  sound.PlaySound(5);
  ASSERT_TRUE(Served(0, 1));
  ASSERT_TRUE(Served(1, 1));
  ASSERT_TRUE(WaitFor([&] { return sound.MusicThread->ServedRequests() == 1; }));
  sound.Stop();
  EXPECT_TRUE(HasEvent("stop music"));
  // The sounds got ids 1 and 2 in the order they were posted.
  EXPECT_TRUE(HasEvent("close 1"));
  EXPECT_TRUE(HasEvent("close 2"));
  // Requests after the stop go nowhere.
  sound.PlaySound(4);
  sound.PlayMusic(kTitleMusic);
}

}  // namespace
