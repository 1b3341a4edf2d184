/*
 * Thin wrappers over the context's subsystems: the clock's milliseconds cut to 32 bits, music and
 * sound skipped without a sound system, and font glyphs from the graphics.
 */
#include "game/game_context.h"

#include "audio/sound_system.h"
#include "library/archive.h"
#include "platform/platform.h"
#include "ui/toolkit.h"

uint32_t GameContext::TickCount() const {
  return static_cast<uint32_t>(Clock.NowMs());
}

void GameContext::PlayMusic(const std::string& file_name) const {
  if (Sound != nullptr) Sound->PlayMusic(file_name);
}

void GameContext::PlaySound(int32_t number) const {
  if (Sound != nullptr) Sound->PlaySound(number);
}

TFontGlyphs* GameContext::Fonts() const {
  return Interface.Graphics != nullptr ? Interface.Graphics->FontGlyphs.get() : nullptr;
}
