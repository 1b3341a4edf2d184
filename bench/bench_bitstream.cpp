// Bit-stream field writes and reads against a plain copy of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/plain_copy.h"
#include "library/bit_stream.h"

namespace {

// Each pass moves this many bytes, 65536, the same count the plain copy moves, so the
// bytes-per-second rates compare directly.
constexpr int64_t kBytes = 1 << 16;

void BM_PlainCopy(benchmark::State& state) {
  PlainCopy(state, std::vector<uint8_t>(kBytes, 0x5A));
}
BENCHMARK(BM_PlainCopy);

void BM_WriteBits(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0));
  // Fields needed to cover kBytes at this width: 524288 one-bit fields, 65536 of eight bits or
  // 16384 of 32 bits.
  const int64_t fields = kBytes * 8 / width;
  TBitStream s(0, 0, 0);
  for (auto _ : state) {
    s.Seek(0);  // overwrite in place: measures the fields, not the store's growth
    for (int64_t i = 0; i < fields; ++i) s.WriteBits(static_cast<uint32_t>(i * 2654435761u), width);
    benchmark::DoNotOptimize(s.Position());
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_WriteBits)->Arg(1)->Arg(8)->Arg(32);

void BM_ReadBits(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0));
  const int64_t fields = kBytes * 8 / width;
  TBitStream s(0, 0, 0);
  // The fields are written once before timing, so each pass measures only the seek and the reads
  // of the same data.
  for (int64_t i = 0; i < fields; ++i) s.WriteBits(static_cast<uint32_t>(i * 2654435761u), width);
  for (auto _ : state) {
    s.Seek(0);
    uint32_t sum = 0;
    for (int64_t i = 0; i < fields; ++i) sum += s.ReadBits(width);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_ReadBits)->Arg(1)->Arg(8)->Arg(32);

}  // namespace
