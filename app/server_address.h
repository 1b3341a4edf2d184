#pragma once

#include <cstdint>
#include <string>

#include "library/wire_constants.h"

// The game server the client connects to: 127.0.0.1 on the game port unless the player names
// another with --server HOST[:PORT] or MORVANE_SERVER.
constexpr const char* kDefaultGameHost = "127.0.0.1";

struct ServerAddress {
  std::string Host = kDefaultGameHost;
  uint16_t Port = kDefaultGamePort;
};

// Parses "HOST", "HOST:PORT" or "[IPV6]:PORT". Returns false for an empty host or a port
// outside 1..65535; `address` is then unchanged.
bool ParseServerAddress(const std::string& text, ServerAddress& address);
