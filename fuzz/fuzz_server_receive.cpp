// The dev server's receive path for one client. Mode 0 feeds the bytes as they are; mode 1
// scrambles them first as a client would (the server's seed from the end of the first
// frame), so the fuzzer can reach the handlers behind the hello. Pieces of the size the
// second byte picks, each 100 ms of the server's clock after the last. The accounts side
// answers the login requests from a database in memory, and a world of one small map (a door,
// an exit, a level gate, a rat, a townsman, a town board) takes selected characters in; its
// requests (walks, attacks, sitting, chat, casts, emotes, stat raises, spell bar moves,
// hotkeys, the HUD's buttons, items and worn equipment, the town's services, parties, lists,
// trading, letters and the town board, the market, reputation, renames, marriages) all have
// handlers, and the seeds reach each of them but the letters and the board. New characters start
// with spells on their bar and with gold, a sword, potions and the body armour of their gender, so
// casts and item requests reach past the first checks.

#include "data/door_table.h"
#include "library/crc32.h"
#include "library/rn_gen.h"
#include "library/wire_constants.h"
#include "protocol/framing.h"
#include "protocol/keystream.h"
#include "protocol/map_payload.h"
#include "server/login/login_flow.h"
#include "server/net/dev_server.h"
#include "server/store/account_store.h"
#include "server/world/world.h"

namespace {

// 6 x 6, start at (1, 1), a closed door at (2, 1), an exit at (1, 3) back to (4, 4), a
// level gate at (1, 0), a rat, a townsman and a town board at (3, 1).
const std::vector<ServerMap>& Maps() {
  static const std::vector<ServerMap> maps = [] {
    ServerMap map;
    map.Id = 1;
    map.Name = "town";
    map.Area = "Town";
    map.Tiles.Width = 6;
    map.Tiles.Height = 6;
    const uint16_t door = static_cast<uint16_t>(kFirstWallCode + ClosedDoorGraphics()[0]);
    for (uint16_t y = 0; y < 6; ++y) {
      for (uint16_t x = 0; x < 6; ++x) {
        const bool is_door = x == 2 && y == 1;
        std::vector<uint16_t> objects;
        if (is_door) objects.push_back(door);
        map.Tiles.AddTile(1, objects, !is_door, false, is_door);
      }
    }
    map.Packed = PackMapPayload(map.Tiles);
    map.Crc = CRC32(0, map.Packed.data(), map.Packed.size());
    map.Start = std::pair<uint16_t, uint16_t>{1, 1};
    map.Exits.push_back({1, 3, 1, 4, 4, 0, 0});
    map.Exits.push_back({1, 0, 1, 5, 5, 0, 20});
    // A rat next to the start that fights back, a townsman and a town board.
    map.Spawns.push_back({2, 2, 0, 1, 1, 1000});
    map.Residents.push_back({4, 4, 150, 0, "", "", "", 0, 0, ""});
    map.Residents.push_back({3, 1, 169, 0, "Board", "board", "", 0, 1, "Notices"});
    return std::vector<ServerMap>{std::move(map)};
  }();
  return maps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool scramble = data[0] & 1;
  const size_t piece = 1 + data[1] * 8u;
  std::vector<uint8_t> bytes(data + 2, data + size);
  constexpr uint32_t kSeed = 0x5EED;

  if (scramble) {
    RN_Gen a, s, b;
    a.Seed(kSendSeedA);
    s.Seed(kSeed);
    b.Seed(kSendSeedB);
    FrameView first;
    size_t hello_end = bytes.size();
    if (PeekClientFrame(bytes.data(), bytes.size(), first) != FrameCut::kNeedMore &&
        first.Length >= kClientHeaderSize && first.Length < bytes.size()) {
      hello_end = first.Length;
    }
    AddKeystream(bytes.data(), hello_end, &a, nullptr, &b);
    AddKeystream(bytes.data() + hello_end, bytes.size() - hello_end, &a, &s, &b);
  }

  ServerOptions options;
  options.MaxPendingOutput = 1 << 20;
  // An input is one session sent at once; its pace is the clock's below, never a flood.
  options.MaxMessagesPerSecond = 0;
  options.MaxChatLinesPerSecond = 0;
  TDevServer server(options);
  // Time moves 100 ms with each piece, so an input steps, swings and chats at a pace the
  // world accepts, and runs the same way every time.
  uint64_t now = 1000;
  server.NowMs = [&now] { return now; };
  server.SeedSource = [] { return kSeed; };
  auto store = TAccountStore::Open(":memory:", nullptr);
  if (!store) return 0;
  LoginFlowOptions login;
  login.HashCost = PasswordHashCost::Minimum();
  TLoginFlow flow(server, *store, login);
  WorldOptions world_options;
  world_options.Monsters = {{0, 1, 12, 3, 900, 0, 100}};
  // Gold, a wooden sword, small healing potions, and a dress or a tunic by the gender.
  world_options.StartingItems = {{0, 100}, {31, 1}, {20, 3}, {59, 1}, {5, 1}};
  TWorld world(server, *store, Maps(), world_options);
  flow.EnterGame = [&](SessionId session, int64_t account, const CharacterRecord& c) {
    world.Enter(session, account, c);
  };
  flow.InGame = [&](SessionId session) { return world.InGame(session); };
  flow.CharacterInGame = [&](int64_t c) { return world.CharacterInGame(c); };
  flow.PrepareNewCharacter = [&](CharacterRecord& c) { world.PrepareNewCharacter(c); };
  const SessionId id = server.AddDetachedSession();
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const size_t count = bytes.size() - at < piece ? bytes.size() - at : piece;
    if (!server.ReceiveBytes(id, bytes.data() + at, count)) break;
    // Password checks and the store answer from workers; let them land before the next piece.
    flow.WaitForWorkers();
    world.WaitForStore();
    server.Completions().Drain();
    now += 100;
  }
  return 0;
}
