// Arbitrary server messages of every kind, offered to the controls and the dispatcher of a
// headless client standing on one of the screens before the game, with or without a request
// waiting for its reply, or in the world on a small field (bit 32 of the screen byte).
// Input: a screen byte, then messages as kind, length, payload bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "app/client.h"
#include "game/dispatch/dispatcher.h"
#include "game/screens/screens.h"
#include "game/view/game_screen.h"
#include "library/log.h"
#include "platform/headless/headless_platform.h"
#include "protocol/kinds.h"
#include "protocol/map_payload.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "protocol/welcome.h"
#include "tests/game/game_visible_flow.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/overlays.h"
#include "ui/window.h"
#include "world/world.h"

namespace {

// Holds one headless client built once, then for each input resets it to a chosen screen, feeds it
// messages and lets the world run.
class Harness {
 public:
  Harness() {
    // The process id in the folder name keeps parallel fuzzing processes from sharing one user
    // folder.
    const std::filesystem::path user = std::filesystem::temp_directory_path() /
                                       ("morvane_fuzz_dispatcher_" + std::to_string(getpid()));
    std::filesystem::create_directories(user);
    client = std::make_unique<Client>(platform::CreateHeadlessPlatform(),
                                      ClientFolders{MORVANE_BUILT_ARCHIVES, user.string()},
                                      ServerAddress{});
    client->Config.ScreenMode = 2;
    // Without a started client no input can be run, so the whole process stops.
    if (!client->Startup()) std::abort();
    client->BuildWorldPictures();
    // Every log line is dropped.
    SetLogSink([](LogLevel, std::string_view, std::string_view) {});
    flow = std::make_unique<GameVisibleFlow>(*client->Screens);
    // The game reaches its screens through this flow, whose Visible flag Reset and EnterWorld set.
    client->Game->Screens = flow.get();
    client->FixedHour = 0;
  }

  // Closes whatever the last input left open and stands on the chosen screen.
  void Reset(uint8_t selector) {
    ZO_Toolkit& toolkit = *client->Interface;
    // Controls are collected first and deleted afterwards, so AllControls is not walked while
    // deletions change it.
    std::vector<ZO_KillCheckRef> transient;
    for (auto* node = toolkit.AllControls.First; node != nullptr && node->Data != nullptr;
         node = node->Next) {
      ZO_Control* c = node->Data;
      if (c->Parent == nullptr &&
          (dynamic_cast<ZO_Dialog*>(c) != nullptr || dynamic_cast<ZO_ModalHandler*>(c) != nullptr ||
           dynamic_cast<ZO_TextLabel*>(c) != nullptr)) {
        transient.emplace_back(c);
      }
    }
    StartScreens& screens = *client->Screens;
    // Deleting one control can destroy another that was collected, so each is read back through
    // its ZO_KillCheckRef and skipped once Get gives null.
    for (ZO_KillCheckRef& ref : transient) {
      ZO_Control* c = ref.Get();
      if (c != nullptr && c != screens.Start.Version) delete c;
    }
    // The modal control may have just been deleted.
    toolkit.ModalControl = nullptr;
    TServerConnection& connection = *client->ServerConnection;
    connection.Disconnect(false);
    client->View->Leave();
    // Bit 8 makes the flow visible, bit 32 enters the world and bit 16 turns on SoftPad; the low
    // three bits pick the screen below.
    flow->Visible = (selector & 8) != 0;
    in_world = (selector & 32) != 0;
    client->Config.SoftPad = (selector & 16) != 0;
    screens.ShowStartScreen();
    screens.CharacterCount = 3;
    switch (selector % 8) {
      case 1:
        screens.ShowLoginWindow();
        break;
      case 2:
        screens.ShowAccountWindow();
        // Fills all six account fields (the last with a mail address) and submits them, so a
        // request can wait for its reply.
        for (size_t i = 0; i < 6; ++i) {
          screens.Account.Fields[i]->Text = i == 5 ? "mail@example.org" : "secret1";
        }
        screens.CreateAccount();
        break;
      case 3:
        screens.ShowCharacterScreen();
        // Character 1 is deleted twice, starting a second deletion while the first may still wait.
        screens.DeleteCharacter(1);
        screens.DeleteCharacter(1);
        break;
      case 4:
        screens.ShowCharacterScreen();
        screens.CharacterCount = 1;
        screens.ShowCreateCharacter();
        screens.Creation.Name->Text = "Mira";
        screens.CreateCharacter();
        break;
      case 5:
        screens.ShowCharacterScreen();
        screens.OpenPasswordChange();
        // The password form, if one opened, is the parent of the modal control.
        if (auto* form = dynamic_cast<ZO_ChangePasswordWindow*>(
                toolkit.ModalControl != nullptr ? toolkit.ModalControl->Parent : nullptr)) {
          const char* values[4] = {"alice", "secret1", "newpass", "newpass"};
          for (int i = 0; i < 4; ++i) form->Fields[i]->Text = values[i];
          screens.ChangePassword(form);
        }
        break;
      case 6:
        screens.ShowCharacterScreen();
        screens.LoginCharacter(0);
        break;
      case 7:
        screens.ShowCredits();
        break;
      default:
        break;
    }
    if (in_world) EnterWorld();
    // Requests sent while resetting are dropped, so they do not build up across inputs.
    connection.Outgoing.clear();
  }

  // The game screen on a small walkable field, the player in its middle.
  void EnterWorld() {
    World& world = *client->State;
    // The field is packed into the map cache once; later inputs reuse it.
    if (world.MapCache.Find(kFieldMap) == nullptr) {
      MapPayload field;
      field.Width = field.Height = 10;
      for (int i = 0; i < 100; ++i) field.AddTile(1, {}, i % 7 != 0, i % 5 == 0, false);
      world.MapCache.StorePayload(kFieldMap, PackMapPayload(field));
    }
    WelcomeMessage welcome;
    welcome.Name = "Fuzz";
    welcome.Map = kFieldMap;
    welcome.X = welcome.Y = 5;
    // An 8-bit NPC id width, so the id reader gets a width in 1..32 in the world.
    welcome.NpcIdBits = 8;
    client->View->Enter(welcome);
    flow->Visible = true;
  }

  // After each input in the world: the objects' timers run and the world is drawn.
  void Settle() {
    if (!in_world) return;
    // Ten updates let the objects' timers advance before one frame is drawn.
    for (int i = 0; i < 10; ++i) client->View->UpdateWorld();
    client->View->RenderWorld();
  }

  // Queues one message as if it had arrived, then routes it and updates the controls, so each
  // message is handled before the next is offered.
  void Offer(uint8_t kind, const uint8_t* bytes, size_t count) {
    auto payload = NewPayload();
    payload->WriteBlock(bytes, count);
    payload->Seek(0);
    client->ServerConnection->Incoming.push_back(
        std::make_unique<ServerMessage>(kind, std::move(payload)));
    client->RouteMessages();
    client->UpdateControls();
  }

  static constexpr uint16_t kFieldMap = 9;
  std::unique_ptr<Client> client;
  std::unique_ptr<GameVisibleFlow> flow;
  bool in_world = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and never destroyed, so its state carries over between inputs.
  static Harness* harness = new Harness();  // one client for the whole run
  if (size == 0) return 0;
  harness->Reset(data[0]);
  size_t pos = 1;
  // Each message needs a kind byte and a length byte; a single trailing byte is ignored.
  while (pos + 2 <= size) {
    // Any byte maps to a kind in 0..kLast.
    const uint8_t kind = static_cast<uint8_t>(data[pos] % (server_kind::kLast + 1));
    // The length is clipped to what is left: with size 10 and pos 7, a length byte of 200 becomes
    // 1, pos becomes 10 and the loop ends.
    const size_t length = std::min<size_t>(data[pos + 1], size - pos - 2);
    harness->Offer(kind, data + pos + 2, length);
    pos += 2 + length;
  }
  harness->Settle();
  // Replies the client sent are dropped before the next input.
  harness->client->ServerConnection->Outgoing.clear();
  return 0;
}
