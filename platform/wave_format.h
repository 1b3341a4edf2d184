#pragma once

// A first look at sound files before a decoder is trusted with them: a sound file comes from
// the program folder and may be damaged, and a declared length far beyond the real file would
// otherwise make a decoder reserve memory for it.

#include <cstddef>
#include <cstdint>

namespace platform {

// Largest sound files the device loads.
constexpr size_t kMaxWaveFileBytes = size_t{16} << 20;
constexpr size_t kMaxMidiFileBytes = size_t{4} << 20;

// True for a RIFF "WAVE" file whose chunks all lie within the bytes and that holds a "fmt "
// chunk of at least 16 bytes followed later by a "data" chunk.
bool IsWellFormedWave(const uint8_t* data, size_t size);

// True for bytes that begin with a Standard MIDI File header chunk.
bool LooksLikeMidi(const uint8_t* data, size_t size);

}  // namespace platform
