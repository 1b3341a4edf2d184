// Keystream bytes from RN_Gen against a plain copy of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "library/rn_gen.h"

namespace {

constexpr int64_t kBytes = 1 << 16;

void BM_PlainCopy(benchmark::State& state) {
  std::vector<uint8_t> from(kBytes, 0x5A), to(kBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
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
