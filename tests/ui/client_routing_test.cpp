// The toolkit inside the whole client on the headless back end: window input reaches the
// controls through the main loop's passes, and the frame shows them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/client.h"
#include "library/frame_buffer.h"
#include "platform/headless/headless_platform.h"
#include "ui/dialogs.h"

namespace {

TEST(ClientRouting, ClickAndTypingReachAnInputBoxThroughTheMainLoop) {
  const std::filesystem::path user =
      std::filesystem::temp_directory_path() / ("morvane_ui_" + std::to_string(getpid()));
  std::filesystem::create_directories(user);
  platform::HeadlessWindow* window = nullptr;
  {
    Client client(platform::CreateHeadlessPlatform(nullptr, &window),
                  ClientFolders{MORVANE_BUILT_ARCHIVES, user.string()}, ServerAddress{});
    client.Config.ScreenMode = 2;
    ASSERT_TRUE(client.Startup());
    ASSERT_NE(client.Interface, nullptr);
    std::string answer;
    const int32_t screens_controls = client.Interface->AllControls.NodeCount;
    auto* box = new ZO_InputBox(
        "Name", "",
        [&](ZO_Button* ok) {
          auto* ipb = static_cast<ZO_InputBox*>(ok->Parent->Parent);
          answer = ipb->Field->Text;
          delete ipb;
        },
        nullptr, 12, 10);
    window->Inject([](platform::WindowEventSink& sink) {
      sink.OnKeyDown('A');
      sink.OnText("a", 'A');
      sink.OnKeyUp('A');
      sink.OnKeyDown('B');
      sink.OnText("B", 'B');
      sink.OnKeyUp('B');
    });
    const int ok_x = static_cast<int>(box->Window->X()) + 41 + 20;
    const int ok_y = static_cast<int>(box->Window->Y()) + 103 + 10;
    client.Loop->Start();
    client.Loop->RunPass();  // the events are captured at the end of this pass
    client.Loop->RunPass();
    EXPECT_EQ(box->Field->Text, "aB");
    window->Inject([&](platform::WindowEventSink& sink) {
      sink.OnMouseDown(platform::MouseButton::kLeft, ok_x, ok_y);
      sink.OnMouseUp(platform::MouseButton::kLeft, ok_x, ok_y);
    });
    for (int i = 0; i < 5; ++i) client.Loop->RunPass();
    EXPECT_EQ(answer, "aB");
    EXPECT_EQ(client.Interface->AllControls.NodeCount, screens_controls);  // the box is gone
    EXPECT_GT(window->presents, 0);
  }
  std::filesystem::remove_all(user);
}

// Text typed by keys the client has no code for arrives in order with the keys around it.
TEST(ClientRouting, TypedTextAndKeysReachAFieldInTheirOrder) {
  const std::filesystem::path user =
      std::filesystem::temp_directory_path() / ("morvane_ui_text_" + std::to_string(getpid()));
  std::filesystem::create_directories(user);
  platform::HeadlessWindow* window = nullptr;
  {
    Client client(platform::CreateHeadlessPlatform(nullptr, &window),
                  ClientFolders{MORVANE_BUILT_ARCHIVES, user.string()}, ServerAddress{});
    client.Config.ScreenMode = 2;
    ASSERT_TRUE(client.Startup());
    auto* box = new ZO_InputBox("Note", "", nullptr, nullptr, 128, 20);
    window->InjectText("ab");
    window->Inject([](platform::WindowEventSink& sink) {
      sink.OnKeyDown(8);  // Backspace takes the "b" typed before it
      sink.OnKeyUp(8);
    });
    window->InjectText("\xE4+#");  // "ä", "+" and "#" from keys without a code
    window->InjectText("1", 97);   // the numeric pad types nothing into fields
    client.Loop->Start();
    client.Loop->RunPass();  // the events are captured at the end of this pass
    client.Loop->RunPass();
    EXPECT_EQ(box->Field->Text, "a\xE4+#");
    delete box;
  }
  std::filesystem::remove_all(user);
}

}  // namespace
