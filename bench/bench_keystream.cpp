// Keystream bytes from RN_Gen against a plain copy of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/plain_copy.h"
#include "library/rn_gen.h"

namespace {

constexpr int64_t kBytes = 1 << 16;

void BM_PlainCopy(benchmark::State& state) {
  PlainCopy(state, std::vector<uint8_t>(kBytes, 0x5A));
}
BENCHMARK(BM_PlainCopy);

void BM_NextByte(benchmark::State& state) {
  RN_Gen generator;
  generator.Seed(0x1234);
  std::vector<uint8_t> wire(kBytes, 0x5A);
  for (auto _ : state) {
    for (uint8_t& b : wire) b = static_cast<uint8_t>(b + generator.NextByte());
    benchmark::DoNotOptimize(wire.data());
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_NextByte);

}  // namespace
