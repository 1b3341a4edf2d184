/*
 * Writes a recorded session as the client runs. The constructor truncates the file and writes the
 * header. Add encodes each record into a memory buffer, and Flush or the destructor passes that
 * buffer to Write. BeginPass stores a clock record only where the replay's predicted clock would
 * be wrong.
 */
#include "app/session_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "library/log.h"

namespace {
constexpr uint64_t kPassMs = 25;
}  // namespace

// A pass at or before the clock's pass adds nothing. For example, a clock of 1000 ms set at pass
// 10 predicts 1100 ms at pass 14.
uint64_t PredictedClock(int32_t clock_pass, uint64_t clock_ms, int32_t pass) {
  return clock_ms + kPassMs * static_cast<uint64_t>(pass > clock_pass ? pass - clock_pass : 0);
}

// The header's clock counts as set at pass 0, so a start that keeps 25 ms per pass writes no clock
// record.
SessionRecorder::SessionRecorder(const std::string& path, const SessionHeader& header)
    : clock_ms_(header.ClockMs) {
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    LogError("session", "cannot create " + path);
    return;
  }
  Write(EncodeSessionHeader(header));
}

SessionRecorder::~SessionRecorder() {
  if (fd_ < 0) return;
  Flush();
  close(fd_);
}

void SessionRecorder::BeginPass(int32_t pass, uint64_t now_ms) {
  if (now_ms == PredictedClock(clock_pass_, clock_ms_, pass)) return;
  clock_pass_ = pass;
  clock_ms_ = now_ms;
  SessionRecord clock;
  clock.Event = SessionEvent::kClock;
  clock.Pass = pass;
  clock.ClockMs = now_ms;
  Add(std::move(clock));
}

void SessionRecorder::Add(SessionRecord record) {
  pending_ += EncodeSessionRecord(record);
}

void SessionRecorder::Flush() {
  if (pending_.empty()) return;
  Write(pending_);
  pending_.clear();
}

// A write cut short continues from where it stopped, and one interrupted by a signal is retried. A
// failed or zero-length write closes the file and sets fd_ to -1, so Ok() turns false and every
// later Write returns at once.
void SessionRecorder::Write(const std::string& bytes) {
  if (fd_ < 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      LogError("session", "the recording cannot be written; it ends here");
      close(fd_);
      fd_ = -1;
      return;
    }
    done += static_cast<size_t>(n);
  }
}
