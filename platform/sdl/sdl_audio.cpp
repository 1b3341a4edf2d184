#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "platform/wave_format.h"

namespace platform {
namespace {

// More channels than sounds can be open at once, so a start never waits for one.
constexpr int kChannels = 16;

// Reads at most `limit` bytes; false when the file cannot be read or is longer.
bool ReadSmallFile(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > limit) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) return false;
  return true;
}

}  // namespace

struct SdlAudio::State {
  bool open = false;

  // Music: used by one thread at a time.
  Mix_Music* music = nullptr;
  SDL_RWops* music_source = nullptr;
  std::vector<uint8_t> music_bytes;

  // Wave sounds, by id. Never held while calling into the mixer, which takes its own lock and
  // from inside it calls the finish callback.
  struct Voice {
    Mix_Chunk* chunk = nullptr;
    int channel = -1;
  };
  std::mutex voices_mutex;
  std::map<SoundId, Voice> voices;
  std::array<bool, kChannels> channel_taken{};
  SoundId last_id = 0;

  // Shared with the mixer's thread: which sound each channel plays, and the finished ones.
  std::mutex notice_mutex;
  std::array<SoundId, kChannels> channel_sound{};
  std::vector<SoundId> finished;

  void ChannelFinished(int channel) {
    std::lock_guard<std::mutex> lock(notice_mutex);
    if (channel < 0 || channel >= kChannels || channel_sound[channel] == 0) return;
    finished.push_back(channel_sound[channel]);
    channel_sound[channel] = 0;
  }
};

namespace {

// The mixer's finish callback carries no context; it reaches the one open device here.
std::atomic<SdlAudio::State*> g_open_state{nullptr};

void OnChannelFinished(int channel) {
  if (SdlAudio::State* state = g_open_state.load(std::memory_order_acquire)) {
    state->ChannelFinished(channel);
  }
}

}  // namespace

SdlAudio::SdlAudio(const std::string& sound_font) : state_(std::make_unique<State>()) {
  SdlAudio::State* expected = nullptr;
  if (!g_open_state.compare_exchange_strong(expected, state_.get())) return;  // already taken
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    g_open_state.store(nullptr, std::memory_order_release);
    return;
  }
  Mix_SetSoundFonts(sound_font.c_str());
  Mix_Init(MIX_INIT_MID);  // without it waves still play
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open_state.store(nullptr, std::memory_order_release);
    return;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ChannelFinished(OnChannelFinished);
  state_->open = true;
}

SdlAudio::~SdlAudio() {
  if (!state_->open) return;
  StopMusic();
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  for (auto& [id, voice] : state_->voices) Mix_FreeChunk(voice.chunk);
  state_->voices.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open_state.store(nullptr, std::memory_order_release);
}

bool SdlAudio::Available() const {
  return state_->open;
}

bool SdlAudio::PlayMusic(const std::string& path) {
  StopMusic();
  State& s = *state_;
  if (!s.open) return false;
  if (!ReadSmallFile(path, kMaxMidiFileBytes, s.music_bytes) ||
      !LooksLikeMidi(s.music_bytes.data(), s.music_bytes.size())) {
    s.music_bytes.clear();
    return false;
  }
  s.music_source = SDL_RWFromConstMem(s.music_bytes.data(), static_cast<int>(s.music_bytes.size()));
  if (s.music_source != nullptr) s.music = Mix_LoadMUSType_RW(s.music_source, MUS_MID, 0);
  if (s.music == nullptr || Mix_PlayMusic(s.music, 0) != 0) {
    StopMusic();
    return false;
  }
  return true;
}

void SdlAudio::StopMusic() {
  State& s = *state_;
  if (s.music != nullptr) {
    Mix_HaltMusic();
    Mix_FreeMusic(s.music);
    s.music = nullptr;
  }
  if (s.music_source != nullptr) {
    SDL_RWclose(s.music_source);
    s.music_source = nullptr;
  }
  s.music_bytes.clear();
}

SoundId SdlAudio::OpenWave(const std::string& path) {
  State& s = *state_;
  if (!s.open) return 0;
  std::vector<uint8_t> bytes;
  if (!ReadSmallFile(path, kMaxWaveFileBytes, bytes) ||
      !IsWellFormedWave(bytes.data(), bytes.size())) {
    return 0;
  }
  // The chunk gets its own converted copy of the samples.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (source == nullptr) return 0;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
  if (chunk == nullptr) return 0;
  std::lock_guard<std::mutex> lock(s.voices_mutex);
  SoundId id = ++s.last_id;
  if (id == 0) id = ++s.last_id;  // after 2^32 sounds
  s.voices[id].chunk = chunk;
  return id;
}

bool SdlAudio::StartWave(SoundId id) {
  State& s = *state_;
  Mix_Chunk* chunk = nullptr;
  int channel = -1;
  {
    std::lock_guard<std::mutex> lock(s.voices_mutex);
    auto it = s.voices.find(id);
    if (it == s.voices.end() || it->second.channel >= 0) return false;
    for (int c = 0; c < kChannels && channel < 0; ++c) {
      if (!s.channel_taken[c]) channel = c;
    }
    if (channel < 0) return false;
    s.channel_taken[channel] = true;
    it->second.channel = channel;
    chunk = it->second.chunk;
  }
  {
    std::lock_guard<std::mutex> lock(s.notice_mutex);
    s.channel_sound[channel] = id;
  }
  if (Mix_PlayChannel(channel, chunk, 0) == channel) return true;
  {
    std::lock_guard<std::mutex> lock(s.notice_mutex);
    s.channel_sound[channel] = 0;
  }
  std::lock_guard<std::mutex> lock(s.voices_mutex);
  s.channel_taken[channel] = false;
  auto it = s.voices.find(id);
  if (it != s.voices.end()) it->second.channel = -1;
  return false;
}

void SdlAudio::CloseWave(SoundId id) {
  State& s = *state_;
  State::Voice voice;
  {
    std::lock_guard<std::mutex> lock(s.voices_mutex);
    auto it = s.voices.find(id);
    if (it == s.voices.end()) return;
    voice = it->second;
    s.voices.erase(it);
  }
  if (voice.channel >= 0) {
    {
      // A sound cut short is not reported as played out.
      std::lock_guard<std::mutex> lock(s.notice_mutex);
      s.channel_sound[voice.channel] = 0;
    }
    Mix_HaltChannel(voice.channel);
  }
  Mix_FreeChunk(voice.chunk);
  if (voice.channel >= 0) {
    std::lock_guard<std::mutex> lock(s.voices_mutex);
    s.channel_taken[voice.channel] = false;
  }
}

std::vector<SoundId> SdlAudio::TakeFinished() {
  std::vector<SoundId> out;
  std::lock_guard<std::mutex> lock(state_->notice_mutex);
  out.swap(state_->finished);
  return out;
}

}  // namespace platform
