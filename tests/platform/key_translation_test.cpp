#include "platform/sdl/key_translation.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// Writes down what reaches the client, one line per event.
class RecordingSink : public WindowEventSink {
 public:
  void OnKeyDown(int vk) override { got.push_back("down " + std::to_string(vk)); }
  void OnKeyUp(int vk) override { got.push_back("up " + std::to_string(vk)); }
  void OnMouseDown(MouseButton, int, int) override { got.push_back("mouse"); }
  void OnMouseUp(MouseButton, int, int) override { got.push_back("mouse"); }
  void OnMouseMove(int, int) override { got.push_back("mouse"); }
  void OnText(const std::string& cp1252, int vk) override {
    got.push_back("text " + cp1252 + " " + std::to_string(vk));
  }
  void OnClose() override {}
  void OnResize(int, int) override {}
  std::vector<std::string> got;
};

SDL_Event Key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

SDL_Event Motion() {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  return e;
}

std::vector<std::string> TranslateAll(const std::vector<SDL_Event>& events) {
  SdlKeyboardTranslator translator;
  RecordingSink sink;
  for (const SDL_Event& e : events) {
    const bool keyboard = translator.Translate(e, sink);
    EXPECT_EQ(keyboard, e.type != SDL_MOUSEMOTION);
  }
  return sink.got;
}

TEST(KeyTranslationTest, TextIsItsOwnEventCreditedToTheKeyThatTypedIt) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"a letter",
       {Key(SDL_KEYDOWN, SDLK_a), Text("a"), Key(SDL_KEYUP, SDLK_a)},
       {"down 65", "text a 65", "up 65"}},
      // German "ä" and "#", and "+" on a layout where it has its own key: no virtual key.
      {"keys without a code",
       {Key(SDL_KEYDOWN, 0xE4), Text("\xC3\xA4"), Key(SDL_KEYUP, 0xE4), Key(SDL_KEYDOWN, '#'),
        Text("#"), Key(SDL_KEYDOWN, '+'), Text("+")},
       {"text \xE4 0", "text # 0", "text + 0"}},
      // The pad's text is credited to the pad key, so edit fields can refuse it.
      {"numeric pad", {Key(SDL_KEYDOWN, SDLK_KP_1), Text("1")}, {"down 97", "text 1 97"}},
      // An unmapped key between a press and its text ends the credit of the earlier key.
      {"credit ends",
       {Key(SDL_KEYDOWN, SDLK_KP_1), Key(SDL_KEYDOWN, 0xE4), Text("\xC3\xA4"),
        Key(SDL_KEYDOWN, SDLK_a), Motion(), Text("a")},
       {"down 97", "text \xE4 0", "down 65", "text a 0"}},
      // What Windows-1252 cannot hold is dropped, never mangled into other characters.
      {"outside the code page",
       {Text("\xE2\x82\xAC"),
        Text("a\xCE\xA9"
             "b"),
        Text("\xF0\x9F\x98\x80"), Text("\xC2\x81")},
       {"text \x80 0", "text ab 0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateAll(c.events), c.want) << c.what;
}

// W bound to the Up arrow walks as Up, while its letter still types (credited to W itself).
TEST(KeyTranslationTest, ABoundKeyDeliversItsGameKey) {
  KeyBindings bindings;
  bindings.Bind(38, 'W');
  SdlKeyboardTranslator translator;
  translator.SetBindings(bindings);
  RecordingSink sink;
  for (const SDL_Event& e : {Key(SDL_KEYDOWN, SDLK_w), Text("w"), Key(SDL_KEYUP, SDLK_w),
                             Key(SDL_KEYDOWN, SDLK_UP), Key(SDL_KEYDOWN, SDLK_s)}) {
    translator.Translate(e, sink);
  }
  EXPECT_EQ(sink.got,
            (std::vector<std::string>{"down 38", "text w 87", "up 38", "down 38", "down 83"}));
}

// keys.ini can name every key that reaches the client.
TEST(KeyTranslationTest, EveryTranslatedKeyHasABindingName) {
  for (int32_t base : {0, static_cast<int32_t>(SDLK_SCANCODE_MASK)}) {
    for (int32_t k = 0; k < 512; ++k) {
      const int vk = TranslateSdlKey(base | k);
      if (vk != 0) {
        EXPECT_FALSE(KeyName(vk).empty()) << (base | k);
      }
    }
  }
}

TEST(KeyTranslationTest, TextFillingSdlsWholeBufferIsReadWithinIt) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::memset(e.text.text, 'x', sizeof e.text.text);  // no terminator
  SdlKeyboardTranslator translator;
  RecordingSink sink;
  translator.Translate(e, sink);
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0], "text " + std::string(sizeof e.text.text, 'x') + " 0");
}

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
