#pragma once

// Passwords are kept only as libsodium Argon2id hash strings, which carry their own salt and
// cost, so a hash made with one cost still verifies after the cost changes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct PasswordHashCost {
  unsigned long long Ops = 0;
  size_t MemoryBytes = 0;

  // libsodium's interactive limits: what a live server uses.
  static PasswordHashCost Interactive();
  // The smallest Argon2id allows, so tests stay fast.
  static PasswordHashCost Minimum();
};

// An Argon2id hash string of the password; nothing when libsodium fails (out of memory).
std::optional<std::string> HashPassword(std::string_view password, const PasswordHashCost& cost);
// True when the password matches the hash string; false for anything that is not one.
bool VerifyPassword(const std::string& hash, std::string_view password);
// Overwrites the characters of a secret before its string is freed.
void WipePasswordCopy(std::string& secret);
