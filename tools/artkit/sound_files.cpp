/*
 * Generates the sample music and sound effects entirely in code, so every build produces the same
 * bytes. Each tune is a chord list, plus an optional fixed melody, that TuneBytes turns into
 * melody, arpeggio and bass notes on channels 0 to 2; MidiFileBytes then sorts these into a
 * single-track MIDI file. Each effect number selects a synthesis recipe and pitch in
 * EffectSamples, and WaveFileBytes wraps the samples in a mono PCM wave header. BuildSoundFiles
 * gathers all of them, music first, and WriteSoundFiles creates the two subfolders before writing
 * each file.
 */
#include "tools/artkit/sound_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include <sys/stat.h>

namespace {

// Ticks per quarter note, written as the file's time division, so an eighth is 240 ticks and a
// four-beat bar is 1920.
constexpr uint32_t kQuarter = 480;
constexpr uint32_t kEighth = kQuarter / 2;
constexpr uint32_t kBar = kQuarter * 4;

void Put16Be(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void Put32Be(std::vector<uint8_t>& out, uint32_t v) {
  Put16Be(out, v >> 16);
  Put16Be(out, v & 0xFFFF);
}

void Put16Le(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32Le(std::vector<uint8_t>& out, uint32_t v) {
  Put16Le(out, v & 0xFFFF);
  Put16Le(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// MIDI variable-length quantity: seven bits a byte, high bit set on all but the last.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n > 1) out.push_back(static_cast<uint8_t>(bytes[--n] | 0x80));
  out.push_back(bytes[0]);
}

struct Chord {
  int Root;  // MIDI pitch in the octave below middle C
  bool Minor;
};

struct Tune {
  const char* Name;
  int Bpm;
  std::vector<uint8_t> Programs;            // melody, accompaniment, bass
  std::vector<Chord> Chords;                // one a bar
  std::vector<std::pair<int, int>> Melody;  // pitch (0 rest), length in eighths; empty: derived
};

// A melody from the chords' own tones, on a rhythm that changes from bar to bar.
std::vector<std::pair<int, int>> DerivedMelody(const std::vector<Chord>& chords) {
  // Each rhythm adds up to eight eighths, exactly one bar: 2+2+2+2, 3+1+4, 1+1+2+2+2 and 6+2. The
  // first number in each pair is an index into the chord's four tones.
  static const std::vector<std::vector<std::pair<int, int>>> kRhythms = {
      {{0, 2}, {1, 2}, {2, 2}, {3, 2}},
      {{2, 3}, {1, 1}, {0, 4}},
      {{0, 1}, {1, 1}, {2, 2}, {1, 2}, {2, 2}},
      {{3, 6}, {2, 2}},
  };
  std::vector<std::pair<int, int>> out;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const Chord& c = chords[bar];
    // The tones are the root two octaves up, the third (minor 3 or major 4 semitones above that),
    // the fifth (root + 31) and the octave (root + 36). For D minor at 50 they are 74, 77, 81 and
    // 86.
    const int tones[4] = {c.Root + 24, c.Root + 24 + (c.Minor ? 3 : 4), c.Root + 31, c.Root + 36};
    // The rhythms repeat every four bars, so bar 5 uses the same pattern as bar 1.
    for (auto [tone, eighths] : kRhythms[bar % kRhythms.size()]) {
      out.push_back({tones[tone], eighths});
    }
  }
  return out;
}

std::vector<uint8_t> TuneBytes(const Tune& tune) {
  std::vector<MidiNote> notes;
  uint32_t t = 0;
  for (auto [pitch, eighths] : tune.Melody.empty() ? DerivedMelody(tune.Chords) : tune.Melody) {
    const uint32_t length = static_cast<uint32_t>(eighths) * kEighth;
    if (pitch > 0) {
      // Each melody note is 20 ticks shorter than its slot, leaving a small gap before the next
      // note. Rests (pitch 0) only advance the time.
      notes.push_back({t, length - 20, 0, static_cast<uint8_t>(pitch), 92});
    }
    t += length;
  }
  for (size_t bar = 0; bar < tune.Chords.size(); ++bar) {
    const Chord& c = tune.Chords[bar];
    const uint32_t start = static_cast<uint32_t>(bar) * kBar;
    const int third = c.Minor ? 3 : 4;
    // Eight eighths per bar go root, third, fifth, octave, then back down. Each is placed an
    // octave above the chord root on channel 1 at a quiet velocity.
    const int arpeggio[8] = {0, third, 7, 12, 7, third, 0, third};
    for (int i = 0; i < 8; ++i) {
      notes.push_back({start + static_cast<uint32_t>(i) * kEighth, kEighth, 1,
                       static_cast<uint8_t>(c.Root + 12 + arpeggio[i]), 52});
    }
    // The bass plays the root an octave down on beat one and a note five semitones below the root
    // at mid-bar. Each lasts 930 ticks, 30 short of half a bar. For D minor these are 38 and 45.
    notes.push_back({start, kBar / 2 - 30, 2, static_cast<uint8_t>(c.Root - 12), 80});
    notes.push_back({start + kBar / 2, kBar / 2 - 30, 2, static_cast<uint8_t>(c.Root - 5), 72});
  }
  return MidiFileBytes(tune.Bpm, tune.Programs, std::move(notes));
}

std::vector<Tune> Tunes() {
  const Chord Dm{50, true}, Bb{46, false}, F{53, false}, C{48, false}, Gm{55, true}, A{57, false},
      G{55, false}, Am{57, true}, Em{52, true}, D{50, false}, E{52, false};
  // The title tune plays these eight bars twice, under a fixed theme that is also doubled, and
  // does not use a derived melody.
  const std::vector<Chord> title = {Dm, Bb, F, C, Dm, Gm, A, Dm};
  std::vector<Chord> title_twice = title;
  title_twice.insert(title_twice.end(), title.begin(), title.end());
  std::vector<std::pair<int, int>> theme = {
      {69, 2}, {74, 2}, {77, 2}, {76, 2}, {74, 4}, {77, 2}, {74, 2}, {72, 2}, {77, 2},
      {81, 2}, {79, 2}, {76, 6}, {72, 2}, {74, 2}, {76, 2}, {77, 2}, {81, 2}, {82, 4},
      {81, 2}, {79, 2}, {81, 2}, {79, 2}, {76, 2}, {73, 2}, {74, 8}};
  std::vector<std::pair<int, int>> title_melody = theme;
  title_melody.insert(title_melody.end(), theme.begin(), theme.end());
  return {
      {"mfx/mfx041.mid", 96, {48, 46, 32}, title_twice, title_melody},
      {"mfx/mfx001.mid", 120, {73, 0, 33}, {C, G, Am, F, C, G, F, C}, {}},
      {"mfx/mfx002.mid", 80, {49, 46, 32}, {Am, F, C, G, Am, Dm, E, Am}, {}},
      {"mfx/mfx003.mid", 108, {71, 24, 33}, {Em, C, G, D, Em, Am, Bb, Em}, {}},
      {"mfx/jbox001.mid", 132, {1, 4, 34}, {G, Em, C, D, G, C, D, G}, {}},
      {"mfx/oth001.mid", 100, {19, 19, 32}, {F, Dm, Bb, C, F, Bb, C, F}, {}},
  };
}

// A short effect; the number picks its kind and pitch.
std::vector<int16_t> EffectSamples(int number) {
  // The pitch rises a semitone per number and wraps every 24 numbers. For example, number 12 gives
  // 440 Hz and number 24 gives 220 Hz again.
  const double pitch = 220.0 * std::pow(2.0, (number % 24) / 12.0);
  double seconds = 0.15;
  switch (number % 5) {
    case 1:
      seconds = 0.2;
      break;
    case 2:
      seconds = 0.12;
      break;
    case 3:
      seconds = 0.3;
      break;
    case 4:
      seconds = 0.18;
      break;
  }
  // The sample count is truncated, so 0.15 s at 22050 Hz gives 3307 samples.
  const int count = static_cast<int>(seconds * kSampleRate);
  std::vector<int16_t> out(static_cast<size_t>(count));
  // A linear congruential generator seeded from the number makes each effect's noise repeatable.
  uint32_t noise = 0x1234567u + static_cast<uint32_t>(number);
  double phase = 0, phase2 = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double left = seconds - t;
    double v = 0;
    noise = noise * 1664525u + 1013904223u;
    // The top 24 bits of the generator, divided by 2^23 and shifted down by 1, give white noise in
    // [-1, 1).
    const double white = static_cast<double>(noise >> 8) / (1u << 23) - 1.0;
    switch (number % 5) {
      case 0:  // a plucked tone
        phase += pitch / kSampleRate;
        v = std::sin(2 * std::numbers::pi * phase) * std::exp(-t * 18);
        break;
      case 1:  // a rising sweep
        // The frequency climbs linearly from the pitch at the start to three times the pitch at
        // the end.
        phase += (pitch + (pitch * 2) * t / seconds) / kSampleRate;
        v = std::sin(2 * std::numbers::pi * phase) * 0.8;
        break;
      case 2:  // a noise burst
        v = white * std::exp(-t * 30);
        break;
      case 3:  // a two-tone chime
        phase += pitch * 2 / kSampleRate;
        phase2 += pitch * 3 / kSampleRate;
        v = (std::sin(2 * std::numbers::pi * phase) + std::sin(2 * std::numbers::pi * phase2)) *
            0.5 * std::exp(-t * 10);
        break;
      default:  // a thud
        // The thud's frequency starts at 90 + number Hz and falls to half of that by the end.
        phase += (90 + number) * (1.0 - t / seconds * 0.5) / kSampleRate;
        v = (std::sin(2 * std::numbers::pi * phase) * 0.8 + white * 0.2) * std::exp(-t * 22);
        break;
    }
    // Short fades keep the ends from clicking.
    v *= std::min({1.0, t / 0.002, left / 0.004});
    // The 0.4 factor leaves headroom, since the chime's two sines can add up to a full-scale
    // value.
    out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v * 0.4 * 32767));
  }
  return out;
}

}  // namespace

std::vector<uint8_t> MidiFileBytes(int beats_per_minute, const std::vector<uint8_t>& programs,
                                   std::vector<MidiNote> notes) {
  // Events at the same tick are ordered tempo (0), program changes (1), note-offs (2) and note-ons
  // (3). This way a note that ends exactly when the same pitch starts again is released before it
  // is retriggered.
  struct Event {
    uint32_t Tick;
    int Order;  // note-offs before note-ons at the same tick
    std::vector<uint8_t> Bytes;
  };
  std::vector<Event> events;
  // Tempo is microseconds per quarter note, so 120 bpm gives 500000. The bpm is clamped to at
  // least 1 to avoid dividing by zero.
  const uint32_t tempo = 60000000u / static_cast<uint32_t>(std::max(beats_per_minute, 1));
  events.push_back({0,
                    0,
                    {0xFF, 0x51, 0x03, static_cast<uint8_t>(tempo >> 16),
                     static_cast<uint8_t>(tempo >> 8), static_cast<uint8_t>(tempo)}});
  // One program change per listed channel, for at most 16 channels. Program numbers are masked to
  // seven bits, and channels are masked to four bits below.
  for (size_t ch = 0; ch < programs.size() && ch < 16; ++ch) {
    events.push_back(
        {0, 1, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(programs[ch] & 0x7F)}});
  }
  uint32_t end = 0;
  for (const MidiNote& n : notes) {
    const uint8_t ch = n.Channel & 0x0F;
    events.push_back({n.Start, 3, {static_cast<uint8_t>(0x90 | ch), n.Pitch, n.Velocity}});
    events.push_back({n.Start + n.Length, 2, {static_cast<uint8_t>(0x80 | ch), n.Pitch, 0}});
    end = std::max(end, n.Start + n.Length);
  }
  // The sort is stable, so events with equal tick and order keep the order in which they were
  // added.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.Tick != b.Tick ? a.Tick < b.Tick : a.Order < b.Order;
  });

  std::vector<uint8_t> track;
  uint32_t now = 0;
  for (const Event& e : events) {
    // Each event is written with the time since the previous event, which the sort keeps from
    // going negative.
    PutVarLen(track, e.Tick - now);
    now = e.Tick;
    track.insert(track.end(), e.Bytes.begin(), e.Bytes.end());
  }
  PutVarLen(track, end + kQuarter - now);  // a beat of silence before the end
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  std::vector<uint8_t> out;
  PutTag(out, "MThd");
  Put32Be(out, 6);
  Put16Be(out, 0);  // format 0: one track
  Put16Be(out, 1);
  Put16Be(out, kQuarter);
  PutTag(out, "MTrk");
  Put32Be(out, static_cast<uint32_t>(track.size()));
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

std::vector<uint8_t> WaveFileBytes(const std::vector<int16_t>& samples) {
  // 16-bit mono samples take two bytes each. The RIFF size counts the 36 header bytes after the
  // size field plus the data.
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32Le(out, 36 + data_bytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32Le(out, 16);
  Put16Le(out, 1);  // PCM
  Put16Le(out, 1);  // mono
  Put32Le(out, kSampleRate);
  // The byte rate is the sample rate times two bytes per frame, followed by a block align of 2 and
  // 16 bits per sample.
  Put32Le(out, kSampleRate * 2);
  Put16Le(out, 2);
  Put16Le(out, 16);
  PutTag(out, "data");
  Put32Le(out, data_bytes);
  for (int16_t s : samples) Put16Le(out, static_cast<uint16_t>(s));
  return out;
}

std::vector<SoundFile> BuildSoundFiles() {
  std::vector<SoundFile> files;
  for (const Tune& tune : Tunes()) files.push_back({tune.Name, TuneBytes(tune)});
  for (int n = 0; n < kSampleSoundCount; ++n) {
    char name[32];
    // Effect files are named with three digits, from sfx/sfx000.wav to sfx/sfx079.wav.
    std::snprintf(name, sizeof name, "sfx/sfx%03d.wav", n);
    files.push_back({name, WaveFileBytes(EffectSamples(n))});
  }
  return files;
}

bool WriteSoundFiles(const std::vector<SoundFile>& files, const std::string& folder) {
  for (const char* sub : {"/mfx", "/sfx"}) {
    const std::string path = folder + sub;
    struct stat st;
    // A failed mkdir is accepted only if the path already exists as a directory. The folder itself
    // must already exist, because mkdir creates one level only.
    if (mkdir(path.c_str(), 0755) != 0 && (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
      return false;
    }
  }
  for (const SoundFile& file : files) {
    std::ofstream out(folder + "/" + file.Name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.Bytes.data()),
              static_cast<std::streamsize>(file.Bytes.size()));
    // Writing stops at the first file that fails to open or write, and any files already written
    // are left in place.
    if (!out) return false;
  }
  return true;
}
