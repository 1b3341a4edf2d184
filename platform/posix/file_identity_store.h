#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

// The identity record as a small file, written atomically with mode 0600.
class FileIdentityStore : public IdentityStore {
 public:
  explicit FileIdentityStore(std::string path) : path_(std::move(path)) {}
  std::optional<std::vector<uint8_t>> Read() override;
  bool Write(const std::vector<uint8_t>& bytes) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// "$XDG_CONFIG_HOME/MorvaneR/SNI", or "~/.config/MorvaneR/SNI".
std::string DefaultIdentityPath();

}  // namespace platform
