/*
 * Serves the login requests of a connection: log-in, account creation, character creation,
 * deletion and choice, and password change. The constructor registers one handler per request kind
 * and a drop listener, and the destructor removes them. Password hashing and checking run as
 * Workers jobs, and the function each job returns is handed back through the server's completions.
 * While such a job runs, its session sits in Busy, and Accepts ignores further requests from it.
 * Logins maps a session to its account and SessionOfAccount maps back, so an account holds one
 * session; Failures counts failed password checks per session and per account name.
 */
#include "server/login/login_flow.h"
#include "library/log.h"
#include "protocol/kinds.h"

#include <cstdio>

#include "protocol/field_codecs.h"
#include "protocol/messages.h"
#include "server/login/account_rules.h"
#include "server/login/character_list.h"

namespace {

// Widths of the strings' length fields in the requests.
constexpr int32_t kShortText = 4;  // account and character names, passwords, location
constexpr int32_t kLongText = 5;   // full name, e-mail address

// A password copy handed to a worker, wiped when the last job holding it is done.
struct Secret {
  // Takes the password by value, so the shared copy outlives the handler's string, which
  // SecretGuard wipes on return.
  explicit Secret(std::string text) : Text(std::move(text)) {}
  // Runs when the last shared_ptr holding this copy is released.
  ~Secret() { WipePasswordCopy(Text); }
  // Copying is deleted so no unwiped copy leaves through the struct; jobs share one instance
  // instead.
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  std::string Text;
};

// Clears a password when the handler that read it returns.
class SecretGuard {
 public:
  // Only a reference is held, so the guarded string must outlive the guard; each handler declares
  // its guard right after the string.
  explicit SecretGuard(std::string& secret) : Secret(secret) {}
  ~SecretGuard() { WipePasswordCopy(Secret); }
  SecretGuard(const SecretGuard&) = delete;
  SecretGuard& operator=(const SecretGuard&) = delete;

 private:
  std::string& Secret;
};

// Lowers ASCII only, so names compare regardless of case.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The "#" and "@" prefixes keep both kinds of key apart in one limiter: session 5 is "#5", and an
// account named "5" would be "@5".
std::string SessionKey(SessionId id) {
  return "#" + std::to_string(id);
}

std::string AccountKey(std::string_view name) {
  // Lowered, so "Bob" and "bob" share one failure count.
  return "@" + Lower(name);
}

}  // namespace

TLoginFlow::TLoginFlow(TDevServer& server, TAccountStore& store, LoginFlowOptions options)
    : Server(server),
      Store(store),
      Options(options),
      Failures(options.MaxFailures, options.FailureWindowMs),
      Workers(options.HashThreads, server.Completions()) {
  // An unknown name is checked against this, so it takes as long as a wrong password.
  DummyHash = HashPassword("unused password", Options.HashCost).value_or("");
  // Adapts a member handler to the server's handler signature; each lambda captures this, which is
  // why the destructor clears the handlers.
  auto bind = [this](void (TLoginFlow::*member)(SessionId, TBitStream&)) {
    return [this, member](TDevServer&, SessionId id, TBitStream& payload) {
      (this->*member)(id, payload);
    };
  };
  Server.SetHandler(client_kind::kLogIn, bind(&TLoginFlow::OnLogin));
  Server.SetHandler(client_kind::kCreateAccount, bind(&TLoginFlow::OnCreateAccount));
  Server.SetHandler(client_kind::kCreateCharacter, bind(&TLoginFlow::OnCreateCharacter));
  Server.SetHandler(client_kind::kDeleteCharacter, bind(&TLoginFlow::OnDeleteCharacter));
  Server.SetHandler(client_kind::kSelectCharacter, bind(&TLoginFlow::OnSelectCharacter));
  Server.SetHandler(client_kind::kChangePassword, bind(&TLoginFlow::OnChangePassword));
  // The returned token is what the destructor passes back to RemoveDropListener.
  DropListener = Server.AddDropListener([this](SessionId id) { OnDropped(id); });
}

TLoginFlow::~TLoginFlow() {
  for (uint8_t kind : {client_kind::kLogIn, client_kind::kCreateAccount,
                       client_kind::kCreateCharacter, client_kind::kDeleteCharacter,
                       client_kind::kSelectCharacter, client_kind::kChangePassword}) {
    // Each kind registered in the constructor is reset to nullptr, dropping the lambdas that
    // capture this.
    Server.SetHandler(kind, nullptr);
  }
  Server.RemoveDropListener(DropListener);
}

// Nullopt for a session that has not completed a log-in.
std::optional<int64_t> TLoginFlow::AccountOf(SessionId id) const {
  auto it = Logins.find(id);
  if (it == Logins.end()) return std::nullopt;
  return it->second.Account;
}

void TLoginFlow::Log(SessionId id, const char* what) const {
  // Only in verbose mode; callers that build a message first check Verbose themselves to skip that
  // work.
  if (Options.Verbose) LogInfo("server", "client " + std::to_string(id) + ": " + what);
}

// The code takes width bits and the payload is padded to a whole byte; log-in refusals use 4 bits
// and account refusals 8.
void TLoginFlow::SendCode(SessionId id, uint8_t kind, uint32_t code, int32_t width) {
  TBitStream reply(0, kPayloadBufferSize, kPayloadBufferSize);
  reply.WriteBits(code, width);
  reply.PadToByte();
  Server.SendFrame(id, kind, reply);
}

void TLoginFlow::SendCharacterList(SessionId id, uint8_t kind, int64_t account) {
  TBitStream reply(0, kPayloadBufferSize, kPayloadBufferSize);
  // The list is read from the store when sent, so it reflects the latest creation or deletion.
  WriteCharacterList(reply, Store.Characters(account));
  reply.PadToByte();
  Server.SendFrame(id, kind, reply);
}

bool TLoginFlow::Accepts(SessionId id, const char* request) {
  // InGame is optional; while it is unset, no session counts as in the game.
  if (InGame && InGame(id)) {
    if (Options.Verbose) Log(id, (std::string(request) + " ignored: in the game").c_str());
    return false;
  }
  // A second request during a job gets no answer at all, not a refusal.
  if (Busy.count(id)) {
    if (Options.Verbose) Log(id, (std::string(request) + " ignored: one is under way").c_str());
    return false;
  }
  return true;
}

bool TLoginFlow::Throttled(SessionId id, const std::string& account_key) {
  const uint64_t now = Server.NowMs();
  // Either key is enough: one session failing on many names, or one name failed from many
  // sessions, is throttled.
  return Failures.Locked(SessionKey(id), now) || Failures.Locked(account_key, now);
}

void TLoginFlow::RecordFailure(SessionId id, const std::string& account_key) {
  const uint64_t now = Server.NowMs();
  // Each failure counts against both keys.
  Failures.Fail(SessionKey(id), now);
  Failures.Fail(account_key, now);
}

void TLoginFlow::OnLogin(SessionId id, TBitStream& payload) {
  // The fields are read in request order, name then password, each with a kShortText-bit length.
  const std::string name = ReadStr(payload, kShortText);
  std::string password = ReadStr(payload, kShortText);
  SecretGuard wipe(password);
  auto refuse = [&](LoginRefusal code, const char* why) {
    SendCode(id, server_kind::kLoginRefused, static_cast<uint32_t>(code), 4);
    Log(id, why);
  };
  if (!Accepts(id, "log-in")) return;
  const std::string account_key = AccountKey(name);
  // A throttled attempt is refused before any hashing and adds no failure.
  if (Throttled(id, account_key)) {
    refuse(LoginRefusal::kTooManyAttempts, "login refused: too many attempts");
    return;
  }
  std::optional<AccountRecord> account;
  // A short payload or an invalid name skips the lookup and leaves account empty, so the check
  // runs against DummyHash.
  if (!payload.Exhausted() && IsValidAccountName(name)) account = Store.FindAccount(name);
  // Known and unknown names both cost one VerifyPassword, so the answer's timing does not reveal
  // whether the name exists.
  const std::string hash = account ? account->PasswordHash : DummyHash;
  auto secret = std::make_shared<Secret>(password);
  Busy.insert(id);
  // The job only computes the result; the function it returns carries that result to FinishLogin,
  // which updates the maps.
  Workers.Submit([this, id, account, account_key, hash, secret]() -> std::function<void()> {
    // verified is false whenever account is empty, even if the dummy hash matched.
    const bool verified = VerifyPassword(hash, secret->Text) && account.has_value();
    return [this, id, account, account_key, verified] {
      FinishLogin(id, account, verified, account_key);
    };
  });
}

void TLoginFlow::FinishLogin(SessionId id, const std::optional<AccountRecord>& account,
                             bool verified, const std::string& account_key) {
  // Busy is cleared first, whatever the outcome; the session may have dropped while the job ran,
  // hence Find.
  Busy.erase(id);
  if (!Server.Find(id)) return;
  auto refuse = [&](LoginRefusal code, const char* why) {
    SendCode(id, server_kind::kLoginRefused, static_cast<uint32_t>(code), 4);
    Log(id, why);
  };
  if (!verified) {
    RecordFailure(id, account_key);
    refuse(LoginRefusal::kWrongPassword, "login refused: wrong name or password");
    return;
  }
  // verified is true only with an account present, which is why account is dereferenced here
  // without a check.
  auto holder = SessionOfAccount.find(account->Id);
  // The same session logging in again to the same account passes; a different session holding it
  // is refused.
  if (holder != SessionOfAccount.end() && holder->second != id) {
    refuse(LoginRefusal::kAlreadyLoggedIn, "login refused: account in use");
    return;
  }
  // Success clears the account's failure count but leaves the session's.
  Failures.Forget(account_key);
  // A second log-in on the same connection replaces the first.
  auto previous = Logins.find(id);
  // Switching accounts on one connection releases the earlier account for other sessions.
  if (previous != Logins.end()) SessionOfAccount.erase(previous->second.Account);
  Logins[id] = Login{account->Id, account->Name};
  SessionOfAccount[account->Id] = id;
  SendCharacterList(id, server_kind::kLoginAccepted, account->Id);
  Log(id, "logged in");
}

void TLoginFlow::OnCreateAccount(SessionId id, TBitStream& payload) {
  NewAccount account;
  // The fields are read in request order; full name and e-mail carry kLongText-bit lengths, the
  // others kShortText.
  account.Name = ReadStr(payload, kShortText);
  std::string password = ReadStr(payload, kShortText);
  SecretGuard wipe(password);
  account.FullName = ReadStr(payload, kLongText);
  account.Location = ReadStr(payload, kShortText);
  account.Email = ReadStr(payload, kLongText);
  auto refuse = [&](AccountRefusal code, const char* why) {
    SendCode(id, server_kind::kAccountRefused, static_cast<uint32_t>(code), 8);
    Log(id, why);
  };
  if (!Accepts(id, "account creation")) return;
  // With sign-ups closed, the request is refused before any field is checked.
  if (!Options.SignupsOpen) return refuse(AccountRefusal::kSignupsClosed, "sign-up closed");
  // A payload reported exhausted after the reads is refused along with any field that breaks its
  // rule.
  if (payload.Exhausted() || !IsValidAccountName(account.Name) || !IsValidPassword(password) ||
      !IsValidFullName(account.FullName) || !IsValidLocation(account.Location) ||
      !IsValidEmail(account.Email)) {
    return refuse(AccountRefusal::kRejected, "account refused: invalid data");
  }
  // Checked before hashing, which is the slow part; the unique index decides in the end.
  if (Store.FindAccount(account.Name)) {
    return refuse(AccountRefusal::kNameInUse, "account refused: name in use");
  }
  // The worker gets its own copy; the local password is wiped by the guard when this handler
  // returns.
  auto secret = std::make_shared<Secret>(password);
  Busy.insert(id);
  // account is copied and mutable so the job can set its hash; the store is captured by reference
  // and written from the job.
  Workers.Submit([this, id, account, secret, &store = Store,
                  cost = Options.HashCost]() mutable -> std::function<void()> {
    std::optional<std::string> hash = HashPassword(secret->Text, cost);
    std::optional<StoreResult> stored;
    if (hash) {
      account.PasswordHash = std::move(*hash);
      // If two sign-ups for one name both get past the check above, the store's unique index
      // decides and reports kDuplicate.
      stored = store.CreateAccount(account);
    }
    // nullopt in stored means hashing failed and nothing was stored.
    return [this, id, stored] {
      Busy.erase(id);
      auto refuse = [&](AccountRefusal code, const char* why) {
        SendCode(id, server_kind::kAccountRefused, static_cast<uint32_t>(code), 8);
        Log(id, why);
      };
      if (!stored) return refuse(AccountRefusal::kRejected, "account refused: hashing failed");
      switch (*stored) {
        case StoreResult::kOk:
          SendCode(id, server_kind::kAccountCreated, 0, 8);
          Log(id, "account created");
          return;
        case StoreResult::kDuplicate:
          return refuse(AccountRefusal::kNameInUse, "account refused: name in use");
        // Any other store result is reported as a rejection.
        default:
          return refuse(AccountRefusal::kRejected, "account refused: database failed");
      }
    };
  });
}

void TLoginFlow::OnCreateCharacter(SessionId id, TBitStream& payload) {
  CharacterRecord character;
  const std::string name = ReadStr(payload, kShortText);
  // The look takes 1, 3, 5 and 4 bits after the name; values beyond the counts are caught by
  // IsValidNewLook.
  character.Look.Gender = payload.ReadBool() ? 1 : 0;
  character.Look.Skin = static_cast<int32_t>(payload.ReadBits(3));
  character.Look.HairStyle = static_cast<int32_t>(payload.ReadBits(5));
  character.Look.HairColour = static_cast<int32_t>(payload.ReadBits(4));
  auto refuse = [&](CharacterRefusal code, const char* why) {
    SendCode(id, server_kind::kCharacterRefused, static_cast<uint32_t>(code), 8);
    Log(id, why);
  };
  if (!Accepts(id, "character creation")) return;
  auto login = Logins.find(id);
  // No worker runs here, so Busy is never set for character creation.
  if (login == Logins.end()) return refuse(CharacterRefusal::kRejected, "character: no login");
  if (payload.Exhausted() || !IsValidCharacterName(name) || !IsValidNewLook(character.Look)) {
    return refuse(CharacterRefusal::kRejected, "character refused: invalid data");
  }
  // The name is stored in one spelling, for example "mARIO" becomes "Mario".
  character.Name = CharacterNameCase(name);
  // PrepareNewCharacter is an optional hook that can fill in the record before it is stored.
  if (PrepareNewCharacter) PrepareNewCharacter(character);
  // The store applies the kMaxCharacters limit per account; its kLimit is answered as kRejected.
  switch (Store.CreateCharacter(login->second.Account, character, kMaxCharacters)) {
    case StoreResult::kOk:
      SendCharacterList(id, server_kind::kCharacterCreated, login->second.Account);
      Log(id, "character created");
      return;
    case StoreResult::kDuplicate:
      return refuse(CharacterRefusal::kNameInUse, "character refused: name in use");
    case StoreResult::kLimit:
      return refuse(CharacterRefusal::kRejected, "character refused: limit reached");
    case StoreResult::kFailed:
      return refuse(CharacterRefusal::kRejected, "character refused: database failed");
  }
}

void TLoginFlow::OnDeleteCharacter(SessionId id, TBitStream& payload) {
  const std::string name = ReadStr(payload, kShortText);
  // The slot takes 2 bits, so 0 to 3; it is checked against the list size below.
  const uint32_t slot = payload.ReadBits(2);
  if (!Accepts(id, "character deletion")) return;
  auto login = Logins.find(id);
  if (login == Logins.end()) {
    // The client waits for a list; without a login there is none to show.
    TBitStream empty(0, kPayloadBufferSize, kPayloadBufferSize);
    // Writes only a 2-bit zero count.
    WriteCharacterList(empty, {});
    empty.PadToByte();
    Server.SendFrame(id, server_kind::kCharacterDeleted, empty);
    Log(id, "deletion without login");
    return;
  }
  const int64_t account = login->second.Account;
  // The list is read once and the slot indexes this snapshot; a character that CharacterInGame
  // reports in the game is never deleted.
  const std::vector<CharacterRecord> characters = Store.Characters(account);
  // The name must match the slot's, so a stale list on the client never deletes another one.
  if (!payload.Exhausted() && slot < characters.size() &&
      Lower(characters[slot].Name) == Lower(name) &&
      !(CharacterInGame && CharacterInGame(characters[slot].Id)) &&
      Store.DeleteCharacter(account, characters[slot].Id)) {
    Log(id, "character deleted");
    // CharacterDeleted is optional and is told the id only after the store reports success.
    if (CharacterDeleted) CharacterDeleted(characters[slot].Id);
  } else {
    // Every failed condition ends here with the same log: short payload, bad slot, wrong name,
    // character in game or store failure.
    Log(id, "deletion refused");
  }
  // There is no refusal kind: the list as it now stands answers either way.
  SendCharacterList(id, server_kind::kCharacterDeleted, account);
}

void TLoginFlow::OnSelectCharacter(SessionId id, TBitStream& payload) {
  // Only a slot is read; the character is taken from the store's current list at that position.
  const uint32_t slot = payload.ReadBits(2);
  auto login = Logins.find(id);
  // Once in the game the connection cannot choose again.
  const bool free = !(InGame && InGame(id)) && !Busy.count(id);
  // EnterGame is optional; without it every selection is refused.
  if (free && login != Logins.end() && !payload.Exhausted() && EnterGame) {
    const std::vector<CharacterRecord> characters = Store.Characters(login->second.Account);
    if (slot < characters.size()) {
      Log(id, "entering the game");
      // No reply is sent here; EnterGame receives the session, the account and the record.
      EnterGame(id, login->second.Account, characters[slot]);
      return;
    }
  }
  // Every failure gets the same code 0 in 4 bits, with no reason.
  SendCode(id, server_kind::kEnterRefused, 0, 4);
  Log(id, "entering refused");
}

void TLoginFlow::OnChangePassword(SessionId id, TBitStream& payload) {
  // The fields are read in request order: name, current password, new password.
  const std::string name = ReadStr(payload, kShortText);
  std::string current = ReadStr(payload, kShortText);
  SecretGuard wipe_current(current);
  std::string fresh = ReadStr(payload, kShortText);
  SecretGuard wipe_fresh(fresh);
  auto answer = [&](PasswordChange code, const char* why) {
    SendCode(id, server_kind::kPasswordResult, static_cast<uint32_t>(code), 4);
    Log(id, why);
  };
  if (!Accepts(id, "password change")) return;
  auto login = Logins.find(id);
  if (login == Logins.end() || payload.Exhausted()) {
    return answer(PasswordChange::kNotChanged, "password not changed: no login");
  }
  // Only the account this connection is logged in to.
  if (Lower(name) != Lower(login->second.Name)) {
    return answer(PasswordChange::kWrongAccountName, "password not changed: other account");
  }
  // The key is built from the logged-in name, so this shares the failure count used by log-ins to
  // that account.
  const std::string account_key = AccountKey(login->second.Name);
  if (Throttled(id, account_key)) {
    return answer(PasswordChange::kNotChanged, "password not changed: too many attempts");
  }
  // The account is read again and its id compared, so an account removed or replaced since log-in
  // is refused.
  std::optional<AccountRecord> account = Store.FindAccount(login->second.Name);
  if (!account || account->Id != login->second.Account) {
    return answer(PasswordChange::kNotChanged, "password not changed: account gone");
  }
  // Both passwords get their own copies for the job; the locals are wiped when this handler
  // returns.
  auto old_secret = std::make_shared<Secret>(current);
  auto new_secret = std::make_shared<Secret>(fresh);
  Busy.insert(id);
  Workers.Submit([this, id, account_key, account = *account, old_secret, new_secret, &store = Store,
                  cost = Options.HashCost]() -> std::function<void()> {
    // Builds the completion for each outcome: it always clears Busy, and it records a failure only
    // for a wrong current password.
    auto result = [this, id, account_key](PasswordChange code, const char* why) {
      return [this, id, account_key, code, why] {
        Busy.erase(id);
        if (code == PasswordChange::kWrongPassword) RecordFailure(id, account_key);
        SendCode(id, server_kind::kPasswordResult, static_cast<uint32_t>(code), 4);
        Log(id, why);
      };
    };
    // The current password is checked before the new one is validated, so a wrong current password
    // is reported even when the new one is also invalid.
    if (!VerifyPassword(account.PasswordHash, old_secret->Text)) {
      return result(PasswordChange::kWrongPassword, "password not changed: wrong password");
    }
    if (!IsValidPassword(new_secret->Text)) {
      return result(PasswordChange::kNotChanged, "password not changed: invalid new password");
    }
    // A failed hash and a failed store both answer kNotChanged.
    std::optional<std::string> hash = HashPassword(new_secret->Text, cost);
    if (!hash || !store.SetPasswordHash(account.Id, *hash)) {
      return result(PasswordChange::kNotChanged, "password not changed: storing failed");
    }
    return result(PasswordChange::kChanged, "password changed");
  });
}

// Clears the session's failure count and Busy mark; a log-in job still running later fails
// Server.Find in FinishLogin and sends nothing.
void TLoginFlow::OnDropped(SessionId id) {
  Failures.Forget(SessionKey(id));
  Busy.erase(id);
  auto login = Logins.find(id);
  if (login == Logins.end()) return;
  auto holder = SessionOfAccount.find(login->second.Account);
  // The holder entry is erased only if it names this session, so another session's hold on the
  // account is left intact.
  if (holder != SessionOfAccount.end() && holder->second == id) SessionOfAccount.erase(holder);
  Logins.erase(login);
}
