#pragma once

// The accounts and characters side of the dev server: answers log-in, account creation,
// character creation, deletion and selection, and password changes, each with a reply of
// the kind the client waits for, so no window of the client waits forever. Registers its
// handlers on the server at construction and removes them when destroyed. Hashing and
// verifying passwords run on worker threads; a connection with such a request under way has
// further ones ignored until it is answered.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "protocol/kinds.h"
#include "server/login/attempt_limiter.h"
#include "server/login/password_hash.h"
#include "server/net/dev_server.h"
#include "server/net/worker_pool.h"
#include "server/store/account_store.h"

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
  size_t HashThreads = 2;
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

  // Waits until every password job given so far has posted its answer (tests, fuzzing);
  // the loop still has to drain them.
  void WaitForWorkers() { Workers.WaitIdle(); }

  // Takes a logged-in connection into the world with the chosen character. Unset, the
  // selection is refused (kind 11, code 0).
  std::function<void(SessionId, int64_t account, const CharacterRecord&)> EnterGame;
  // A connection in the game sends none of these requests; from one, they are ignored.
  std::function<bool(SessionId)> InGame;
  // A character in the game cannot be deleted.
  std::function<bool(int64_t character)> CharacterInGame;
  // After a character was deleted: the world forgets what it keeps of it.
  std::function<void(int64_t character)> CharacterDeleted;
  // Fills the starting state of a new character (position, vital values, items).
  std::function<void(CharacterRecord&)> PrepareNewCharacter;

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
  void FinishLogin(SessionId id, const std::optional<AccountRecord>& account, bool verified,
                   const std::string& account_key);

  void SendCode(SessionId id, uint8_t kind, uint32_t code, int32_t width);
  void SendCharacterList(SessionId id, uint8_t kind, int64_t account);
  bool Throttled(SessionId id, const std::string& account_key);
  // False, with the request logged, when the connection may not make it now.
  bool Accepts(SessionId id, const char* request);
  void RecordFailure(SessionId id, const std::string& account_key);
  void Log(SessionId id, const char* what) const;

  TDevServer& Server;
  TAccountStore& Store;
  LoginFlowOptions Options;
  TAttemptLimiter Failures;
  std::map<SessionId, Login> Logins;
  std::map<int64_t, SessionId> SessionOfAccount;
  std::string DummyHash;
  // Connections whose password request is on a worker.
  std::set<SessionId> Busy;
  int DropListener = 0;
  // Last, so its jobs finish before the rest of the flow goes.
  TWorkerPool Workers;
};
