#pragma once

// One client as the dev server sees it: the keystreams of both directions, the cutting of
// the client's frames, and the scrambled bytes waiting to be written. No sockets here, so
// tests and the fuzzer can drive it with bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/rn_gen.h"
#include "server/net/rate_limit.h"

struct ClientFrame {
  uint8_t Type = 0;
  std::vector<uint8_t> Payload;
};

enum class SessionPhase {
  kAwaitingHello,  // only the hello is acceptable
  kOpen,           // the hello reply went out
  kRefused,        // the version refusal went out; the client will close
};

class TClientSession {
 public:
  TClientSession(uint32_t id, int socket);

  // Takes received bytes and calls on_frame for each whole frame, unscrambling no further
  // than the frame being cut: the hello's handler may start the third keystream, which the
  // client applies from the next frame on. False when the stream cannot be cut (a length
  // below the header); the session must then be dropped.
  bool Feed(const uint8_t* bytes, size_t count, const std::function<void(ClientFrame&)>& on_frame);

  // Seeds the keystream of the server-to-client direction from the hello's tick value.
  void StartSending(uint32_t client_tick);
  // From now on the client adds the keystream of this seed to what it sends.
  void StartServerKeystream(uint32_t seed);

  // Frames, scrambles and queues a message; false when it is too long for a frame.
  bool QueueFrame(uint8_t type, const uint8_t* payload, size_t count);
  // Scrambles and queues bytes as they are (any header, for scripted tests).
  void QueueRaw(const uint8_t* bytes, size_t count);

  const uint32_t Id;
  int Socket;
  SessionPhase Phase = SessionPhase::kAwaitingHello;
  uint32_t ClientTick = 0;
  uint32_t MachineIdentity = 0;
  uint64_t LastHeard = 0;  // ms of the server clock
  uint64_t ConnectedAt = 0;
  // Since when the socket has refused all of the pending output; 0: it has not.
  uint64_t StalledSince = 0;
  uint64_t FramesReceived = 0;
  // The peer's IPv4 address in host order; 0 for a session without a socket.
  uint32_t Address = 0;
  // Set when the session is to be closed at the end of the round: it takes and sends nothing.
  bool Dropping = false;
  TRateLimit Messages;
  TRateLimit ChatLines;
  // Scrambled bytes not yet written to the socket.
  std::vector<uint8_t> Output;
  size_t OutputStart = 0;
  size_t PendingOutput() const { return Output.size() - OutputStart; }

 private:
  // The client's send direction, removed in the client's order.
  RN_Gen FromClientA;
  std::unique_ptr<RN_Gen> FromClientServerGen;
  RN_Gen FromClientB;
  // The client's receive direction, added in the client's order.
  RN_Gen ToClientA;
  RN_Gen ToClientB;
  RN_Gen ToClientC;
  bool Sending = false;

  std::vector<uint8_t> Raw;  // scrambled, not yet unscrambled
  size_t RawStart = 0;
  std::vector<uint8_t> Current;  // unscrambled bytes of the frame being cut
  size_t CurrentLength = 0;      // its length once the header is known, else 0
};
