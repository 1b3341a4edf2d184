/*
 * Collects the distinct six-byte link-layer addresses of the machine's non-loopback interfaces by
 * walking the getifaddrs list; when getifaddrs fails the list is empty.
 */
#include "platform/posix/network_adapters.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>

#include <algorithm>
#include <cstring>

namespace platform {

std::vector<HardwareAddress> PosixNetworkAdapters::Addresses() {
  std::vector<HardwareAddress> result;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return result;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
    if (it->ifa_flags & IFF_LOOPBACK) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
    // Only six-byte addresses fit the fixed copy below, so interfaces reporting any other length
    // are skipped.
    if (ll->sll_halen != 6) continue;
    HardwareAddress address;
    std::memcpy(address.data(), ll->sll_addr, 6);
    // An all-zero address is skipped, and an address seen on several entries is kept once, in
    // first-seen order.
    if (std::all_of(address.begin(), address.end(), [](uint8_t b) { return b == 0; })) continue;
    if (std::find(result.begin(), result.end(), address) == result.end()) {
      result.push_back(address);
    }
  }
  freeifaddrs(list);
  return result;
}

}  // namespace platform
