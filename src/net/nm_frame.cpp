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
  uint32_t sum = 0;
  for (int32_t i = 0; i < count; i++) sum += bytes[i];
  return (uint8_t)sum;
}

// nmCutFrame up to the checksum: NM_CUT_FRAME means a frame of *length
// bytes is complete and only its checksum is left to check.
int cutHeader(const uint8_t* bytes, int32_t count, int32_t capacity, int32_t* length) {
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
  *length = l + 4;
  return NM_CUT_FRAME;
}

// The frame's checksum byte against the sum of its family, id and payload:
// a wrong one makes the start byte garbage (one byte dropped).
int checkSum(const uint8_t* frame, int32_t* length, uint8_t sum) {
  if (sum == frame[*length - 1]) return NM_CUT_FRAME;
  *length = 1;
  return NM_CUT_BAD;
}

// The payload of a checked frame into host slots: bytes read, or -1 for an
// unknown message or a payload its format refuses.
int unpackPayload(const uint8_t* frame, int32_t length, uint32_t* slots) {
  if (const NmProgram* program = nmProgram(frame[3], frame[4]))
    return nmUnpackProgram(frame + HEADER, length - HEADER - 1, program, slots);
  const MessageDef* row = nmRow(frame[3], frame[4]);
  return row ? nmUnpack(frame + HEADER, length - HEADER - 1, row->format, slots, nullptr) : -1;
}

// Processes every complete frame in the channel's buffer: 0 when more bytes
// are needed, -1 when a handler returned non-zero, 1 when the layer was
// rebuilt by a handler (the channel is gone).
int scanFrames(int connection, MessageChannel* channel) {
  StreamBuffer* stream = channel->stream;
  for (;;) {
    const uint8_t* p = ntStreamPeek(stream);
    int32_t length;
    // The checksum comes from the stream's running sums, so a run of false
    // start bytes with long plausible lengths costs the same per byte as any
    // other garbage.
    int cut = cutHeader(p, ntStreamCount(stream), stream->capacity, &length);
    if (cut == NM_CUT_FRAME) cut = checkSum(p, &length, ntStreamSum(stream, 3, length - 4));
    if (cut == NM_CUT_WAIT) return 0;
    if (cut != NM_CUT_FRAME) {
      ntStreamConsume(stream, length);
      continue;
    }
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

int nmCutFrame(const uint8_t* bytes, int32_t count, int32_t capacity, int32_t* length) {
  int cut = cutHeader(bytes, count, capacity, length);
  if (cut != NM_CUT_FRAME) return cut;
  return checkSum(bytes, length, checksum(bytes + 3, *length - 4));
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
  }
  // One receive may bring more than the buffer holds: it is taken a portion at a time,
  // each scanned before the next, so only an incomplete frame stays behind.
  int32_t done = 0;
  while (done < count) {
    int32_t take = ntStreamRoom(channel->stream);
    if (take > count - done) take = count - done;
    if (take <= 0 || ntStreamAppend(channel->stream, bytes + done, take) < 0) {
      ntStreamClear(channel->stream);  // cannot happen: a frame longer than the buffer is garbage
      continue;
    }
    done += take;
    int r = scanFrames(connection, channel);
    if (r < 0) return -1;
    if (r > 0) return 0;
  }
  return 0;
}
