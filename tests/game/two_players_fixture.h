#pragma once

// Two players on one dev server: both clients run headless in this process, each pass with its
// own controls; the server keeps the first client's time. The second client logs in while the
// first one keeps running, and then runs along in every pass of the first.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "tests/game/world_server_fixture.h"
#include "ui/toolkit.h"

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
    other.client.reset();
    std::filesystem::remove_all(other.user);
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

  // The second client takes the fixture's place while it logs in; the first one keeps running.
  void EnterSecondClient(const std::string& account_name) {
    other.user = user.string() + "_second";
    std::filesystem::create_directories(other.user);
    AlsoEachPass = [this] { PassOther(); };
    SwapClients();
    received.clear();
    ASSERT_TRUE(StartClient());
    LogInAndEnter(account_name);
    SwapClients();
  }

  void SwapClients() {
    std::swap(client, other.client);
    std::swap(clock, other.clock);
    std::swap(window, other.window);
    std::swap(identity, other.identity);
    std::swap(audio, other.audio);
    std::swap(user, other.user);
  }

  void PassOther() {
    if (!other.client) return;
    ZO_ToolkitScope scope(*other.client->Interface);
    other.client->Loop->RunPass();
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

  struct {
    std::unique_ptr<Client> client;
    platform::HeadlessClock* clock = nullptr;
    platform::HeadlessWindow* window = nullptr;
    platform::MemoryIdentityStore* identity = nullptr;
    platform::RecordingAudio* audio = nullptr;
    std::filesystem::path user;
  } other;
};
