#pragma once

// The accounts and characters side of the dev server: answers log-in, account creation,
// character creation, deletion and selection, and password changes, each with a reply of
// the kind the client waits for, so no window of the client waits forever. Registers its
// handlers on the server at construction and removes them when destroyed.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "protocol/kinds.h"
#include "server/store/account_store.h"
#include "server/login/attempt_limiter.h"
#include "server/net/dev_server.h"
#include "server/login/password_hash.h"

enum class LoginRefusal : uint8_t {
  kAlreadyLoggedIn = 0,
  kWrongPassword = 1,
  kBanned = 2,
  kTooManyAttempts = 3,
  kNotActivated = 4,
};

enum class AccountRefusal : uint8_t {
  kRejected = 0,
  kNameInUse = 1,
  kSignupsClosed = 2,
};

enum class CharacterRefusal : uint8_t {
  kRejected = 0,
  kNameInUse = 1,
};

enum class PasswordChange : uint8_t {
  kChanged = 0,
  kWrongAccountName = 1,
  kWrongPassword = 2,
  kNotChanged = 3,
};

struct LoginFlowOptions {
  PasswordHashCost HashCost = PasswordHashCost::Interactive();
  // Failed log-ins (and wrong current passwords) per account name and per connection before
  // further attempts are refused for the rest of the window; 0: no limit.
  uint32_t MaxFailures = 5;
  uint32_t FailureWindowMs = 5 * 60 * 1000;
  bool SignupsOpen = true;
  // Log accepted and refused requests to stderr (never names, passwords or payloads).
  bool Verbose = false;
};

class TLoginFlow {
 public:
  TLoginFlow(TDevServer& server, TAccountStore& store, LoginFlowOptions options);
  ~TLoginFlow();
  TLoginFlow(const TLoginFlow&) = delete;
  TLoginFlow& operator=(const TLoginFlow&) = delete;

  // The account a connection is logged in to.
  std::optional<int64_t> AccountOf(SessionId id) const;

  // Takes a logged-in connection into the world with the chosen character. Unset, the
  // selection is refused (kind 11, code 0).
  std::function<void(SessionId, int64_t account, const CharacterRecord&)> EnterGame;

 private:
  struct Login {
    int64_t Account = 0;
    std::string Name;
  };

  void OnLogin(SessionId id, TBitStream& payload);
  void OnCreateAccount(SessionId id, TBitStream& payload);
  void OnCreateCharacter(SessionId id, TBitStream& payload);
  void OnDeleteCharacter(SessionId id, TBitStream& payload);
  void OnSelectCharacter(SessionId id, TBitStream& payload);
  void OnChangePassword(SessionId id, TBitStream& payload);
  void OnDropped(SessionId id);

  void SendCode(SessionId id, uint8_t kind, uint32_t code, int32_t width);
  void SendCharacterList(SessionId id, uint8_t kind, int64_t account);
  // Verifies against a fixed hash when there is no account, so an unknown name takes as
  // long as a wrong password.
  bool CheckPassword(const std::optional<AccountRecord>& account, std::string_view password);
  bool Throttled(SessionId id, const std::string& account_key);
  void RecordFailure(SessionId id, const std::string& account_key);
  void Log(SessionId id, const char* what) const;

  TDevServer& Server;
  TAccountStore& Store;
  LoginFlowOptions Options;
  TAttemptLimiter Failures;
  std::map<SessionId, Login> Logins;
  std::map<int64_t, SessionId> SessionOfAccount;
  std::string DummyHash;
  int DropListener = 0;
};
