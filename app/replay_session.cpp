/*
 * Reads a recorded session file and plays it through a complete Client on the headless back end.
 * ReplaySession rebuilds the recorded machine (adapters, identity, clock start, settings and
 * random seed), starts the client, hands the session to it through StartReplay, and runs the main
 * loop until it ends. The verdict comes from the client's Replayer: the first recorded failure,
 * else any records never reached, else a pass.
 */
#include "app/replay_session.h"

#include "app/client.h"
#include "app/machine_identity.h"
#include "app/session_replay.h"
#include "library/atomic_file.h"
#include "platform/headless/headless_platform.h"
#include "ui/toolkit.h"

bool ReadSessionFile(const std::string& path, Session& session, std::string& error) {
  std::string bytes;
  // The limit is one byte over kMaxSessionBytes, the most DecodeSession accepts.
  if (!ReadWholeFile(path, bytes, kMaxSessionBytes + 1)) {
    error = "cannot read " + path;
    return false;
  }
  std::optional<Session> read = DecodeSession(bytes, error);
  if (!read) {
    error = path + ": " + error;
    return false;
  }
  session = std::move(*read);
  return true;
}

ReplayOutcome ReplaySession(const Session& session, const std::string& program_folder) {
  ReplayOutcome outcome;
  ScratchFolder user;
  if (user.Path().empty()) {
    outcome.Failure = "no temporary folder";
    return outcome;
  }
  platform::HeadlessClock* clock = nullptr;
  platform::HeadlessWindow* window = nullptr;
  platform::MemoryIdentityStore* identity = nullptr;
  // The out-pointers let this function reach the headless clock, window and identity store after
  // the platform has moved into the client.
  platform::Platform headless = platform::CreateHeadlessPlatform(&clock, &window, &identity);
  auto adapters = std::make_unique<platform::FixedNetworkAdapters>();
  for (const auto& a : session.Header.Adapters) adapters->addresses.push_back(a);
  headless.adapters = std::move(adapters);
  // An identity of 0 is not written, and GetZOID on an empty store also gives 0.
  if (session.Header.MachineIdentity != 0) SetZOID(*identity, session.Header.MachineIdentity);
  // The replay starts its clock at the time recorded in the header.
  clock->now_ms = session.Header.ClockMs;

  // `user` is declared before `client`, so the client is destroyed before the temporary folder is
  // removed; the default ServerAddress is passed.
  Client client(std::move(headless), ClientFolders{program_folder, user.Path()}, ServerAddress{});
  // With no config.ini in the fresh folder these stay, and are written there.
  client.Config = session.Header.Config;
  client.RandomSeed = session.Header.RandomSeed;
  if (!client.Startup()) {
    outcome.Failure = "the client did not start";
    return outcome;
  }
  client.StartReplay(session, *clock, *window);
  {
    ZO_ToolkitScope scope(*client.Interface);
    client.Run();
  }
  // Passes is filled in on every outcome, failed or not.
  outcome.Passes = client.Loop->State.FrameCounter;
  // A mismatch found during the run takes precedence over records left unplayed.
  if (client.Replayer->Failed()) {
    outcome.Failure = client.Replayer->Failure();
  } else if (!client.Replayer->Complete()) {
    outcome.Failure = "the end: the replay never reached " + client.Replayer->Unplayed();
  } else {
    outcome.Passed = true;
  }
  return outcome;
}
