#pragma once

// Three players on the meadow of the item tests, Mary, Tomas and Lena, each with its eyes,
// and the requests players make about each other: the online list, the friend and ignore
// lists, parties and trading.

#include <map>
#include <string>
#include <vector>

#include "library/crc32.h"
#include "protocol/list_messages.h"
#include "protocol/online_list_messages.h"
#include "protocol/party_messages.h"
#include "protocol/player_requests.h"
#include "protocol/trade_messages.h"
#include "tests/server/items_fixture.h"

using Lines = std::vector<std::string>;

class SocialTest : public ItemsTest {
 protected:
  // Builds the meadow and brings the three in; `change` alters a stored character by name
  // before it enters.
  void Start(WorldOptions options = Calm(),
             const std::function<void(const std::string&, CharacterRecord&)>& change = {},
             const std::vector<MapSpawn>& spawns = {}) {
    BuildField(spawns, options, Residents);
    tomas = MakeClient();
    lena = MakeClient();
    const std::pair<TServerConnection*, const char*> who[] = {
        {client.get(), "Mary"}, {tomas.get(), "Tomas"}, {lena.get(), "Lena"}};
    const char* accounts[] = {"Alice", "Bertram", "Carla"};
    for (size_t i = 0; i < 3; ++i) {
      const std::string name = who[i].second;
      std::function<void(CharacterRecord&)> alter;
      if (change) alter = [&change, name](CharacterRecord& c) { change(name, c); };
      Join(*who[i].first, EyesOf(name), accounts[i], name, alter);
      if (HasFatalFailure()) return;
    }
    LookAll();
  }

  TServerConnection& C(const std::string& name) {
    return name == "Mary" ? *client : name == "Tomas" ? *tomas : *lena;
  }
  Eyes& EyesOf(const std::string& name) { return eyes[name]; }
  // What the player was told since the last look.
  Lines Seen(const std::string& name) { return Look(C(name), EyesOf(name)); }
  // The same without others coming into or going out of sight.
  Lines Told(const std::string& name) {
    Lines kept;
    for (const std::string& line : Seen(name)) {
      if (line.rfind("14 ", 0) != 0 && line.rfind("15 ", 0) != 0) kept.push_back(line);
    }
    return kept;
  }
  void LookAll() {
    for (const char* name : {"Mary", "Tomas", "Lena"}) Seen(name);
  }

  // Sent and taken in by the server at once, so requests of several players keep their order.
  void Send(const std::string& name, uint8_t kind, std::unique_ptr<TBitStream> payload) {
    ASSERT_NE(payload, nullptr);
    C(name).SendMessage(kind, std::move(payload));
    Step(C(name));
  }
  // Requests that go past the rate limits: each one a little later.
  void Invite(const std::string& from, const std::string& to) {
    now += 2000;
    Send(from, client_kind::kPartyRequest, PartyRequestPayload({1, to}));
  }
  void AskToJoin(const std::string& from, const std::string& to) {
    now += 2000;
    Send(from, client_kind::kPartyRequest, PartyRequestPayload({0, to}));
  }
  void AnswerParty(const std::string& from, bool invitation, const std::string& to) {
    Send(from, client_kind::kPartyAnswer, PartyAnswerPayload({invitation, true, to}));
  }
  void RemoveMember(const std::string& from, uint32_t id) {
    Send(from, client_kind::kRemovePartyMember, RemoveMemberRequestPayload(id));
  }
  // Mary invites Tomas and Lena, who accept: ids 1, 2, 3.
  void MakeParty() {
    Invite("Mary", "Tomas");
    AnswerParty("Tomas", true, "Mary");
    Invite("Mary", "Lena");
    AnswerParty("Lena", true, "Mary");
    LookAll();
    ASSERT_NE(PlayerOf("Lena")->Party, 0u);
  }

  void ListAdd(const std::string& from, uint8_t list, const std::string& name) {
    ListChange change;
    change.List = list;
    change.Name = name;
    Send(from, client_kind::kChangeList, ListChangePayload(change));
    Settle();
  }

  void TradeAsk(const std::string& from, const std::string& to) {
    now += 2000;
    Send(from, client_kind::kTradeRequest, TradeAnswerPayload({trade_answer::kAsk, to}));
  }
  void TradeAnswerTo(const std::string& from, uint8_t code, const std::string& to) {
    Send(from, client_kind::kTradeRequest, TradeAnswerPayload({code, to}));
  }
  void Act(const std::string& from, uint8_t code, uint16_t type = 0, uint32_t amount = 0) {
    Send(from, client_kind::kTradeAction, TradeActionPayload({code, type, amount}));
  }
  // Mary asks Tomas, who accepts.
  void OpenTrade() {
    TradeAsk("Mary", "Tomas");
    TradeAnswerTo("Tomas", trade_answer::kAccept, "Mary");
    LookAll();
    ASSERT_EQ(PlayerOf("Mary")->TradePartner, SessionOf("Tomas"));
  }

  // The stamp the client keeps: CRC-32 continued over each name in lower case.
  static uint32_t ClientStamp(const std::vector<std::string>& names) {
    uint32_t stamp = 0;
    for (std::string name : names) {
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      stamp = CRC32(stamp, name.data(), name.size());
    }
    return stamp;
  }

  // Residents of the meadow for the next Start.
  std::vector<MapResident> Residents;
  std::unique_ptr<TServerConnection> tomas, lena;
  std::map<std::string, Eyes> eyes;
};
