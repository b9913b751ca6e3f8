// Frames per second through the whole message path (pack, frame, scan,
// unpack, dispatch) for the two busiest messages, beside a plain memcpy of
// the same bytes; and the codec alone, packing and unpacking the payload by
// the compiled format the frame path uses and by the format text, beside a
// memcpy of the payload.
#include <benchmark/benchmark.h>

#include <cstring>

#include "net/msgdefs.h"
#include "net/nm_program.h"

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

// The codec alone. Each iteration changes one slot (or byte) so nothing is
// hoisted out of the loop.
enum Codec { PACK_COMPILED, PACK_TEXT, UNPACK_COMPILED, UNPACK_TEXT, PAYLOAD_MEMCPY };

void codec(benchmark::State& state, MessageRecord record, Codec how) {
  setUp();
  const MessageDef* row = nmFindMessage((int)record.family, (int)record.id);
  const NmProgram* program = nmProgram(record.family, record.id);
  static uint8_t payload[NM_MAX_FRAME], copy[NM_MAX_FRAME];
  int bytes = nmPackBounded(payload, NM_MAX_FRAME, row->format, record.slot, nullptr);
  MessageRecord out{};
  for (auto _ : state) {
    record.slot[0]++;
    payload[0]++;
    switch (how) {
      case PACK_COMPILED: benchmark::DoNotOptimize(nmPackProgram(copy, NM_MAX_FRAME, program, record.slot)); break;
      case PACK_TEXT: benchmark::DoNotOptimize(nmPackBounded(copy, NM_MAX_FRAME, row->format, record.slot, nullptr)); break;
      case UNPACK_COMPILED: benchmark::DoNotOptimize(nmUnpackProgram(payload, bytes, program, out.slot)); break;
      case UNPACK_TEXT: benchmark::DoNotOptimize(nmUnpack(payload, bytes, row->format, out.slot, nullptr)); break;
      case PAYLOAD_MEMCPY: memcpy(copy, payload, (size_t)bytes); break;
    }
    benchmark::DoNotOptimize(copy);
    benchmark::DoNotOptimize(out.slot);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["payload_bytes"] = bytes;
  nmShutdown();
}

BENCHMARK_CAPTURE(codec, UserUpdatePackCompiled, userUpdate(), PACK_COMPILED);
BENCHMARK_CAPTURE(codec, UserUpdatePackText, userUpdate(), PACK_TEXT);
BENCHMARK_CAPTURE(codec, UserUpdateUnpackCompiled, userUpdate(), UNPACK_COMPILED);
BENCHMARK_CAPTURE(codec, UserUpdateUnpackText, userUpdate(), UNPACK_TEXT);
BENCHMARK_CAPTURE(codec, UserUpdateMemcpy, userUpdate(), PAYLOAD_MEMCPY);
BENCHMARK_CAPTURE(codec, BgUpdatePackCompiled, fullBgUpdate(), PACK_COMPILED);
BENCHMARK_CAPTURE(codec, BgUpdatePackText, fullBgUpdate(), PACK_TEXT);
BENCHMARK_CAPTURE(codec, BgUpdateUnpackCompiled, fullBgUpdate(), UNPACK_COMPILED);
BENCHMARK_CAPTURE(codec, BgUpdateUnpackText, fullBgUpdate(), UNPACK_TEXT);
BENCHMARK_CAPTURE(codec, BgUpdateMemcpy, fullBgUpdate(), PAYLOAD_MEMCPY);

void BM_UserUpdateThroughLayer(benchmark::State& state) { throughLayer(state, userUpdate()); }
void BM_UserUpdateMemcpy(benchmark::State& state) { plainCopy(state, userUpdate()); }
void BM_BgUpdateThroughLayer(benchmark::State& state) { throughLayer(state, fullBgUpdate()); }
void BM_BgUpdateMemcpy(benchmark::State& state) { plainCopy(state, fullBgUpdate()); }

BENCHMARK(BM_UserUpdateThroughLayer);
BENCHMARK(BM_UserUpdateMemcpy);
BENCHMARK(BM_BgUpdateThroughLayer);
BENCHMARK(BM_BgUpdateMemcpy);

}  // namespace
