#pragma once

// How each spell effect and emote behaves on the object that shows it: drawn in front of the
// object or behind it, standing on it or centred on it, falling onto it from above, and the
// sound it starts; the face a player makes with each emote. The frames of the effects are
// picture data and live with the picture numbers (world/picture_numbers.h).

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int32_t kEffectCount = 58;  // effect numbers 0..57
inline constexpr int32_t kEmoteCount = 15;   // emote numbers 0..14
inline constexpr int32_t kNoEffectSound = -1;
inline constexpr int32_t kNoFace = -1;
inline constexpr int32_t kNoFall = -1;

constexpr bool IsEffectNumber(int32_t effect) {
  return effect >= 0 && effect < kEffectCount;
}
constexpr bool IsEmoteNumber(int32_t emote) {
  return emote >= 0 && emote < kEmoteCount;
}

// 1: drawn after the object, over it; 0: before it, behind.
inline constexpr std::array<uint8_t, kEffectCount> EffectInFront = {
    0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0,
    1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0};

// Effects that fall onto the object: how many pixels higher each frame still to come starts
// (0 for one that falls without moving); kNoFall for the others.
inline constexpr std::array<int8_t, kEffectCount> EffectFalls = [] {
  std::array<int8_t, kEffectCount> speed{};
  speed.fill(kNoFall);
  for (int32_t e : {17, 18, 36}) speed[e] = 40;
  for (int32_t e : {19, 20, 33}) speed[e] = 35;
  for (int32_t e : {23, 24, 25, 26, 27, 35, 37, 45}) speed[e] = 30;
  speed[56] = 0;
  return speed;
}();

constexpr bool EffectFallsOn(int32_t effect) {
  return IsEffectNumber(effect) && EffectFalls[static_cast<size_t>(effect)] != kNoFall;
}

// Effects that stand on the object (their bottom on its feet) rather than centred on it.
constexpr bool EffectStands(int32_t effect) {
  for (int32_t e : {2, 15, 34, 35, 38, 39})
    if (e == effect) return true;
  return EffectFallsOn(effect);
}

// The sound effect each effect starts, or kNoEffectSound.
inline constexpr std::array<int8_t, kEffectCount> EffectSound = [] {
  std::array<int8_t, kEffectCount> sound{};
  sound.fill(kNoEffectSound);
  for (int32_t e : {1, 2, 19, 20, 23}) sound[e] = 31;
  sound[3] = 37;
  sound[5] = 32;
  sound[7] = 35;
  sound[8] = sound[9] = 36;
  sound[10] = sound[11] = 34;
  sound[12] = 42;
  sound[13] = 43;
  sound[15] = 50;
  for (int32_t e : {17, 18, 29, 36, 37}) sound[e] = 56;
  for (int32_t e : {21, 22, 32}) sound[e] = 55;
  sound[25] = 54;
  sound[27] = 58;
  sound[33] = 60;
  sound[34] = 62;
  sound[38] = sound[39] = 63;
  return sound;
}();

// The face expression a player makes with each emote, or kNoFace.
inline constexpr std::array<int8_t, kEmoteCount> FaceOfEmote = {0, 2, 5,  4,  7,  3,  6, 1,
                                                                9, 8, 10, -1, -1, 10, -1};
