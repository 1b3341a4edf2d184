// The dev server's receive path for one client. Mode 0 feeds the bytes as they are; mode 1
// scrambles them first as a client would (the server's seed from the end of the first
// frame), so the fuzzer can reach the handlers behind the hello. Pieces of the size the
// second byte picks. The accounts side answers the login requests from a database in memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/rn_gen.h"
#include "library/wire_constants.h"
#include "protocol/framing.h"
#include "protocol/keystream.h"
#include "server/login/login_flow.h"
#include "server/net/dev_server.h"
#include "server/store/account_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool scramble = data[0] & 1;
  const size_t piece = 1 + data[1] * 8u;
  std::vector<uint8_t> bytes(data + 2, data + size);
  constexpr uint32_t kSeed = 0x5EED;

  if (scramble) {
    RN_Gen a, s, b;
    a.Seed(kSendSeedA);
    s.Seed(kSeed);
    b.Seed(kSendSeedB);
    FrameView first;
    size_t hello_end = bytes.size();
    if (PeekClientFrame(bytes.data(), bytes.size(), first) != FrameCut::kNeedMore &&
        first.Length >= kClientHeaderSize && first.Length < bytes.size()) {
      hello_end = first.Length;
    }
    AddKeystream(bytes.data(), hello_end, &a, nullptr, &b);
    AddKeystream(bytes.data() + hello_end, bytes.size() - hello_end, &a, &s, &b);
  }

  ServerOptions options;
  options.MaxPendingOutput = 1 << 20;
  TDevServer server(options);
  server.SeedSource = [] { return kSeed; };
  auto store = TAccountStore::Open(":memory:", nullptr);
  if (!store) return 0;
  LoginFlowOptions login;
  login.HashCost = PasswordHashCost::Minimum();
  TLoginFlow flow(server, *store, login);
  const SessionId id = server.AddDetachedSession();
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const size_t count = bytes.size() - at < piece ? bytes.size() - at : piece;
    if (!server.ReceiveBytes(id, bytes.data() + at, count)) break;
    // Password checks answer from a worker; let them land before the next piece.
    flow.WaitForWorkers();
    server.Completions().Drain();
  }
  return 0;
}
