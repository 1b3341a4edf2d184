/*
 * Feeds ParseServerAddress a table of texts and checks each result. The accepted texts cover a
 * bare host, a host with a port, and bracketed and bare IPv6. The refused texts cover an empty
 * port or host, port 0, port 65536, a port with letters, and an empty text.
 */
#include "app/server_address.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerAddressTest, ParsesHostAndOptionalPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
  };
  const Case cases[] = {
      {"example.org", true, "example.org", kDefaultGamePort},
      {"10.1.2.3:4000", true, "10.1.2.3", 4000},
      {"[::1]:7000", true, "::1", 7000},
      {"[::1]", true, "::1", kDefaultGamePort},
      {"::1", true, "::1", kDefaultGamePort},
      {"host:", false, "", 0},
      {":4000", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:12ab", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    ServerAddress a;
    EXPECT_EQ(ParseServerAddress(c.text, a), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(a.Host, c.host) << c.text;
      EXPECT_EQ(a.Port, c.port) << c.text;
    } else {
      // After a refused text the test requires Host to equal kDefaultGameHost in the freshly made
      // ServerAddress.
      EXPECT_EQ(a.Host, kDefaultGameHost) << c.text;
    }
  }
}

}  // namespace
