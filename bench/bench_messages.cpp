// Frames per second through the whole message path (pack, frame, scan,
// unpack, dispatch) for the two busiest messages, beside a plain memcpy of
// the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "net/msgdefs.h"

namespace {

uint32_t gDelivered;
int32_t gFrameBytes;

int deliver(int, MessageRecord* record) {
  gDelivered += record->slot[0];
  return 0;
}

// The transport: the frame goes straight into the receive side of channel 2.
int loopback(int, const uint8_t* bytes, int32_t count) {
  gFrameBytes = count;
  return nmReceive(2, bytes, count, 2);
}

void setUp() {
  nmInit(20);
  nmRegisterAllFamilies();
  nmSetHandler(FAMILY_PI, piUSER_UPDATE, deliver);
  nmSetHandler(FAMILY_BG, bgUPDATE, deliver);
  nmResetChannel(2, nullptr, 0, 1);
}

// piUSER_UPDATE with every field set.
MessageRecord userUpdate() {
  MessageRecord r{FAMILY_PI, piUSER_UPDATE, {}};
  for (int i = 0; i < 17; i++) r.slot[i] = (uint32_t)(i * 1000 - 5000);
  return r;
}

// bgUPDATE with 31 near and 31 far samples: the largest host form.
MessageRecord fullBgUpdate() {
  MessageRecord r{FAMILY_BG, bgUPDATE, {1000, 1, 2, 3}};
  r.slot[4] = 31;
  for (int i = 0; i < 31 * 8; i++) r.slot[5 + i] = (uint32_t)(i % 100);
  r.slot[253] = 31;
  for (int i = 0; i < 31 * 4; i++) r.slot[254 + i] = (uint32_t)(i % 100);
  return r;
}

void throughLayer(benchmark::State& state, MessageRecord record) {
  setUp();
  for (auto _ : state) {
    record.slot[0]++;
    nmSendFramed(1, &record, loopback);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * gFrameBytes);
  state.counters["frame_bytes"] = gFrameBytes;
  nmShutdown();
}

void plainCopy(benchmark::State& state, MessageRecord record) {
  setUp();
  nmSendFramed(1, &record, [](int, const uint8_t*, int32_t count) { return gFrameBytes = count; });
  static uint8_t from[NM_MAX_FRAME], to[NM_MAX_FRAME];
  for (auto _ : state) {
    from[0]++;
    memcpy(to, from, (size_t)gFrameBytes);
    benchmark::DoNotOptimize(to);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * gFrameBytes);
  state.counters["frame_bytes"] = gFrameBytes;
  nmShutdown();
}

void BM_UserUpdateThroughLayer(benchmark::State& state) { throughLayer(state, userUpdate()); }
void BM_UserUpdateMemcpy(benchmark::State& state) { plainCopy(state, userUpdate()); }
void BM_BgUpdateThroughLayer(benchmark::State& state) { throughLayer(state, fullBgUpdate()); }
void BM_BgUpdateMemcpy(benchmark::State& state) { plainCopy(state, fullBgUpdate()); }

BENCHMARK(BM_UserUpdateThroughLayer);
BENCHMARK(BM_UserUpdateMemcpy);
BENCHMARK(BM_BgUpdateThroughLayer);
BENCHMARK(BM_BgUpdateMemcpy);

}  // namespace
