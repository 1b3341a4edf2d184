// Unpacking map-like data: LZSSK against zlib's inflate on the same bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "library/bit_stream.h"
#include "library/lzssk.h"
#include "tests/library/map_like_data.h"

namespace {

const std::vector<uint8_t>& Map() {
  // Built once and shared, so both benchmarks unpack the same 256 x 256 input.
  static const std::vector<uint8_t> map = MapLikeData(256, 256);
  return map;
}

void BM_LZSSKUnpack(benchmark::State& state) {
  const std::vector<uint8_t>& map = Map();
  TBitStream source;
  source.WriteBlock(map.data(), map.size());
  TBitStream packed;
  // Packed once outside the timed loop; each pass unpacks the same packed stream.
  LZSSK_Pack(1u << 24, 16, 8, 1.0, true, source, packed);
  const int64_t packed_size = packed.Length();
  for (auto _ : state) {
    // A fresh output stream each pass, so its growth is part of the measured time.
    TBitStream out(0, 0, 0);
    if (LZSSK_Unpack(packed, out) != kLZSSKOk) state.SkipWithError("unpack failed");
    benchmark::DoNotOptimize(out.Length());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(map.size()));
  state.counters["packed_bytes"] = static_cast<double>(packed_size);
  state.counters["map_bytes"] = static_cast<double>(map.size());
}
BENCHMARK(BM_LZSSKUnpack)->Unit(benchmark::kMicrosecond);

void BM_ZlibInflate(benchmark::State& state) {
  const std::vector<uint8_t>& map = Map();
  uLongf packed_size = compressBound(map.size());
  std::vector<uint8_t> packed(packed_size);
  // Level 9 is zlib's strongest compression.
  compress2(packed.data(), &packed_size, map.data(), map.size(), 9);
  std::vector<uint8_t> out(map.size());
  for (auto _ : state) {
    // Reset each pass because uncompress overwrites it with the length it produced.
    uLongf out_size = out.size();
    if (uncompress(out.data(), &out_size, packed.data(), packed_size) != Z_OK) {
      state.SkipWithError("inflate failed");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(map.size()));
  // Both benchmarks report packed_bytes, so packed size can be compared beside speed.
  state.counters["packed_bytes"] = static_cast<double>(packed_size);
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMicrosecond);

}  // namespace
