#pragma once

// Plays a recorded session back into a client on the headless back end: each pass gets the
// recorded clock and input, connection attempts end as they did, the received frames arrive
// at their passes, and every frame the client sends is compared with the recording. The first
// difference ends the replay as failed.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "app/session_file.h"

class TConnection;
class TServerConnection;
namespace platform {
class HeadlessClock;
class HeadlessWindow;
}  // namespace platform

class SessionReplayer {
 public:
  SessionReplayer(const Session& session, platform::HeadlessClock& clock,
                  platform::HeadlessWindow& window);

  // Sets the pass's clock and queues its input; false once the recording is over or the
  // replay has failed, and from then on the other steps do nothing.
  bool BeginPass(int32_t pass);
  // A connection attempt: a socket that sends nowhere when the recorded one opened, else none.
  std::unique_ptr<TConnection> OpenSocket(int32_t pass);
  // The frames the server sent in this pass, and its closing of the stream.
  void Receive(TServerConnection& connection, int32_t pass);
  // Takes what the client sends in this pass and compares it with the recording.
  void Send(TServerConnection& connection, int32_t pass);
  // Whether the recorded pass drew: Draws takes the answer, DrawsAt only looks.
  bool Draws(int32_t pass);
  bool DrawsAt(int32_t pass) const;

  bool Failed() const { return !failure_.empty(); }
  // What differed first, and at which pass; no payload bytes (they may hold a password).
  const std::string& Failure() const { return failure_; }
  // Every record was played and matched.
  bool Complete() const;
  // What of the recording was not played, for the report of an incomplete replay.
  std::string Unplayed() const;

 private:
  void Fail(int32_t pass, const std::string& what);
  // A record of an earlier pass still waiting means the client did not do it.
  void CheckNothingLeftBefore(int32_t pass);

  platform::HeadlessClock& clock_;
  platform::HeadlessWindow& window_;
  std::deque<SessionRecord> input_;  // clock and input
  std::deque<SessionRecord> connects_;
  std::deque<SessionRecord> stream_;  // received and closed
  std::deque<SessionRecord> sent_;
  std::deque<int32_t> draws_;
  int32_t last_pass_ = 0;
  int32_t clock_pass_ = 0;
  uint64_t clock_ms_ = 0;
  bool over_ = false;
  std::string failure_;
};
