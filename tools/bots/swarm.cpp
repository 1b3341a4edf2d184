/*
 * Runs the whole swarm in one thread. Each pass of the loop starts the bots the ramp makes due,
 * polls every open link for at most 10 ms, lets each ready bot read, then lets each active bot act
 * and flush. It also writes journal and progress lines when they are due. The loop ends when the
 * time is up, when poll fails with anything but EINTR, or when all bots have started and none is
 * active. The final tally is taken before the bots are stopped, and the report and exit status
 * come from it and from the counters every bot shares.
 */
#include "tools/bots/swarm.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "tools/bots/bot.h"

namespace {

uint64_t SteadyMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

uint64_t WallMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

// The sample at 1-based rank ceil(n * percent / 100) of sorted samples.
uint32_t AtRank(const std::vector<uint32_t>& sorted, size_t percent) {
  // Rounds up to the next rank. For 200 samples at 99: (19800 + 99) / 100 = 198, the 198th sample,
  // at index 197. The max with 1 keeps a rank of 0 from indexing at -1. The vector must not be
  // empty, and the caller checks this first.
  const size_t rank = (sorted.size() * percent + 99) / 100;
  return sorted[std::max<size_t>(rank, 1) - 1];
}

struct Tally {
  uint32_t Started = 0, Connected = 0, Entered = 0, Playing = 0, Dropped = 0, Failed = 0;
};

// Counts from the stages the bots are in now. EverEntered also counts a bot that entered the game
// earlier and has since dropped.
Tally Count(const std::vector<std::unique_ptr<TBot>>& bots) {
  Tally t;
  t.Started = static_cast<uint32_t>(bots.size());
  for (const auto& bot : bots) {
    // The test goes by the order of BotStage values: any stage after kConnecting except kFailed
    // counts as connected.
    if (bot->Stage() > BotStage::kConnecting && bot->Stage() != BotStage::kFailed) ++t.Connected;
    if (bot->EverEntered()) ++t.Entered;
    if (bot->Stage() == BotStage::kPlaying) ++t.Playing;
    if (bot->Stage() == BotStage::kDropped) ++t.Dropped;
    if (bot->Stage() == BotStage::kFailed) ++t.Failed;
  }
  return t;
}

}  // namespace

std::string BotName(const std::string& letters, uint32_t index) {
  std::string digits;
  // Writes the index in base 26 with 'a' as the zero digit, most significant first. Index 27 gives
  // "bb" and index 26 gives "ba". Padding with the zero digit keeps every index's name distinct: 0
  // becomes "aaa" and 27 becomes "abb".
  do {
    digits.insert(digits.begin(), static_cast<char>('a' + index % 26));
    index /= 26;
  } while (index > 0);
  while (digits.size() < 3) digits.insert(digits.begin(), 'a');
  return letters + digits;
}

int RunSwarm(const SwarmOptions& options, FILE* out) {
  TBotMaps maps;
  BotCounters counters;
  std::vector<std::unique_ptr<TBot>> bots;
  bots.reserve(options.Bots);
  FILE* journal = nullptr;
  if (!options.Journal.empty()) {
    journal = std::fopen(options.Journal.c_str(), "w");
    if (!journal) {
      std::fprintf(out, "morvane-bots: cannot write the journal %s\n", options.Journal.c_str());
      return 1;
    }
  }

  // Every deadline in the loop is measured on the steady clock, so a change to the wall clock does
  // not stretch or cut the run.
  const uint64_t start = SteadyMs();
  const uint64_t end = start + uint64_t{options.Seconds} * 1000;
  uint64_t next_progress = start + options.ProgressEveryMs;
  uint64_t next_journal = start;
  uint64_t last_replies = 0;
  uint64_t last_progress = start;
  std::vector<pollfd> fds;
  std::vector<TBot*> polled;
  for (uint64_t now = start; now < end; now = SteadyMs()) {
    // Start the bots that are due by now.
    const uint64_t due =
        std::min<uint64_t>(options.Bots, (now - start) * options.RampPerSecond / 1000 + 1);
    // The ramp adds one bot at once, so the first bot starts on the first pass. After 2.5 s at 200
    // per second, due = 2500 * 200 / 1000 + 1 = 501, capped at options.Bots. The while loop
    // catches up when a pass took long.
    while (bots.size() < due) {
      const uint32_t index = static_cast<uint32_t>(bots.size());
      std::string name = BotName(options.Names, index);
      BotPlan plan;
      plan.Account = name;
      // Built only from the name's last three letters, so the same name gives the same password on
      // every run.
      plan.Password = "pw" + name.substr(name.size() - 3) + "x";
      plan.Character = name;
      // Shifts the first letter from lower to upper case by arithmetic. The character's name is
      // the account name with that letter raised.
      plan.Character[0] = static_cast<char>(plan.Character[0] - 'a' + 'A');
      // The multiply wraps in 32 bits. Each index gets a seed that is the same on every run, so a
      // bot's random choices repeat.
      plan.Seed = index * 2654435761u + 1;
      plan.Market = options.Market;
      bots.push_back(std::make_unique<TBot>(std::move(plan), maps, counters));
      bots.back()->Start(options.Server, now);
    }

    // fds and polled are rebuilt on each pass and stay parallel: fds[i] belongs to polled[i]. Bots
    // that are inactive or have a closed link are left out.
    fds.clear();
    polled.clear();
    for (const auto& bot : bots) {
      if (!bot->Active() || !bot->Link.IsOpen()) continue;
      fds.push_back({bot->Link.Handle(), bot->Link.Events(), 0});
      polled.push_back(bot.get());
    }
    // Waits at most 10 ms, or less when the end is nearer, so due starts, acts and deadlines are
    // not delayed much.
    const int wait = static_cast<int>(std::min<uint64_t>(10, end - now));
    if (poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) break;
    // Re-read after the wait, so OnReady and Act see the time after poll returned.
    now = SteadyMs();
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents != 0) polled[i]->OnReady(fds[i].revents, now);
    }
    // Every active bot acts on each pass, whether or not its link had input. Timers and requests
    // waiting for an answer depend on this.
    bool any_active = false;
    for (const auto& bot : bots) {
      if (!bot->Active()) continue;
      any_active = true;
      bot->Act(now);
      bot->Link.Flush();
    }
    // Every bot has ended (the server went away, or refused them): nothing is left to run.
    if (!any_active && bots.size() == options.Bots) break;

    // Journal lines are stamped with wall-clock ms so they can be matched against other logs. The
    // next line is due JournalEveryMs after this pass.
    if (journal && now >= next_journal) {
      next_journal = now + options.JournalEveryMs;
      const uint64_t wall = WallMs();
      for (const auto& bot : bots) {
        if (!bot->Walking()) continue;
        std::fprintf(journal, "%llu %s %u %u %u %u\n", static_cast<unsigned long long>(wall),
                     bot->CharacterName().c_str(), bot->Map(), bot->X(), bot->Y(),
                     bot->Experience());
      }
      std::fflush(journal);
    }
    if (options.Progress && now >= next_progress) {
      const Tally t = Count(bots);
      // The rate covers only the time since the previous progress line. last_replies and
      // last_progress are moved forward afterwards.
      const double seconds = static_cast<double>(now - last_progress) / 1000.0;
      std::fprintf(out,
                   "%6.1f s: %u started, %u connected, %u playing, %u dropped, %u failed; "
                   "%.0f replies/s\n",
                   static_cast<double>(now - start) / 1000.0, t.Started, t.Connected, t.Playing,
                   t.Dropped, t.Failed,
                   static_cast<double>(counters.Replies - last_replies) / seconds);
      std::fflush(out);
      last_replies = counters.Replies;
      last_progress = now;
      next_progress = now + options.ProgressEveryMs;
    }
  }

  // Taken before Stop so the tally shows the stages the bots reached in the run, not the stages
  // stopping leaves them in.
  const Tally t = Count(bots);
  for (const auto& bot : bots) bot->Stop();
  if (journal) std::fclose(journal);

  const double seconds = static_cast<double>(SteadyMs() - start) / 1000.0;
  std::fprintf(out, "morvane-bots: %u bots for %u s against %s\n", options.Bots, options.Seconds,
               options.ServerText.c_str());
  std::fprintf(out,
               "  started %u, connected %u, entered %u, playing at the end %u, dropped %u, "
               "refused %u\n",
               t.Started, t.Connected, t.Entered, t.Playing, t.Dropped, t.Failed);
  std::fprintf(out,
               "  replies %llu (%.0f/s); steps %llu, swings %llu, kills %llu, deaths %llu, chat "
               "lines %llu, positions corrected %llu; maps unpacked %zu\n",
               static_cast<unsigned long long>(counters.Replies),
               static_cast<double>(counters.Replies) / seconds,
               static_cast<unsigned long long>(counters.Steps),
               static_cast<unsigned long long>(counters.Swings),
               static_cast<unsigned long long>(counters.Kills),
               static_cast<unsigned long long>(counters.Deaths),
               static_cast<unsigned long long>(counters.ChatLines),
               static_cast<unsigned long long>(counters.Corrections), maps.Unpacked());
  if (options.Market) {
    std::fprintf(out, "  market: offered %llu, bought %llu, retrieved %llu, refused %llu\n",
                 static_cast<unsigned long long>(counters.MarketOffered),
                 static_cast<unsigned long long>(counters.MarketBought),
                 static_cast<unsigned long long>(counters.MarketRetrieved),
                 static_cast<unsigned long long>(counters.MarketRefused));
  }
  std::vector<uint32_t>& pings = counters.PingMs;
  // Sorted in place, so AtRank can pick percentiles and back() is the largest round trip.
  std::sort(pings.begin(), pings.end());
  if (pings.empty()) {
    std::fprintf(out, "  ping round trip: no answers\n");
  } else {
    std::fprintf(out, "  ping round trip (%zu answers): median %u ms, p99 %u ms, max %u ms\n",
                 pings.size(), AtRank(pings, 50), AtRank(pings, 99), pings.back());
  }
  uint64_t errors = 0;
  // The total of all error counts decides the "none" line and the errors= field of the result
  // line.
  for (const auto& [what, count] : counters.Errors) errors += count;
  if (errors == 0) std::fprintf(out, "  errors: none\n");
  for (const auto& [what, count] : counters.Errors) {
    std::fprintf(out, "  error: %s (%llu)\n", what.c_str(), static_cast<unsigned long long>(count));
  }
  std::fprintf(out, "result: started=%u entered=%u dropped=%u refused=%u errors=%llu\n", t.Started,
               t.Entered, t.Dropped, t.Failed, static_cast<unsigned long long>(errors));
  std::fflush(out);
  // Succeeds only if every requested bot entered at some point and none ended dropped or refused.
  return t.Entered == options.Bots && t.Dropped == 0 && t.Failed == 0 ? 0 : 1;
}
