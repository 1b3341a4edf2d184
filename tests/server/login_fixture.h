/*
 * Runs the login flow against the loopback dev server and gives tests a synchronous way to talk to
 * it. LoginTest opens an account store and builds a TLoginFlow from the server and that store,
 * then tears them down flow first. Ask sends one request and pumps until a non-ping reply arrives;
 * the request helpers and AccountAndLogIn build on it. Reply and ReadCharacters decode the
 * answers, reading fields in the order the server writes them. LoginFileTest swaps the in-memory
 * store for a file in a temporary folder, so a test can read the tables with SQLite itself.
 */
#pragma once

// The dev server with its accounts on an ephemeral loopback port, and clients that send the
// requests of the login flow and collect the replies.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "protocol/field_codecs.h"
#include "protocol/kinds.h"
#include "protocol/login_requests.h"
#include "protocol/look_codec.h"
#include "server/login/login_flow.h"
#include "server/store/account_store.h"
#include "tests/server/loopback_fixture.h"
#include "tests/temp_folder.h"

struct Reply {
  uint8_t Type = 0;
  std::unique_ptr<TBitStream> Payload;

  // Reads the next width bits. As the first read after Ask, it takes the payload's leading field,
  // which the tests treat as the reply's code.
  uint32_t Code(int32_t width) { return Payload->ReadBits(width); }
};

struct ListedCharacter {
  std::string Name;
  uint32_t Level = 0;
  CharacterLook Look;
};

inline std::vector<ListedCharacter> ReadCharacters(TBitStream& payload) {
  // The count is two bits wide, so a list holds at most 3 characters. Each entry is then a name, a
  // 7-bit level and a look, in that order.
  std::vector<ListedCharacter> list(payload.ReadBits(2));
  for (ListedCharacter& c : list) {
    c.Name = ReadName(payload);
    c.Level = payload.ReadBits(7);
    c.Look = ReadLook(payload);
  }
  return list;
}

class LoginTest : public LoopbackTest {
 protected:
  void SetUp() override {
    LoopbackTest::SetUp();
    if (HasFatalFailure()) return;
    OpenStore(":memory:");
  }

  void TearDown() override {
    // flow was built from *store, so it is dropped before the store.
    flow.reset();
    store.reset();
  }

  static LoginFlowOptions FastOptions() {
    LoginFlowOptions options;
    options.HashCost = PasswordHashCost::Minimum();
    return options;
  }

  void OpenStore(const std::string& path, LoginFlowOptions options = FastOptions()) {
    // Drops any existing flow and store before opening. If Open fails, the assertion returns
    // before a flow is built on a null store.
    flow.reset();
    store.reset();
    std::string error;
    store = TAccountStore::Open(path, &error);
    ASSERT_NE(store, nullptr) << error;
    flow = std::make_unique<TLoginFlow>(*server, *store, options);
  }

  void Restart(LoginFlowOptions options) {
    // Keeps the store, so accounts made earlier survive a change of options.
    flow.reset();
    flow = std::make_unique<TLoginFlow>(*server, *store, options);
  }

  // A new client that has finished the handshake.
  std::unique_ptr<TServerConnection> Connected() {
    auto c = MakeClient();
    Handshake(*c);
    return c;
  }

  // Sends a request and waits for the first reply that is not a ping.
  Reply Ask(TServerConnection& c, uint8_t kind, std::unique_ptr<TBitStream> payload) {
    c.SendMessage(kind, std::move(payload));
    Reply reply;
    // The predicate drains queued messages, discarding pings, and stops at the first other one.
    // Anything queued behind that message stays in Incoming.
    const bool answered = StepUntil(c, [&] {
      while (!c.Incoming.empty()) {
        std::unique_ptr<ServerMessage> m = std::move(c.Incoming.front());
        c.Incoming.pop_front();
        if (m->Type == server_kind::kPing) continue;
        reply.Type = m->Type;
        reply.Payload = std::move(m->Payload);
        // Rewinds so the caller reads the payload from its first bit.
        reply.Payload->Seek(0);
        return true;
      }
      return false;
    });
    EXPECT_TRUE(answered) << "no reply to kind " << int(kind);
    // With no answer, an empty payload keeps Code and ReadCharacters from dereferencing null.
    if (!reply.Payload) reply.Payload = NewPayload();
    return reply;
  }

  Reply CreateAccount(TServerConnection& c, const AccountFields& request) {
    return Ask(c, client_kind::kCreateAccount, CreateAccountPayload(request));
  }
  Reply LogIn(TServerConnection& c, std::string_view name, std::string_view password) {
    return Ask(c, client_kind::kLogIn, LogInPayload(name, password));
  }
  Reply CreateCharacter(TServerConnection& c, const CharacterChoice& choice) {
    return Ask(c, client_kind::kCreateCharacter, CreateCharacterPayload(choice));
  }

  // Creates the account on a connection of its own and logs in to it on `c`.
  void AccountAndLogIn(TServerConnection& c, std::string_view name = "Alice",
                       std::string_view password = "secret1") {
    // A client reused after Disconnect needs a new handshake first.
    if (c.State != kStateOpen) Handshake(c);
    // The account is made on another connection so that c's only request is the login.
    auto other = Connected();
    Reply created =
        CreateAccount(*other, {name, password, "Alice Doe", "Springfield", "alice@example.org"});
    ASSERT_EQ(created.Type, server_kind::kAccountCreated);
    Reply login = LogIn(c, name, password);
    ASSERT_EQ(login.Type, server_kind::kLoginAccepted);
  }

  // Pumps until the server has seen the client close.
  void Disconnect(TServerConnection& c) {
    c.Disconnect(false);
    const size_t before = server->Sessions().size();
    // Gives up after 200 pumps if the session count never drops below what it was.
    for (int i = 0; i < 200 && server->Sessions().size() >= before; ++i) server->Pump(2);
  }

  std::unique_ptr<TAccountStore> store;
  std::unique_ptr<TLoginFlow> flow;
};

// A database file to inspect with SQLite directly.
class LoginFileTest : public LoginTest {
 protected:
  void SetUp() override {
    // Skips LoginTest::SetUp, so no in-memory store is opened before the file one.
    LoopbackTest::SetUp();
    if (HasFatalFailure()) return;
    path = folder.path + "/server.db";
    OpenStore(path);
  }

  // Every row of a query, each as its columns' texts.
  std::vector<std::vector<std::string>> Query(const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::vector<std::string>> rows;
    // A fresh read-only connection on each call sees only what the store has written to the file.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // If prepare failed, s stays null and no rows are read.
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        // NULL columns come back as empty strings.
        row.push_back(text ? text : "");
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
  }

  TempFolder folder;
  std::string path;
};
