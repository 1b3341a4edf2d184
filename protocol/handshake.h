#pragma once

// The client's hello, the server's hello reply and version refusal.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/bit_stream.h"
#include "protocol/server_connection.h"

inline constexpr size_t kMaxHelloAdapters = 15;

inline constexpr const char* kOutdatedCaption = "Client outdated";
inline constexpr const char* kOutdatedText =
    "The client you are using is outdated.\nThe server software version is ";

struct Hello {
  uint32_t Tick = 0;  // seeds the third receive keystream
  uint8_t Major = kVersionMajor;
  uint8_t Minor = kVersionMinor;
  uint8_t Patch = kVersionPatch;
  uint32_t StartTime = 0;  // seconds since 1990 at which the machine started
  uint32_t MachineIdentity = 0;
  std::vector<AdapterAddress> Adapters;
};

// The adapters for the hello: those found, or one all-zero address when none were.
std::vector<AdapterAddress> AdapterAddresses(const std::vector<AdapterAddress>& found);
// The hello payload, padded; takes the first kMaxHelloAdapters addresses.
std::unique_ptr<TBitStream> WriteHello(const Hello& hello);
Hello ReadHello(TBitStream& stream);

// "1.002.003"
std::string VersionText(uint32_t major, uint32_t minor, uint32_t patch);

// What the start screens do once the server has answered.
struct StartScreenActions {
  std::function<void()> ShowLogin;
  std::function<void()> ShowAccountCreation;
};

// Kind 2: starts the third send keystream from the seed, then goes on with the pending
// action; none pending closes the connection (its notice goes with the pass's batch).
void HandleHelloReply(TServerConnection& connection, ServerMessage& message,
                      const StartScreenActions& actions);
// Kind 10: tells the user the server's version and disconnects without a notice.
void HandleVersionRefusal(TServerConnection& connection, ServerMessage& message);
// Kinds 2, 10 and the server's ping (24, answered with 15). False for any other kind.
bool HandleConnectionMessage(TServerConnection& connection, ServerMessage& message,
                             const StartScreenActions& actions);
