// The screens a player sees before the game, pixel for pixel (MORVANE_UPDATE_GOLDEN=1
// rewrites the pictures).

#include "library/bit_stream.h"
#include "library/frame_buffer.h"
#include "tests/game/screens_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/edit.h"
#include "ui/window.h"

namespace {

// Each test starts a client and passes once before acting; Expect draws and compares the whole 640
// by 480 surface with the named picture, and an empty string from CompareWithGolden means they
// match.
class ScreenGolden : public ScreensTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartClient());
    Pass();
  }
  void Expect(const std::string& name) {
    Draw();
    EXPECT_EQ(CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 480), name), "");
  }
};

TEST_F(ScreenGolden, StartScreen) {
  Expect("start_screen");
}

TEST_F(ScreenGolden, LoginWindow) {
  Screens().ShowLoginWindow();
  Type("alice");
  ClickCentre(Screens().Login.Password);
  Type("secret1");
  // The pointer moves to the top-left corner and a pass follows, so the picture is taken with the
  // pointer away from the window's controls.
  window->Inject([](platform::WindowEventSink& sink) { sink.OnMouseMove(0, 0); });
  Pass();
  // The caret is forced on so the picture does not depend on the blink's state at the moment of
  // drawing.
  Screens().Login.Password->CaretOn = true;
  Expect("login_window");
}

TEST_F(ScreenGolden, AccountWindow) {
  Screens().ShowAccountWindow();
  const char* values[6] = {"alice",     "secret1",     "secret1",
                           "Alice Doe", "Springfield", "alice@example.org"};
  // Each field is clicked before typing so the text lands in it; the six values go to the fields
  // in order.
  for (int i = 0; i < 6; ++i) {
    ClickCentre(Screens().Account.Fields[i]);
    Type(values[i]);
  }
  window->Inject([](platform::WindowEventSink& sink) { sink.OnMouseMove(0, 0); });
  Pass();
  Screens().Account.Fields[5]->CaretOn = true;
  Expect("account_window");
}

TEST_F(ScreenGolden, CharacterSelectionWithThreeCharacters) {
  std::vector<ListedCharacter> characters(3);
  characters[0] = {"Borin", 12, {}};
  characters[0].Look.Gender = 1;
  characters[0].Look.Skin = 2;
  characters[0].Look.HairStyle = 7;
  characters[0].Look.HairColour = 4;
  characters[0].Look.WornItems = {4, 52, 52, 64, 52};
  characters[1] = {"Mira", 3, {}};
  characters[1].Look.HairColour = 3;
  characters[2] = {"Tova ann", 87, {}};
  characters[2].Look.Gender = 1;
  characters[2].Look.Skin = 5;
  // The list becomes wire bytes, which are written into a stream rewound to 0 so ReadCharacterList
  // reads from the start.
  const std::vector<uint8_t> bytes = CharacterListBytes(characters);
  TBitStream payload;
  payload.WriteBlock(bytes.data(), bytes.size());
  payload.Seek(0);
  ASSERT_TRUE(Screens().ReadCharacterList(payload));
  Screens().ShowCharacterScreen();
  Pass();
  Expect("character_selection");
}

TEST_F(ScreenGolden, CharacterCreationWindow) {
  Screens().ShowCharacterScreen();
  Screens().ShowCreateCharacter();
  Type("mira");
  for (int i = 0; i < 3; ++i) Screens().AdvanceSelector(1);
  Screens().AdvanceSelector(2);
  Screens().AdvanceSelector(3);
  Pass();
  Screens().Creation.Name->CaretOn = true;
  Expect("character_creation");
}

}  // namespace
