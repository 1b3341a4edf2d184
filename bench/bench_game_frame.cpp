// One busy game frame: the town with 60 characters, NPCs and items on screen (some of them
// translucent), speech, damage numbers, HP bars, spell effects and emotes over them, the chat
// window and the HUD, composed in the frame buffer, against a plain copy of a 640 x 480 x 3
// frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <variant>

#include "app/client.h"
#include "bench/plain_copy.h"
#include "data/item_table.h"
#include "game/screens/screens.h"
#include "game/view/game_screen.h"
#include "game/view/inventory_item.h"
#include "game/windows/interaction_window.h"
#include "game/windows/paperdoll_window.h"
#include "game/windows/shop_pages.h"
#include "library/frame_buffer.h"
#include "platform/headless/headless_platform.h"
#include "protocol/welcome.h"
#include "server/content/map_content.h"
#include "ui/chat_window.h"
#include "ui/toolkit.h"
#include "world/character_look.h"
#include "world/ground_item.h"
#include "world/npc.h"
#include "world/world.h"

namespace {

struct BusyTown {
  platform::HeadlessClock* clock = nullptr;
  platform::HeadlessWindow* window = nullptr;
  platform::MemoryIdentityStore* identity = nullptr;
  std::filesystem::path user;
  std::unique_ptr<Client> client;

  // Every this many objects, one carries an overlay.
  int32_t OverlayEvery = 2;
  bool WithInventory = false;
  bool WithShop = false;

  bool Start() {
    user = std::filesystem::temp_directory_path() / "morvane_bench_frame";
    std::filesystem::create_directories(user);
    platform::Platform headless = platform::CreateHeadlessPlatform(&clock, &window, &identity);
    client = std::make_unique<Client>(
        std::move(headless), ClientFolders{MORVANE_BUILT_ARCHIVES, user.string()}, ServerAddress{});
    client->Config.ScreenMode = 2;
    if (!client->Startup()) return false;
    client->BuildWorldPictures();
    auto maps = LoadMaps(MORVANE_CONTENT_DIR "/maps");
    if (!std::holds_alternative<std::vector<ServerMap>>(maps)) return false;
    const ServerMap* town = nullptr;
    for (const ServerMap& map : std::get<std::vector<ServerMap>>(maps)) {
      if (map.Name == "town") town = &map;
    }
    if (town == nullptr || !town->Start) return false;
    World& world = *client->State;
    world.MapCache.StorePayload(town->Id, town->Packed);
    WelcomeMessage welcome;
    welcome.Name = "Bench";
    welcome.Map = town->Id;
    welcome.X = town->Start->first;
    welcome.Y = town->Start->second;
    welcome.NpcIdBits = 12;
    client->Screens->HideStartScreens();
    client->View->Enter(welcome);
    Populate(world);
    for (int i = 0; i < 12; ++i) {
      client->Game->Chat->AddLine(client->Game->Chat->Local(), "Bench",
                                  "A line of chat to fill the window " + std::to_string(i), 1);
    }
    if (WithInventory) OpenInventory(world);
    if (WithShop) OpenShopWindow();
    return world.MainChar != nullptr && world.CurrentMap->Width() > 0;
  }

  // The inventory page full of stacks, one of them named under the mouse, and the player's
  // paperdoll open over the world with its worn items.
  void OpenInventory(World& world) {
    for (int32_t type = 1; type < ZO_ItemCount && world.Inventory.Stacks().size() < 30; ++type) {
      world.Inventory.AddItem(type, 1 + type % 5, kAnyFreePlace, false);
    }
    // A wooden sword, a dress and a copper ring.
    *world.MainChar->Look.PDSlot(8) = 31;
    *world.MainChar->Look.PDSlot(13) = 4;
    *world.MainChar->Look.PDSlot(0) = 76;
    UpdateWornGraphics(world.MainChar->Look);
    client->View->InventoryChanged();
    client->View->Hud.ShowPage(GameHud::kInventoryPage);
    OpenOwnPaperdoll(*client->Game);
    const ZO_InventoryStack& first = world.Inventory.Stacks().front();
    if (ZO_Inventory_Item* item = client->View->Hud.Inventory.ItemControl(first.ItemType)) {
      item->Hovered = true;
      item->MouseX = static_cast<int32_t>(item->X()) + 5;
      item->MouseY = static_cast<int32_t>(item->Y()) + 5;
    }
  }

  // A shop keeper's window on its buy page: five rows with pictures and prices.
  void OpenShopWindow() {
    ShopInfo shop;
    shop.Name = "Tamsin's Goods";
    for (uint16_t type = 20; type < 28; ++type) shop.Selling.push_back({type, 10u * type});
    OpenShop(*client->Game, 1, shop);
    if (ZO_NPC_InteractionWindow* window = InteractionWindow(*client->Game)) {
      window->SetMenu(BuyPage(*window), false);
      window->ShowPageButtons();
    }
  }

  // Sixty objects on the tiles around the player: players, NPCs (every fourth a ghost drawn
  // translucent, some dying) and items.
  void Populate(World& world) {
    const int32_t cx = world.MainChar->Pos().X, cy = world.MainChar->Pos().Y;
    int32_t placed = 0;
    for (int32_t dy = -5; dy <= 5 && placed < 60; ++dy) {
      for (int32_t dx = -5; dx <= 5 && placed < 60; ++dx) {
        if ((dx == 0 && dy == 0) || !world.CurrentMap->IsInMap(cx + dx, cy + dy)) continue;
        std::unique_ptr<ZO_Object> object;
        switch (placed % 3) {
          case 0: {
            auto pc = std::make_unique<ZO_PC>(0, false);
            pc->Name = "Walker";
            pc->Look.Direction = static_cast<uint8_t>(1 + placed % 4);
            object = std::move(pc);
            break;
          }
          case 1: {
            auto npc = std::make_unique<ZO_NPC>(0);
            npc->Kind = placed % 4 == 1 ? 72 : placed % 40;
            npc->Direction = 1 + placed % 4;
            npc->Dying = placed % 7 == 0;
            npc->DeathCount = 3;
            object = std::move(npc);
            break;
          }
          default:
            object = std::make_unique<ZO_Item>(0, 1 + placed % 200, 1);
            break;
        }
        ZO_Object& added = world.AddAware(std::move(object), cx + dx, cy + dy);
        if (placed % OverlayEvery == 0) AddOverlays(added, placed / OverlayEvery);
        ++placed;
      }
    }
  }

  // Speech, hits, a spell or an emote, in turn.
  void AddOverlays(ZO_Object& object, int32_t n) {
    switch (n % 4) {
      case 0:
        object.Say("Fresh bread, two coins a loaf!", n % 8 == 0 ? 1 : 0, 0, client->Game->Fonts());
        break;
      case 1:
        object.TakeDamage(12, 9);
        object.TakeDamage(0, 9);
        object.TakeDamage(-7, 10);
        break;
      case 2:
        (void)object.ShowSpellEffect(15 + n % 10, false);
        break;
      default:
        object.ShowEmote(n % 11);
        break;
    }
  }

  void Compose() {
    client->Screen->Surface->Clear();
    client->View->RenderWorld();
    client->View->ApplyTints();
    client->Interface->DrawControls();
  }

  ~BusyTown() {
    client.reset();
    std::filesystem::remove_all(user);
  }
};

void BM_PlainFrameCopy(benchmark::State& state) {
  PlainCopy(state, std::vector<uint8_t>(640 * 480 * 3, 7));
}
BENCHMARK(BM_PlainFrameCopy);

// Composes frames of the town until the benchmark has measured enough.
void ComposeTown(benchmark::State& state, int32_t overlay_every, bool with_inventory,
                 bool with_shop = false) {
  BusyTown town;
  town.OverlayEvery = overlay_every;
  town.WithInventory = with_inventory;
  town.WithShop = with_shop;
  if (!town.Start()) {
    state.SkipWithError("the town could not be set up");
    return;
  }
  for (auto _ : state) {
    town.Compose();
    benchmark::DoNotOptimize(town.client->Screen->Surface->Pixels.data());
  }
}

// Argument: every how many objects one carries an overlay; 2 is a busy street, 1 the worst.
void BM_BusyGameFrame(benchmark::State& state) {
  ComposeTown(state, static_cast<int32_t>(state.range(0)), false);
}
BENCHMARK(BM_BusyGameFrame)->Arg(2)->Arg(1);

// The busy street behind a full inventory page, a named stack and the open paperdoll.
void BM_InventoryFrame(benchmark::State& state) {
  ComposeTown(state, 2, true);
}
BENCHMARK(BM_InventoryFrame);

// The busy street behind the inventory page and a shop keeper's open buy page.
void BM_ShopFrame(benchmark::State& state) {
  ComposeTown(state, 2, true, true);
}
BENCHMARK(BM_ShopFrame);

}  // namespace
