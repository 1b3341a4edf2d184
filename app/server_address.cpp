/*
 * Splits a player-given server address into host and port, leaving `address` untouched unless the
 * whole text is accepted.
 */
#include "app/server_address.h"

#include <charconv>

bool ParseServerAddress(const std::string& text, ServerAddress& address) {
  std::string host = text;
  std::string port_text;
  if (!text.empty() && text[0] == '[') {
    size_t close = text.find(']');
    if (close == std::string::npos) return false;
    host = text.substr(1, close - 1);
    // "[::1]" keeps the default port, "[::1]:7000" gives 7000, and "[::1]x" or "[::1]:" are
    // rejected; "[]" fails later on its empty host.
    if (close + 1 < text.size()) {
      if (text[close + 1] != ':') return false;
      port_text = text.substr(close + 2);
      if (port_text.empty()) return false;
    }
  } else if (size_t colon = text.find(':'); colon != std::string::npos) {
    // Two or more colons without brackets, as in "::1", are taken as an address with no port, so
    // such a host can only be given a port inside brackets.
    if (text.find(':', colon + 1) != std::string::npos) {
      host = text;  // a bare IPv6 address
    } else {
      host = text.substr(0, colon);
      port_text = text.substr(colon + 1);
      if (port_text.empty()) return false;
    }
  }
  if (host.empty()) return false;
  uint16_t port = kDefaultGamePort;
  if (!port_text.empty()) {
    unsigned value = 0;
    auto [end, error] =
        std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
    // from_chars must consume the whole text, so "70x", "+70" or " 70" fail, as do "0" and
    // "70000".
    if (error != std::errc() || end != port_text.data() + port_text.size() || value == 0 ||
        value > 65535) {
      return false;
    }
    port = static_cast<uint16_t>(value);
  }
  address.Host = host;
  address.Port = port;
  return true;
}
