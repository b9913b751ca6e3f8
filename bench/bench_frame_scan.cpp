// The receive scanner over hostile and random streams, beside a plain copy
// of the same bytes. A run of false start bytes with long plausible lengths
// ("02 70" repeated: every start byte claims a 28,674-byte frame) must cost
// about what random bytes cost: the figure to read is each stream's rate
// against the other's and against the copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "net/msgdefs.h"

namespace {

constexpr int kReceive = 1460;  // one TCP segment's payload per receive

std::vector<uint8_t> falseStarts(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; i++) bytes[i] = i % 2 ? 0x70 : 0x02;
  return bytes;
}

std::vector<uint8_t> randomBytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t x = 12345;
  for (uint8_t& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = (uint8_t)(x >> 16);
  }
  return bytes;
}

void scan(benchmark::State& state, const std::vector<uint8_t>& stream) {
  nmInit(20);
  nmRegisterAllFamilies();
  for (auto _ : state) {
    nmResetChannel(2, nullptr, 0, 1);
    for (size_t at = 0; at < stream.size(); at += kReceive) {
      size_t take = stream.size() - at < (size_t)kReceive ? stream.size() - at : (size_t)kReceive;
      nmReceive(2, stream.data() + at, (int32_t)take, 2);
    }
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)stream.size());
  nmShutdown();
}

void copy(benchmark::State& state, const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> to(kReceive);
  for (auto _ : state) {
    for (size_t at = 0; at < stream.size(); at += kReceive) {
      size_t take = stream.size() - at < (size_t)kReceive ? stream.size() - at : (size_t)kReceive;
      memcpy(to.data(), stream.data() + at, take);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)stream.size());
}

void BM_ScanFalseStarts(benchmark::State& state) { scan(state, falseStarts((size_t)state.range(0))); }
void BM_ScanRandomBytes(benchmark::State& state) { scan(state, randomBytes((size_t)state.range(0))); }
void BM_ScanCopyReference(benchmark::State& state) { copy(state, randomBytes((size_t)state.range(0))); }

BENCHMARK(BM_ScanFalseStarts)->Arg(32 << 10)->Arg(128 << 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanRandomBytes)->Arg(32 << 10)->Arg(128 << 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanCopyReference)->Arg(32 << 10)->Arg(128 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace
