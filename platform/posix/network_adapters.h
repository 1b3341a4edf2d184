#pragma once

#include "platform/platform.h"

namespace platform {

// Hardware addresses of the non-loopback interfaces, from getifaddrs.
class PosixNetworkAdapters : public NetworkAdapters {
 public:
  std::vector<HardwareAddress> Addresses() override;
};

}  // namespace platform
