// Entering the game and moving on the dev server: the welcome and the map exchange, steps
// checked against the map and the pace, doors, exits, level gates, and characters kept in
// the store across visits.
#include <algorithm>

#include "library/log.h"
#include "protocol/action_requests.h"
#include "server/content/news.h"
#include "server/content/starting_items.h"
#include "server/world/inventory.h"
#include "tests/server/world_fixture.h"

namespace {

// The first placement in the list decides: its parse result is returned even when it failed, and
// later ones are not looked at. The result is nullopt when no placement arrived.
std::optional<Placement> PlacementIn(const std::vector<Received>& messages) {
  for (const Received& m : messages) {
    if (m.Type == server_kind::kPlacement) return ReadPlacement(*m.Payload);
  }
  return std::nullopt;
}

TEST_F(WorldTest, EnteringSendsTheWelcomeThenTheMapTheClientLacks) {
  AccountAndLogIn(*client);
  ASSERT_EQ(CreateCharacter(*client, {"Mary"}).Type, server_kind::kCharacterCreated);
  // Select sends slot 0 and collects the non-ping messages up to the map check. Exactly the
  // welcome and the check must arrive, in that order.
  std::vector<Received> entered = Select(*client);
  ASSERT_EQ(Kinds(entered),
            (std::vector<uint8_t>{server_kind::kEnterGame, server_kind::kMapCheck}));

  const std::optional<WelcomeMessage> welcome = ReadWelcome(*entered[0].Payload);
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->Name, "Mary");
  EXPECT_EQ(welcome->Level, 1u);
  EXPECT_EQ(welcome->Hp, welcome->HpMax);
  EXPECT_GT(welcome->HpMax, 0u);
  EXPECT_EQ(welcome->Map, kTown);
  // The start tile (1, 1) comes from the town's Start in TestMaps.
  EXPECT_EQ(welcome->X, 1);
  EXPECT_EQ(welcome->Y, 1);
  // The starting items, each placed in the grid without overlap; the weight is theirs
  // (105 + 3 x 30 tenths, rounded up).
  ASSERT_EQ(welcome->Items.size(), 3u);
  std::vector<InventoryEntry> items;
  for (const WelcomeItem& item : welcome->Items) {
    EXPECT_GT(item.Place, 0) << item.Type;
    items.push_back({item.Type, item.Amount, item.Place});
  }
  EXPECT_TRUE(FitsTheGrid(items));
  // 105 + 90 = 195 tenths, which rounds up to 20.
  EXPECT_EQ(welcome->Weight, 20u);
  EXPECT_GE(welcome->MaxWeight, welcome->Weight);
  ASSERT_EQ(welcome->News.size(), 2u);
  // The news are WorldSettings' two lines, and only the first carries the bullet.
  EXPECT_EQ(welcome->News[0].Text, "Welcome to Morvane");
  EXPECT_TRUE(welcome->News[0].Bullet);

  const std::optional<MapCheck> check = ReadMapCheck(*entered[1].Payload);
  ASSERT_TRUE(check);
  const TWorldMap* town = world->Map(kTown);
  EXPECT_EQ(check->Map, kTown);
  // The check carries what BuildMap computed: the CRC32 seeded with 0 over the packed tiles, and
  // the packed length. The client compares these against its own copy.
  EXPECT_EQ(check->Crc, town->Content().Crc);
  EXPECT_EQ(check->Length, town->Content().Packed.size());

  // Answering false (map not held) makes the server send the map data ahead of the placement.
  std::vector<Received> placed = AnswerMapCheck(*client, kTown, false);
  ASSERT_EQ(Kinds(placed), (std::vector<uint8_t>{server_kind::kMapData, server_kind::kPlacement,
                                                 server_kind::kMapGoAhead}));
  const std::optional<MapData> data = ReadMapData(*placed[0].Payload);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Map, kTown);
  EXPECT_EQ(data->Bytes.size(), check->Length);
  // Recomputing the CRC with the same seed 0 proves the bytes sent are the packed bytes the check
  // described.
  EXPECT_EQ(CRC32(0, data->Bytes.data(), data->Bytes.size()), check->Crc);
  const std::optional<MapPayload> unpacked = UnpackMapPayload(data->Bytes);
  ASSERT_TRUE(unpacked);
  // The town was built with side 8.
  EXPECT_EQ(unpacked->Width, 8);
  const std::optional<Placement> placement = ReadPlacement(*placed[1].Payload);
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->Map, kTown);
  EXPECT_EQ(placement->X, 1);
  EXPECT_EQ(placement->Y, 1);

  // The client is frozen until it acknowledges; so are its requests.
  EXPECT_EQ(PlayerOf("Mary")->Phase, PlayerPhase::kPlacing);
  // kReady goes out while the player is still placing. After the acknowledgement the player is
  // both playing and Ready.
  client->SendMessage(client_kind::kReady, NewPayload());
  Acknowledge(*client);
  EXPECT_EQ(PlayerOf("Mary")->Phase, PlayerPhase::kPlaying);
  EXPECT_TRUE(PlayerOf("Mary")->Ready);

  // Next time the client has the map: no data.
  Disconnect(*client);
  // The same connection object shakes hands and logs in again for the second visit.
  Handshake(*client);
  ASSERT_EQ(LogIn(*client, "Alice", "secret1").Type, server_kind::kLoginAccepted);
  ASSERT_EQ(Kinds(Select(*client)).size(), 2u);
  // This time the answer says the map is held, so only the placement and the go-ahead follow.
  EXPECT_EQ(Kinds(AnswerMapCheck(*client, kTown, true)),
            (std::vector<uint8_t>{server_kind::kPlacement, server_kind::kMapGoAhead}));
}

TEST_F(WorldTest, ACharacterEntersOnceAndOnlyFromItsOwnLogin) {
  EnterWithNewCharacter(*client);
  // Choosing again from the game is refused, and the player stays.
  Reply again = Ask(*client, client_kind::kSelectCharacter, SelectCharacterPayload(0));
  EXPECT_EQ(again.Type, server_kind::kEnterRefused);
  EXPECT_EQ(again.Code(4), 0u);
  EXPECT_EQ(PlayerOf("Mary")->Phase, PlayerPhase::kPlaying);
  // A character in the game cannot be deleted from under it.
  client->SendMessage(client_kind::kDeleteCharacter, DeleteCharacterPayload("Mary", 0));
  // Drain only lets the request be handled. The proof that it was refused is the account still
  // holding its one character.
  Drain(*client);
  ASSERT_EQ(store->Characters(store->FindAccount("Alice")->Id).size(), 1u);

  // Game requests of a connection that is not in the game change nothing.
  auto stranger = Connected();
  // The stranger is connected but not logged in or placed. Every one of these four game requests
  // must be dropped without any answer.
  stranger->SendMessage(client_kind::kWalk, WalkRequestPayload({1, true, 2, 1, 5}));
  stranger->SendMessage(client_kind::kOpenDoor, DoorKnockPayload({kTown, 2, 1}));
  stranger->SendMessage(client_kind::kMapCheckAnswer, MapCheckAnswerPayload({kTown, false}));
  stranger->SendMessage(client_kind::kMapGoAheadAck, NewPayload());
  EXPECT_TRUE(Drain(*stranger).empty());
  // last_session must have no player in the world.
  EXPECT_EQ(world->Find(last_session), nullptr);
}

TEST_F(WorldTest, StepsGoToAWalkableNeighbourAtWalkingPace) {
  EnterWithNewCharacter(*client);
  const SessionId id = SessionOf("Mary");
  // The position is read from the server's player record, not from any message.
  auto at = [&] {
    const CharacterRecord& c = PlayerOf(id)->Character;
    return std::pair<int, int>{c.X, c.Y};
  };
  // A step down (+Y) is taken without an answer.
  Walk(*client, 3, true, 1, 2);
  EXPECT_TRUE(Drain(*client).empty());
  EXPECT_EQ(at(), (std::pair{1, 2}));

  struct Case {
    const char* What;
    uint8_t Direction;
    bool Moving;
    uint16_t X, Y;
  };
  // From (1, 2), each refused with the player put back where the server has it.
  const Case refused[] = {
      {"two tiles at once", 3, true, 1, 4},  {"a tile that is not in the direction", 1, true, 1, 3},
      {"a diagonal", 1, true, 2, 3},         {"onto a wall", 4, true, 0, 2},
      {"a turn that moves", 4, false, 0, 2},
  };
  for (const Case& k : refused) {
    // Half a second passes before each attempt, so the refusal comes from the step's shape and not
    // from its pace.
    now += 500;
    Walk(*client, k.Direction, k.Moving, k.X, k.Y);
    // A refusal is answered by a placement at the server's position followed by a go-ahead, which
    // freezes the client again.
    std::vector<Received> answer = Until(*client, server_kind::kMapGoAhead);
    const std::optional<Placement> back = PlacementIn(answer);
    ASSERT_TRUE(back) << k.What;
    EXPECT_EQ(back->X, 1) << k.What;
    EXPECT_EQ(back->Y, 2) << k.What;
    // Until the client acknowledges, its steps are stale and ignored.
    Walk(*client, 1, true, 2, 2);
    EXPECT_TRUE(Drain(*client).empty()) << k.What;
    EXPECT_EQ(at(), (std::pair{1, 2})) << k.What;
    // The acknowledgement unfreezes the client for the next case.
    Acknowledge(*client);
  }

  // A turn on the spot is taken.
  Walk(*client, 4, false, 1, 2);
  EXPECT_TRUE(Drain(*client).empty());
  // The turn sent as direction 4 is kept as 3 in the character record.
  EXPECT_EQ(PlayerOf(id)->Character.Direction, 3);

  // A step right after another is too fast...
  now += 500;
  // This step is taken after 500 ms. The next one is sent at the same instant and is refused,
  // leaving the player on (2, 2).
  Walk(*client, 1, true, 2, 2);
  EXPECT_TRUE(Drain(*client).empty());
  Walk(*client, 1, true, 3, 2);
  const std::optional<Placement> back = PlacementIn(Until(*client, server_kind::kMapGoAhead));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->X, 2);
  EXPECT_EQ(at(), (std::pair{2, 2}));
  Acknowledge(*client);
  // ... while one a little early (a late step, then one on time) is taken.
  now += 300;
  // A step 300 ms after the last accepted one is taken, whereas one at 0 ms was not.
  Walk(*client, 1, true, 3, 2);
  EXPECT_TRUE(Drain(*client).empty());
  EXPECT_EQ(at(), (std::pair{3, 2}));
}

TEST_F(WorldTest, AKnockOpensADoorForEveryoneOnTheMapUntilItCloses) {
  EnterWithNewCharacter(*client);
  const SessionId mary = SessionOf("Mary");
  // A second account's character also starts on the town at (1, 1), so both players share the map.
  auto bob = MakeClient();
  EnterWithNewCharacter(*bob, "Bertram", "Tomas");

  // Closed: the door tile cannot be entered.
  Walk(*client, 1, true, 2, 1);
  ASSERT_TRUE(PlacementIn(Until(*client, server_kind::kMapGoAhead)));
  Acknowledge(*client);

  // Knocks that open nothing: out of reach, no door, another map.
  for (const DoorKnock& knock :
       std::vector<DoorKnock>{{kTown, 2, 3}, {kTown, 1, 2}, {kFields, 2, 1}}) {
    client->SendMessage(client_kind::kOpenDoor, DoorKnockPayload(knock));
    EXPECT_TRUE(Drain(*client).empty()) << knock.X << "," << knock.Y;
  }

  client->SendMessage(client_kind::kOpenDoor, DoorKnockPayload({kTown, 2, 1}));
  // Both players receive the opening, not only the one who knocked.
  for (TServerConnection* c : {client.get(), bob.get()}) {
    std::vector<Received> opened = Until(*c, server_kind::kDoorOpens);
    ASSERT_FALSE(opened.empty());
    const std::optional<TilePosition> door = ReadDoorOpens(*opened.back().Payload);
    ASSERT_TRUE(door);
    EXPECT_EQ(door->X, 2);
    EXPECT_EQ(door->Y, 1);
  }
  now += 500;
  // Once the door is open, the door tile is walkable, so the step is taken.
  Walk(*client, 1, true, 2, 1);
  EXPECT_TRUE(Drain(*client).empty());
  EXPECT_EQ(PlayerOf(mary)->Character.X, 2);
  now += 500;
  Walk(*client, 4, true, 1, 1);
  EXPECT_TRUE(Drain(*client).empty());

  // Four seconds after opening it is closed again.
  now += 3100;
  Drain(*client);
  Walk(*client, 1, true, 2, 1);
  const std::optional<Placement> back = PlacementIn(Until(*client, server_kind::kMapGoAhead));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->X, 1);
}

TEST_F(WorldTest, AnExitTakesThePlayerToTheOtherMap) {
  EnterWithNewCharacter(*client);
  const SessionId id = SessionOf("Mary");
  // Two steps +Y reach (1, 3), the exit to the fields. The second step is paced 500 ms after the
  // first.
  Walk(*client, 3, true, 1, 2);
  EXPECT_TRUE(Drain(*client).empty());
  now += 500;
  Walk(*client, 3, true, 1, 3);
  std::vector<Received> check = Until(*client, server_kind::kMapCheck);
  // Stepping on the exit yields only the check for the new map, with no placement on the town.
  ASSERT_EQ(check.size(), 1u);
  const std::optional<MapCheck> fields = ReadMapCheck(*check[0].Payload);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->Map, kFields);
  EXPECT_EQ(fields->Crc, world->Map(kFields)->Content().Crc);

  client->SendMessage(client_kind::kMapCheckAnswer, MapCheckAnswerPayload({kFields, false}));
  // Without the fields map, the exchange is the map data, the placement and the go-ahead, followed
  // by the area message.
  std::vector<Received> moved = Until(*client, server_kind::kAreaEntered);
  ASSERT_EQ(Kinds(moved),
            (std::vector<uint8_t>{server_kind::kMapData, server_kind::kPlacement,
                                  server_kind::kMapGoAhead, server_kind::kAreaEntered}));
  const std::optional<Placement> placement = ReadPlacement(*moved[1].Payload);
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->Map, kFields);
  EXPECT_EQ(placement->X, 2);
  EXPECT_EQ(placement->Y, 2);
  // X, Y and direction all 2 match the town's exit entry for (1, 3).
  EXPECT_EQ(placement->Direction, 2);
  TBitStream& area = *moved[3].Payload;
  // The area payload is read as a flag and then the area name, which is the fields' "Green
  // Fields".
  EXPECT_TRUE(area.ReadBool());
  EXPECT_EQ(ReadStr(area, 7), "Green Fields");
  Acknowledge(*client);
  EXPECT_EQ(PlayerOf(id)->Phase, PlayerPhase::kPlaying);

  // Saved on the way.
  Settle();
  std::optional<CharacterRecord> stored = store->LoadCharacter(PlayerOf(id)->Character.Id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Map, kFields);
  EXPECT_EQ(stored->X, 2);
}

TEST_F(WorldTest, ALevelGateTurnsALowLevelPlayerBack) {
  EnterWithNewCharacter(*client);
  // Direction 2 steps from (1, 1) onto (1, 0), the exit that needs level 10. The new character is
  // level 1.
  Walk(*client, 2, true, 1, 0);
  std::vector<Received> answer = Until(*client, server_kind::kMapGoAhead);
  ASSERT_EQ(Kinds(answer),
            (std::vector<uint8_t>{server_kind::kEntranceNeedsLevel, server_kind::kPlacement,
                                  server_kind::kMapGoAhead}));
  const std::optional<LevelGate> gate = ReadLevelGate(*answer[0].Payload);
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->Level, 10);
  EXPECT_EQ(gate->X, 1);
  EXPECT_EQ(gate->Y, 0);
  // The refused player stays on the town at (1, 1), and no map check is sent.
  const std::optional<Placement> back = ReadPlacement(*answer[1].Payload);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Map, kTown);
  EXPECT_EQ(back->X, 1);
  EXPECT_EQ(back->Y, 1);
}

TEST_F(WorldTest, ThePositionIsSavedOnLeavingAndEveryThirtySeconds) {
  EnterWithNewCharacter(*client);
  const int64_t mary = PlayerOf("Mary")->Character.Id;
  Walk(*client, 3, true, 1, 2);
  Drain(*client);
  Settle();
  // A step alone does not save: the stored Y is still the start's 1.
  EXPECT_EQ(store->LoadCharacter(mary)->Y, 1);
  // Thirty seconds on, the tick saves the player.
  now += 30000;
  Drain(*client);
  Settle();
  EXPECT_EQ(store->LoadCharacter(mary)->Y, 2);

  now += 500;
  // The step is paced 500 ms after the last one. The disconnect that follows must save (2, 2).
  Walk(*client, 1, true, 2, 2);
  Drain(*client);
  Disconnect(*client);
  Settle();
  Handshake(*client);
  ASSERT_EQ(LogIn(*client, "Alice", "secret1").Type, server_kind::kLoginAccepted);
  std::vector<Received> entered = Select(*client);
  ASSERT_FALSE(entered.empty());
  const std::optional<WelcomeMessage> welcome = ReadWelcome(*entered[0].Payload);
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->X, 2);
  EXPECT_EQ(welcome->Y, 2);
  // The inventory comes back from the store with three items, not given a second time.
  EXPECT_EQ(welcome->Items.size(), 3u);
}

TEST_F(WorldTest, AStoredPositionThatLeadsNowhereEntersAtTheStart) {
  AccountAndLogIn(*client);
  ASSERT_EQ(CreateCharacter(*client, {"Mary"}).Type, server_kind::kCharacterCreated);
  const int64_t account = store->FindAccount("Alice")->Id;
  struct Case {
    const char* What;
    uint16_t Map, X, Y;
  };
  // Map 7 is not among the test maps, (9, 9) lies outside the 5 x 5 fields, and (0, 2) is the
  // town's wall.
  const Case cases[] = {
      {"never placed", kNoMap, 0, 0},
      {"a map that is gone", 7, 1, 1},
      {"off the map", kFields, 9, 9},
      {"on a wall", kTown, 0, 2},
  };
  for (const Case& k : cases) {
    // The record is reloaded each round, because the previous visit saved a position of its own on
    // leaving.
    CharacterRecord mary = *store->LoadCharacter(store->Characters(account)[0].Id);
    mary.Map = k.Map;
    mary.X = k.X;
    mary.Y = k.Y;
    ASSERT_TRUE(store->SaveCharacter(mary));
    std::vector<Received> entered = Select(*client);
    ASSERT_FALSE(entered.empty()) << k.What;
    const std::optional<WelcomeMessage> welcome = ReadWelcome(*entered[0].Payload);
    ASSERT_TRUE(welcome) << k.What;
    EXPECT_EQ(welcome->Map, kTown) << k.What;
    EXPECT_EQ(welcome->X, 1) << k.What;
    EXPECT_EQ(welcome->Y, 1) << k.What;
    Disconnect(*client);
    // Settle lets the leaving save finish before the next round writes its edited position, so the
    // edit is not overwritten.
    Settle();
    Handshake(*client);
    ASSERT_EQ(LogIn(*client, "Alice", "secret1").Type, server_kind::kLoginAccepted);
  }
}

TEST_F(WorldTest, KindsTheProtocolDoesNotDefineAreIgnoredAndLoggedOnce) {
  constexpr uint8_t kUndefined = 75;
  EnterWithNewCharacter(*client);
  std::vector<std::string> lines;
  // The previous sink is kept and restored after the burst, so only these lines are collected.
  LogSink previous = SetLogSink(
      [&](LogLevel, std::string_view, std::string_view text) { lines.emplace_back(text); });
  for (int i = 0; i < 3; ++i) client->SendMessage(kUndefined, NewPayload());
  Drain(*client);
  SetLogSink(std::move(previous));
  // The trailing space keeps longer numbers that begin with 75 from matching. Three messages of
  // the same kind give a single line.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("kind 75 ") != l.npos; }),
            1);
  // The player is still in the game and answered.
  EXPECT_EQ(Ask(*client, client_kind::kPing, NewPayload()).Type, server_kind::kPingAnswer);
}

TEST_F(WorldTest, TheCommittedWorldTakesANewCharacterToItsStart) {
  const std::string content = MORVANE_CONTENT_DIR;
  // LoadMaps yields either the maps or a ContentError, which is printed on failure.
  auto maps = LoadMaps(content + "/maps");
  ASSERT_TRUE(std::holds_alternative<std::vector<ServerMap>>(maps))
      << std::get<ContentError>(maps).ToString();
  auto items = LoadStartingItems(content + "/starting_items.tsv");
  ASSERT_TRUE(std::holds_alternative<std::vector<StartingItem>>(items));
  WorldOptions options;
  for (const StartingItem& item : std::get<std::vector<StartingItem>>(items)) {
    options.StartingItems.push_back({item.Type, item.Amount});
  }
  const ServerMap* start = nullptr;
  // When several maps have a start, the last one in the list is used.
  for (const ServerMap& map : std::get<std::vector<ServerMap>>(maps)) {
    if (map.Start) start = &map;
  }
  ASSERT_NE(start, nullptr);
  // The id and tile are copied first, because start points into the vector that is moved into the
  // world.
  const uint16_t start_map = start->Id;
  const auto start_tile = *start->Start;
  // MakeWorld replaces the fixture's world, using options that carry only the starting items.
  MakeWorld(options, std::move(std::get<std::vector<ServerMap>>(maps)));

  AccountAndLogIn(*client);
  ASSERT_EQ(CreateCharacter(*client, {"Mary"}).Type, server_kind::kCharacterCreated);
  std::vector<Received> entered = Select(*client);
  ASSERT_EQ(entered.size(), 2u);
  const std::optional<WelcomeMessage> welcome = ReadWelcome(*entered[0].Payload);
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->Map, start_map);
  // Of the two body armours only the dress is hers: new characters here are of gender 1.
  EXPECT_EQ(welcome->Items.size(), options.StartingItems.size() - 1);
  std::vector<Received> placed = AnswerMapCheck(*client, start_map, false);
  // The client lacks the map, so the data, the placement and the go-ahead arrive.
  ASSERT_EQ(placed.size(), 3u);
  const std::optional<MapData> data = ReadMapData(*placed[0].Payload);
  ASSERT_TRUE(data);
  EXPECT_TRUE(UnpackMapPayload(data->Bytes));
  const std::optional<Placement> placement = ReadPlacement(*placed[1].Payload);
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->X, start_tile.first);
  EXPECT_EQ(placement->Y, start_tile.second);
}

}  // namespace
