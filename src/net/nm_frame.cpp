// Wire frames: framing of outgoing records and the scanner that cuts
// received bytes into checked frames, resynchronising on damaged input.
#include <cstring>

#include "net/nm_internal.h"
#include "net/nm_program.h"
#include "core/byteorder.h"

namespace {

constexpr int START_BYTE = 0x02, HEADER = 5;

uint8_t gFrame[NM_MAX_FRAME];    // the one outgoing frame being built
MessageRecord gReceiveRecord;  // the one record received messages are unpacked into

uint8_t checksum(const uint8_t* bytes, int32_t count) {
  // Eight bytes at a time, added as four 16-bit lanes of byte pairs; the
  // lanes are folded into the sum before they could carry into each other.
  const uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
  uint32_t sum = 0;
  int32_t i = 0;
  while (count - i >= 8) {
    int32_t words = (count - i) / 8 < 64 ? (count - i) / 8 : 64;  // 64 x 510 fits a lane
    uint64_t lanes = 0;
    for (int32_t k = 0; k < words; k++, i += 8) {
      uint64_t w;
      memcpy(&w, bytes + i, 8);
      lanes += (w & kLowBytes) + (w >> 8 & kLowBytes);
    }
    sum += (uint32_t)(lanes & 0xFFFF) + (uint32_t)(lanes >> 16 & 0xFFFF) + (uint32_t)(lanes >> 32 & 0xFFFF) +
           (uint32_t)(lanes >> 48);
  }
  for (; i < count; i++) sum += bytes[i];
  return (uint8_t)sum;
}

// The first frame in the channel's unread bytes: what lies before it is
// dropped as nmCutFrame would drop it, a byte up to the next start byte or a
// start byte that begins no frame, and NM_CUT_FRAME with its *length is
// returned; NM_CUT_WAIT when more bytes are needed first, with *need the
// unread bytes the next cut waits for (0 when any byte may start one). The sums come from
// the stream's running totals, so a run of false start bytes with long
// plausible lengths costs the same few steps per byte as any other garbage.
int nextFrame(StreamBuffer* stream, int32_t* length, int32_t* need) {
  const uint8_t* p = stream->bytes + stream->readIndex;
  const uint8_t* sum = stream->sums + stream->readIndex;
  int32_t n = ntStreamCount(stream), at = 0;
  int cut = NM_CUT_WAIT;
  *need = 0;
  while (at < n) {
    if (p[at] != START_BYTE) {
      const uint8_t* start = at + 1 < n && p[at + 1] == START_BYTE
                                 ? p + at + 1
                                 : (const uint8_t*)memchr(p + at, START_BYTE, (size_t)(n - at));
      if (!start) {
        at = n;
        break;
      }
      at = (int32_t)(start - p);
    }
    if (n - at < 4) {
      *need = 4;
      break;
    }
    int32_t l = utGetBE16(p + at + 1);
    if (l < 2 || (l & 0x8000) || l + 4 > stream->capacity) {
      at++;
      continue;
    }
    if (n - at < l + 4) {
      *need = l + 4;
      break;
    }
    if ((uint8_t)(sum[at + 3 + l] - sum[at + 3]) != p[at + 3 + l]) {
      at++;
      continue;
    }
    *length = l + 4;
    cut = NM_CUT_FRAME;
    break;
  }
  ntStreamConsume(stream, at);
  return cut;
}

// The payload of a checked frame into host slots: bytes read, or -1 for an
// unknown message or a payload its format refuses.
// The record is cleared to the row's size first: a text shorter than its
// field, or an array shorter than its room, leaves nothing of the message
// before it (perhaps another peer's) behind its end.
int unpackPayload(const uint8_t* frame, int32_t length, uint32_t* slots) {
  const MessageDef* row = nmRow(frame[3], frame[4]);
  if (!row) return -1;
  size_t clear = row->hostSize < sizeof gReceiveRecord.slot ? row->hostSize : sizeof gReceiveRecord.slot;
  memset(slots, 0, clear);
  if (const NmProgram* program = nmProgram(frame[3], frame[4]))
    return nmUnpackProgram(frame + HEADER, length - HEADER - 1, program, slots);
  return nmUnpack(frame + HEADER, length - HEADER - 1, row->format, slots, nullptr);
}

// Processes every complete frame in the channel's buffer: 0 when more bytes
// are needed, -1 when a handler returned non-zero, 1 when the layer was
// rebuilt by a handler (the channel is gone).
int scanFrames(int connection, MessageChannel* channel) {
  StreamBuffer* stream = channel->stream;
  for (;;) {
    int32_t length;
    if (nextFrame(stream, &length, &channel->awaiting) == NM_CUT_WAIT) return 0;
    const uint8_t* p = ntStreamPeek(stream);
    int ok = unpackPayload(p, length, gReceiveRecord.slot) >= 0;
    if (ok) {
      gReceiveRecord.family = p[3];
      gReceiveRecord.id = p[4];
    }
    ntStreamConsume(stream, length);
    if (!ok) continue;  // unknown message or a payload its format refuses: dropped
    uint32_t generation = gMessageLayer.generation;
    if (nmDispatch(connection, &gReceiveRecord) != 0) return -1;
    if (generation != gMessageLayer.generation || channel->stream != stream) return 1;
  }
}

}  // namespace

namespace {

// nmCutFrame with the checksum taken by sumOf(offset, count).
template <typename SumOf>
int cutFrame(const uint8_t* bytes, int32_t count, int32_t capacity, int32_t* length, SumOf sumOf) {
  if (count <= 0) return NM_CUT_WAIT;
  if (bytes[0] != START_BYTE) {
    const uint8_t* start = (const uint8_t*)memchr(bytes, START_BYTE, (size_t)count);
    *length = start ? (int32_t)(start - bytes) : count;
    return NM_CUT_GARBAGE;
  }
  if (count < 4) return NM_CUT_WAIT;
  int32_t l = utGetBE16(bytes + 1);
  *length = 1;
  // A length below 2, with its top bit set, or too long for the buffer can
  // never start a frame: the start byte was garbage.
  if (l < 2 || (l & 0x8000) || l + 4 > capacity) return NM_CUT_BAD;
  if (count < l + 4) return NM_CUT_WAIT;
  if (sumOf(3, l) != bytes[l + 3]) return NM_CUT_BAD;
  *length = l + 4;
  return NM_CUT_FRAME;
}

}  // namespace

int nmCutFrame(const uint8_t* bytes, int32_t count, int32_t capacity, int32_t* length) {
  return cutFrame(bytes, count, capacity, length, [bytes](int32_t from, int32_t n) { return checksum(bytes + from, n); });
}

int nmCutFrameSummed(const uint8_t* bytes, const uint8_t* sums, int32_t count, int32_t capacity, int32_t* length) {
  return cutFrame(bytes, count, capacity, length,
                  [sums](int32_t from, int32_t n) { return (uint8_t)(sums[from + n] - sums[from]); });
}

int nmSendFramed(int connection, const MessageRecord* record, NmTransportSend send) {
  if (connection == LocalConnection) connection = gMessageLayer.count;
  const MessageDef* row = nmRow(record->family, record->id);
  if (!row) return 0;
  gFrame[0] = START_BYTE;
  gFrame[3] = (uint8_t)record->family;
  gFrame[4] = (uint8_t)record->id;
  const NmProgram* program = nmProgram(record->family, record->id);
  int32_t room = NM_MAX_FRAME - HEADER - 1;
  int payload = program ? nmPackProgram(gFrame + HEADER, room, program, record->slot)
                        : nmPackBounded(gFrame + HEADER, room, row->format, record->slot, nullptr);
  if (payload < 0) return 0;  // L would reach 32,768
  int32_t length = payload + 2;
  gFrame[length + 3] = checksum(gFrame + 3, length);
  utPutBE16(gFrame + 1, (uint16_t)length);
  send(connection, gFrame, length + 4);
  return length + 4;
}

int nmSend(int connection, MessageRecord* record) {
  if (connection == LocalConnection) {
    nmDispatch(LocalConnection, record);
    return 1;
  }
  return nmSendFramed(connection, record, ntSend);
}

int nmReceive(int connection, const uint8_t* bytes, int32_t count, int) {
  MessageChannel* channel = nmChannel(connection);
  if (!channel) return -1;  // an index the layer has no channel for cannot be served
  if (!channel->stream) {
    channel->stream = ntNewStreamBuffer(NM_STREAM_CAPACITY);
    if (!channel->stream) return -1;
    channel->awaiting = 0;
  }
  // One receive may bring more than the buffer holds: it is taken a portion at a time,
  // each scanned before the next, so only an incomplete frame stays behind.
  int32_t done = 0;
  while (done < count) {
    int32_t take = ntStreamRoom(channel->stream);
    if (take > count - done) take = count - done;
    if (take <= 0 || ntStreamAppend(channel->stream, bytes + done, take) < 0) {
      ntStreamClear(channel->stream);  // cannot happen: a frame longer than the buffer is garbage
      channel->awaiting = 0;
      continue;
    }
    done += take;
    // A frame start still short of the bytes it waits for cuts nothing yet:
    // a long frame arriving a few bytes a receive is scanned once, when whole.
    if (ntStreamCount(channel->stream) < channel->awaiting) continue;
    int r = scanFrames(connection, channel);
    if (r < 0) return -1;
    if (r > 0) return 0;
  }
  return 0;
}
