// Server frames per second through the whole wire path (scramble as the server does,
// unscramble and cut into messages as the client does) against a plain copy of the same
// bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/plain_copy.h"
#include "library/rn_gen.h"
#include "protocol/framing.h"
#include "protocol/keystream.h"
#include "protocol/server_connection.h"

namespace {

constexpr int kFrames = 1000;

// A mix like a busy game: mostly short messages, a few long ones.
std::vector<uint8_t> FrameStream() {
  std::mt19937 random(1);
  std::vector<uint8_t> bytes;
  for (int i = 0; i < kFrames; ++i) {
    std::vector<uint8_t> payload(i % 50 == 0 ? 400 : 2 + random() % 30);
    for (uint8_t& b : payload) b = static_cast<uint8_t>(random());
    AppendServerFrame(static_cast<uint8_t>(3 + random() % 118), payload.data(), payload.size(),
                      bytes);
  }
  return bytes;
}

void BM_PlainCopy(benchmark::State& state) {
  PlainCopy(state, FrameStream());
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PlainCopy);

void BM_ScrambleCutUnscramble(benchmark::State& state) {
  const std::vector<uint8_t> frames = FrameStream();
  std::vector<uint8_t> wire(frames.size());
  RN_Gen a, b, c;
  a.Seed(1);
  b.Seed(2);
  c.Seed(3);
  TServerConnection connection({});
  for (auto _ : state) {
    std::memcpy(wire.data(), frames.data(), frames.size());
    AddKeystream(wire.data(), wire.size(), &a, &b, &c);
    RemoveKeystream(wire.data(), wire.size(), &connection.RecvGenA, &connection.RecvGenB,
                    &connection.RecvGenC);
    // As the client reads: at most 20000 bytes at a time.
    for (size_t at = 0; at < wire.size(); at += kReceiveChunk) {
      connection.CutReceived(wire.data() + at, std::min(kReceiveChunk, wire.size() - at));
    }
    auto batch = connection.TakeIncoming();
    benchmark::DoNotOptimize(batch.size());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frames.size()));
}
BENCHMARK(BM_ScrambleCutUnscramble);

void BM_CutOnly(benchmark::State& state) {
  const std::vector<uint8_t> frames = FrameStream();
  TServerConnection connection({});
  for (auto _ : state) {
    for (size_t at = 0; at < frames.size(); at += kReceiveChunk) {
      connection.CutReceived(frames.data() + at, std::min(kReceiveChunk, frames.size() - at));
    }
    auto batch = connection.TakeIncoming();
    benchmark::DoNotOptimize(batch.size());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_CutOnly);

}  // namespace
