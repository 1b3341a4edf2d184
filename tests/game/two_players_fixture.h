#pragma once

// Two or three players on one dev server: all clients run headless in this process, each pass
// with its own controls; the server keeps the first client's time. Each further client logs in
// while the others keep running, and then runs along in every pass of the first.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/view/inventory_item.h"
#include "tests/game/world_server_fixture.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/toolkit.h"
#include "world/npc.h"
#include "world/pc.h"

class TwoPlayersTest : public WorldServerTest {
 protected:
  void SetUp() override {
    start_client = false;
    WorldServerTest::SetUp();
  }
  void TearDown() override {
    if (clock_bound) {  // the second client goes first
      const uint64_t last = server->NowMs();
      server->NowMs = [last] { return last; };
    }
    AlsoEachPass = nullptr;
    for (OtherClient* slot : {&third, &other}) {
      slot->client.reset();
      if (!slot->user.empty()) std::filesystem::remove_all(slot->user);
    }
    WorldServerTest::TearDown();
  }

  // From here the server's time runs with the first client's clock.
  void StartFirstClient() {
    ASSERT_TRUE(StartClient());
    BindServerClock();
  }

  // `adjust` may change the new character before it is stored.
  void AddSecondPlayer(const std::string& account_name, const std::string& name,
                       const std::function<void(CharacterRecord&)>& adjust = nullptr) {
    const std::optional<std::string> hash = HashPassword("secret1", PasswordHashCost::Minimum());
    ASSERT_TRUE(hash);
    int64_t id = 0, character_id = 0;
    ASSERT_EQ(store->CreateAccount({account_name, *hash, "Bo B", "Town", "b@b.org"}, &id),
              StoreResult::kOk);
    CharacterRecord record;
    record.Name = name;
    world->PrepareNewCharacter(record);
    if (adjust) adjust(record);
    ASSERT_EQ(store->CreateCharacter(id, record, 3, &character_id), StoreResult::kOk);
  }

  // Mira, the fixture's character, and Bram on two tiles of the town with what they carry
  // (Bram keeps a new character's items unless given others); both then enter the game.
  void EnterMiraAndBram(std::pair<uint16_t, uint16_t> mira_at,
                        std::vector<InventoryEntry> mira_items,
                        std::pair<uint16_t, uint16_t> bram_at,
                        std::optional<std::vector<InventoryEntry>> bram_items = std::nullopt) {
    const uint16_t town = Town().Id;
    std::optional<CharacterRecord> mira = store->LoadCharacter(character);
    ASSERT_TRUE(mira);
    mira->Map = town;
    std::tie(mira->X, mira->Y) = mira_at;
    mira->Items = std::move(mira_items);
    ASSERT_TRUE(store->SaveCharacter(*mira));
    AddSecondPlayer("bob", "Bram", [&](CharacterRecord& bram) {
      bram.Map = town;
      std::tie(bram.X, bram.Y) = bram_at;
      if (bram_items) bram.Items = *bram_items;
    });
    StartFirstClient();
    LogInAndEnter();
    EnterSecondClient("bob");
  }

  struct OtherClient {
    std::unique_ptr<Client> client;
    platform::HeadlessClock* clock = nullptr;
    platform::HeadlessWindow* window = nullptr;
    platform::MemoryIdentityStore* identity = nullptr;
    platform::RecordingAudio* audio = nullptr;
    std::filesystem::path user;
  };

  // The second client takes the fixture's place while it logs in; the first one keeps running.
  void EnterSecondClient(const std::string& account_name) { EnterClient(other, account_name); }
  void EnterThirdClient(const std::string& account_name) { EnterClient(third, account_name); }

  void EnterClient(OtherClient& slot, const std::string& account_name) {
    slot.user = user.string() + (&slot == &other ? "_second" : "_third");
    std::filesystem::create_directories(slot.user);
    AlsoEachPass = [this] { PassOthers(); };
    SwapClients(slot);
    received.clear();
    ASSERT_TRUE(StartClient());
    LogInAndEnter(account_name);
    SwapClients(slot);
  }

  // The slot's client takes the fixture's place (clicks and keys go to it), or gives it back.
  void SwapClients(OtherClient& slot) {
    std::swap(client, slot.client);
    std::swap(clock, slot.clock);
    std::swap(window, slot.window);
    std::swap(identity, slot.identity);
    std::swap(audio, slot.audio);
    std::swap(user, slot.user);
  }
  void SwapClients() { SwapClients(other); }

  void PassOthers() {
    for (OtherClient* slot : {&other, &third}) {
      if (!slot->client) continue;
      ZO_ToolkitScope scope(*slot->client->Interface);
      slot->client->Loop->RunPass();
    }
  }

  // The centre of a stack's image in a client's grid, or (-1, -1) without the stack.
  static std::pair<int, int> StackCentre(Client& c, int32_t type) {
    const ZO_Inventory_Item* item = c.View->Hud.Inventory.ItemControl(type);
    if (item == nullptr) return {-1, -1};
    return {static_cast<int>(item->X()) + item->ImageWidth() / 2,
            static_cast<int>(item->Y()) + item->ImageHeight() / 2};
  }
  static const ZO_PC* PcNamed(const World& in, const std::string& name) {
    for (const ZO_Object* object : in.AwarenessList) {
      const auto* pc = dynamic_cast<const ZO_PC*>(object);
      if (pc != nullptr && pc->Name == name) return pc;
    }
    return nullptr;
  }
  // A right press on a tile of the world, as the player clicks whoever stands there.
  static void RightPressOn(Client& who, int32_t x, int32_t y) {
    World& state = *who.State;
    state.MapSelX = x;
    state.MapSelY = y;
    ZO_ToolkitScope scope(*who.Interface);
    MouseEvent press;
    press.Kind = kMouseDown;
    press.Button = 2;
    press.X = 320;
    press.Y = 150;
    who.View->HandleMouse(press);
  }

  // Open tiles of the town two steps at most from its resident of that role, nearest first.
  std::vector<std::pair<uint16_t, uint16_t>> TilesNear(const std::string& role, size_t count) {
    const ServerMap& town = Town();
    std::vector<std::pair<uint16_t, uint16_t>> tiles;
    const auto resident = std::find_if(town.Residents.begin(), town.Residents.end(),
                                       [&](const MapResident& r) { return r.Role == role; });
    if (resident == town.Residents.end()) return tiles;
    for (int ring = 1; ring <= 2; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          const int x = resident->X + dx, y = resident->Y + dy;
          if (std::max(std::abs(dx), std::abs(dy)) != ring || !town.IsWalkable(x, y) ||
              town.ExitAt(x, y) != nullptr || tiles.size() == count) {
            continue;
          }
          tiles.emplace_back(x, y);
        }
      }
    }
    return tiles;
  }
  // The player right-clicks the resident of that name once its client knows of it; then
  // `opened` must come true.
  void TalkTo(const std::string& name, const std::function<bool()>& opened) {
    const ZO_NPC* npc = nullptr;
    ASSERT_TRUE(PassUntil(
        [&] {
          for (const ZO_Object* object : State().AwarenessList) {
            const auto* found = dynamic_cast<const ZO_NPC*>(object);
            if (found != nullptr && found->Name == name) npc = found;
          }
          return npc != nullptr;
        },
        400))
        << name;
    RightPressOn(*client, npc->Pos().X, npc->Pos().Y);
    ASSERT_TRUE(PassUntil(opened, 400)) << name;
  }
  // The title and lines of the question that comes up, then yes; none without a question.
  std::vector<std::string> AnswerYes() {
    if (!PassUntil([&] { return Newest<ZO_PromptWindow>(*client) != nullptr; }, 400)) return {};
    auto* prompt = Newest<ZO_PromptWindow>(*client);
    std::vector<std::string> texts;
    for (auto* node = prompt->Window->Children != nullptr ? prompt->Window->Children->First
                                                          : nullptr;
         node != nullptr && node->Data != nullptr; node = node->Next) {
      if (auto* label = dynamic_cast<ZO_TextLabel*>(node->Data)) texts.push_back(label->Text);
    }
    ClickCentre(OkButton(prompt));
    return texts;
  }
  std::string Information() {
    ZO_InformationBar* bar = client->Interface->InformationBar;
    return bar != nullptr ? bar->Text : "";
  }

  // A direction in which the five tiles after the start are open ground of the town.
  int OpenDirection(const ServerMap& town) {
    for (int d = 1; d <= 4; ++d) {
      bool open = true;
      for (int i = 1; i <= 6 && open; ++i) {
        const int x = town.Start->first + kDx[d] * i, y = town.Start->second + kDy[d] * i;
        open = town.IsWalkable(x, y) && town.ExitAt(x, y) == nullptr;
      }
      if (open) return d;
    }
    return 0;
  }

  OtherClient other, third;
};
