/*
 * Replays a decoded session. The constructor sorts its records by event into separate queues.
 * BeginPass, OpenSocket, Receive, Send and Draws each take a pass number and consume that pass's
 * records from their own queue. The first disagreement stores one message in failure_, after which
 * BeginPass, OpenSocket, Receive and Send do nothing. Complete holds only when every queue is
 * empty and nothing failed.
 */
#include "app/session_replay.h"

#include <algorithm>

#include "app/session_recorder.h"
#include "library/connection.h"
#include "platform/headless/headless_platform.h"
#include "protocol/framing.h"
#include "protocol/server_connection.h"

namespace {

// Describes a frame by kind and length only, so failure messages never carry payload bytes.
std::string Frame(uint8_t kind, size_t length) {
  return "kind " + std::to_string(kind) + " (" + std::to_string(length) + " bytes)";
}

}  // namespace

SessionReplayer::SessionReplayer(const Session& session, platform::HeadlessClock& clock,
                                 platform::HeadlessWindow& window)
    : clock_(clock), window_(window), clock_ms_(session.Header.ClockMs) {
  // Each queue keeps the file's order, and passes in the file never go backwards, so each queue's
  // front is its earliest pass. last_pass_ ends as the highest pass of any record.
  for (const SessionRecord& r : session.Records) {
    last_pass_ = std::max(last_pass_, r.Pass);
    switch (r.Event) {
      case SessionEvent::kConnect:
        connects_.push_back(r);
        break;
      case SessionEvent::kReceived:
      case SessionEvent::kClosed:
        stream_.push_back(r);
        break;
      case SessionEvent::kSent:
        sent_.push_back(r);
        break;
      case SessionEvent::kDraw:
        draws_.push_back(r.Pass);
        break;
      // Clock, key, text and mouse records all land here, and BeginPass plays them in file order.
      default:
        input_.push_back(r);
        break;
    }
  }
}

bool SessionReplayer::Complete() const {
  return !Failed() && input_.empty() && connects_.empty() && stream_.empty() && sent_.empty() &&
         draws_.empty();
}

// Produces a summary such as "2 sent frames from pass 120, 1 draws from pass 130", naming only the
// queues that are not empty.
std::string SessionReplayer::Unplayed() const {
  std::string text;
  auto describe = [&text](const char* what, size_t count, int32_t pass) {
    if (count == 0) return;
    text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + what + " from pass " +
            std::to_string(pass);
  };
  describe("input or clock records", input_.size(), input_.empty() ? 0 : input_.front().Pass);
  describe("connections", connects_.size(), connects_.empty() ? 0 : connects_.front().Pass);
  describe("received frames", stream_.size(), stream_.empty() ? 0 : stream_.front().Pass);
  describe("sent frames", sent_.size(), sent_.empty() ? 0 : sent_.front().Pass);
  describe("draws", draws_.size(), draws_.empty() ? 0 : draws_.front());
  return text;
}

// Only the first failure is kept, so Failure() names the earliest difference.
void SessionReplayer::Fail(int32_t pass, const std::string& what) {
  if (Failed()) return;
  failure_ = "pass " + std::to_string(pass) + ": " + what;
}

// A pass past the last recorded one ends the replay. over_ then stays set, so a later, smaller
// pass is refused too.
bool SessionReplayer::BeginPass(int32_t pass) {
  if (over_ || Failed() || pass > last_pass_) {
    over_ = true;
    return false;
  }
  // Plays every record up to and including this pass, so records of passes the caller skipped are
  // played late rather than dropped.
  while (!input_.empty() && input_.front().Pass <= pass) {
    const SessionRecord r = input_.front();
    input_.pop_front();
    switch (r.Event) {
      case SessionEvent::kClock:
        clock_pass_ = r.Pass;
        clock_ms_ = r.ClockMs;
        break;
      case SessionEvent::kKeyDown:
      case SessionEvent::kKeyUp: {
        const bool down = r.Event == SessionEvent::kKeyDown;
        const int key = r.Code;
        window_.Inject([down, key](platform::WindowEventSink& sink) {
          if (down) {
            sink.OnKeyDown(key);
          } else {
            sink.OnKeyUp(key);
          }
        });
        break;
      }
      case SessionEvent::kText:
        window_.InjectText(std::string(r.Bytes.begin(), r.Bytes.end()), r.Code);
        break;
      case SessionEvent::kMouseDown:
      case SessionEvent::kMouseUp:
      case SessionEvent::kMouseMove: {
        // The lambdas capture copies of the record's fields, not r itself, so they stay valid
        // whenever the window runs them.
        const SessionEvent event = r.Event;
        // Button code 1 is the left button, and every other code becomes kOther; a move passes no
        // button.
        const auto button =
            r.Code == 1 ? platform::MouseButton::kLeft : platform::MouseButton::kOther;
        const int x = r.X, y = r.Y;
        window_.Inject([event, button, x, y](platform::WindowEventSink& sink) {
          if (event == SessionEvent::kMouseDown) {
            sink.OnMouseDown(button, x, y);
          } else if (event == SessionEvent::kMouseUp) {
            sink.OnMouseUp(button, x, y);
          } else {
            sink.OnMouseMove(x, y);
          }
        });
        break;
      }
      default:
        break;
    }
  }
  // The clock is set on every pass, from the last clock record played or else from the header. For
  // example, 5000 ms recorded at pass 40 gives 5075 ms at pass 43.
  clock_.now_ms = PredictedClock(clock_pass_, clock_ms_, pass);
  return true;
}

std::unique_ptr<TConnection> SessionReplayer::OpenSocket(int32_t pass) {
  if (over_ || Failed()) return nullptr;
  // An attempt must fall on exactly its recorded pass; an early or late one fails.
  if (connects_.empty() || connects_.front().Pass != pass) {
    Fail(pass, "the client connects where the recording does not");
    return nullptr;
  }
  // Code 1 means the recorded attempt opened; any other code yields no socket.
  const bool opened = connects_.front().Code == 1;
  connects_.pop_front();
  // Never connected: nothing is ever read from or written to it.
  return opened ? std::make_unique<TConnection>() : nullptr;
}

void SessionReplayer::Receive(TServerConnection& connection, int32_t pass) {
  if (over_ || Failed()) return;
  // A close record disconnects and the loop goes on, so later records of the same pass are still
  // delivered.
  while (!stream_.empty() && stream_.front().Pass <= pass) {
    const SessionRecord r = stream_.front();
    stream_.pop_front();
    if (r.Event == SessionEvent::kClosed) {
      connection.Disconnect(true);
      continue;
    }
    std::vector<uint8_t> frame;
    // Each payload is wrapped again as a server frame and fed to the connection's cutting code, so
    // the client's own frame handling runs on it. This fails when the kind and length cannot form
    // a frame.
    if (!AppendServerFrame(r.Code, r.Bytes.data(), r.Bytes.size(), frame)) {
      Fail(pass, "the recording holds an impossible " + Frame(r.Code, r.Bytes.size()));
      return;
    }
    connection.CutReceived(frame.data(), frame.size());
  }
}

// Recorded draws of earlier passes are discarded. The answer is true only when the front equals
// this pass, and that entry is then consumed.
bool SessionReplayer::Draws(int32_t pass) {
  while (!draws_.empty() && draws_.front() < pass) draws_.pop_front();
  if (draws_.empty() || draws_.front() != pass) return false;
  draws_.pop_front();
  return true;
}

// The queue is in pass order, so the first entry at or after pass decides.
bool SessionReplayer::DrawsAt(int32_t pass) const {
  for (int32_t drawn : draws_) {
    if (drawn >= pass) return drawn == pass;
  }
  return false;
}

// Only connection records are checked here; late received and input records are played by their
// own steps instead.
void SessionReplayer::CheckNothingLeftBefore(int32_t pass) {
  if (!connects_.empty() && connects_.front().Pass <= pass) {
    Fail(connects_.front().Pass, "the recording connects, the client does not");
  }
}

// After the end or a failure, the outgoing queue is still emptied while connected, so it does not
// keep growing.
void SessionReplayer::Send(TServerConnection& connection, int32_t pass) {
  if (over_ || Failed()) {
    if (connection.IsConnected()) connection.Outgoing.clear();
    return;
  }
  // As the real send step: nothing leaves while there is no connection.
  std::deque<std::unique_ptr<ClientMessage>> sent;
  if (connection.IsConnected()) sent.swap(connection.Outgoing);
  // LastSendTime is refreshed from the connection's tick source whenever any message was taken.
  if (!sent.empty()) connection.LastSendTime = connection.Hooks.TickCount();
  for (const auto& message : sent) {
    const std::vector<uint8_t> payload = message->Payload->ReadAll();
    // Each message must match the next recorded sent frame of exactly this pass. For example, a
    // client sending at pass 12 what the recording sends at pass 13 fails here.
    if (sent_.empty() || sent_.front().Pass != pass) {
      Fail(pass, "the client sends " + Frame(message->Type, payload.size()) +
                     (sent_.empty() ? ", after the recording's last frame"
                                    : ", the recording nothing until pass " +
                                          std::to_string(sent_.front().Pass)));
      return;
    }
    const SessionRecord expected = sent_.front();
    sent_.pop_front();
    if (expected.Code != message->Type || expected.Bytes != payload) {
      std::string where;
      // The first differing byte is named only when the kinds agree. If one payload is a prefix of
      // the other, the index is the shorter length.
      if (expected.Code == message->Type) {
        const auto [a, b] = std::mismatch(payload.begin(), payload.end(), expected.Bytes.begin(),
                                          expected.Bytes.end());
        where = ", first different at byte " + std::to_string(a - payload.begin());
      }
      Fail(pass, "the client sends " + Frame(message->Type, payload.size()) + ", the recording " +
                     Frame(expected.Code, expected.Bytes.size()) + where);
      return;
    }
  }
  // A recorded frame of this pass or earlier still waiting means the client sent fewer frames than
  // the recording.
  if (!sent_.empty() && sent_.front().Pass <= pass) {
    Fail(pass, "the recording sends " + Frame(sent_.front().Code, sent_.front().Bytes.size()) +
                   ", the client does not");
    return;
  }
  CheckNothingLeftBefore(pass);
}
