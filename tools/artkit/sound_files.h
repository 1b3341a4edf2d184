#pragma once

// Sample music (Standard MIDI Files under "mfx/") and sound effects (16-bit PCM wave files
// "sfx/sfxNNN.wav"), generated the same way every time, so that a build can be heard.

#include <cstdint>
#include <string>
#include <vector>

struct SoundFile {
  std::string Name;  // relative to the program folder, e.g. "sfx/sfx008.wav"
  std::vector<uint8_t> Bytes;
};

// Sound effects are numbered 0 to kSampleSoundCount - 1.
constexpr int kSampleSoundCount = 80;
constexpr int kSampleRate = 22050;

// Every sample file, music first.
std::vector<SoundFile> BuildSoundFiles();

// Writes the files into the folder, creating "mfx" and "sfx". False on any failure.
bool WriteSoundFiles(const std::vector<SoundFile>& files, const std::string& folder);

// The building blocks, for tests.
struct MidiNote {
  uint32_t Start;   // ticks, 480 to a quarter note
  uint32_t Length;  // ticks
  uint8_t Channel;
  uint8_t Pitch;
  uint8_t Velocity;
};
// A format 0 file at the tempo with the three channel programs and the notes.
std::vector<uint8_t> MidiFileBytes(int beats_per_minute, const std::vector<uint8_t>& programs,
                                   std::vector<MidiNote> notes);
// A mono 16-bit PCM wave file at kSampleRate.
std::vector<uint8_t> WaveFileBytes(const std::vector<int16_t>& samples);
