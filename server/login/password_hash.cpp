/*
 * Wraps libsodium's Argon2id password hashing. Hashing and verifying first initialise the library,
 * once per process. HashPassword returns a string that carries algorithm, salt and cost.
 * VerifyPassword checks a password against such a string. WipePasswordCopy zeroes a secret before
 * clearing it.
 */
#include "server/login/password_hash.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace {

void EnsureSodium() {
  // Thread-safe; 1 means an earlier call did the work.
  static const int result = sodium_init();
  if (result < 0) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

PasswordHashCost PasswordHashCost::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::Minimum() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::optional<std::string> HashPassword(std::string_view password, const PasswordHashCost& cost) {
  EnsureSodium();
  // crypto_pwhash_STRBYTES holds the hash string with its terminating zero, which is where
  // std::string(out) stops.
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.Ops, cost.MemoryBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  return std::string(out);
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
  EnsureSodium();
  // Only Argon2id strings count; libsodium would also take Argon2i ones.
  if (hash.rfind("$argon2id$", 0) != 0 || hash.size() >= crypto_pwhash_STRBYTES) return false;
  // A result of 0 means a match; any other result means a mismatch or a malformed string.
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void WipePasswordCopy(std::string& secret) {
  if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
  secret.clear();
}
