#include "platform/sdl/key_translation.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(KeyTranslationTest, MapsToTheClientsVirtualKeys) {
  struct Case {
    int32_t sdl;
    int vk;
  };
  const Case cases[] = {
      {SDLK_a, 'A'},       {SDLK_z, 'Z'},         {SDLK_0, '0'},    {SDLK_9, '9'},
      {SDLK_LEFT, 37},     {SDLK_UP, 38},         {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},
      {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13},   {SDLK_LCTRL, 17}, {SDLK_RCTRL, 17},
      {SDLK_LALT, 18},     {SDLK_KP_0, 96},       {SDLK_KP_1, 97},  {SDLK_KP_3, 99},
      {SDLK_KP_9, 105},    {SDLK_F1, 112},        {SDLK_F10, 121},  {SDLK_F12, 123},
      {SDLK_BACKSPACE, 8}, {SDLK_ESCAPE, 27},     {SDLK_SPACE, 32}, {SDLK_KP_PERIOD, 110},
      {SDLK_F13, 0},       {SDLK_APPLICATION, 0},  // no code: dropped
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateSdlKey(c.sdl), c.vk) << c.sdl;
}

}  // namespace
}  // namespace platform
