#include <cstring>

#include "net/connection.h"
#include "core/alloc.h"

StreamBuffer* ntNewStreamBuffer(int32_t capacity) {
  if (capacity <= 0 || capacity > (INT32_MAX - (int32_t)sizeof(StreamBuffer) - 1) / 4) return nullptr;
  // Uncleared: nothing is read before it is written (ntStreamClear sets the
  // first running sum), and a buffer that only ever holds a few bytes touches
  // a few pages of its 4 x capacity.
  StreamBuffer* buffer = (StreamBuffer*)utAllocUncleared((int32_t)sizeof(StreamBuffer) + 4 * capacity + 1);
  if (!buffer) return nullptr;
  buffer->capacity = capacity;
  buffer->bytes = (uint8_t*)(buffer + 1);
  buffer->sums = buffer->bytes + 2 * capacity;
  ntStreamClear(buffer);
  return buffer;
}

void ntFreeStreamBuffer(StreamBuffer* buffer) { utFree(buffer); }

int32_t ntStreamCount(const StreamBuffer* buffer) { return buffer->writeIndex - buffer->readIndex; }

int32_t ntStreamRoom(const StreamBuffer* buffer) { return buffer->capacity - ntStreamCount(buffer); }

int32_t ntStreamAppend(StreamBuffer* buffer, const uint8_t* bytes, int32_t count) {
  if (count < 0 || count > ntStreamRoom(buffer)) return -1;
  if (count > 2 * buffer->capacity - buffer->writeIndex) {
    // Move the unread bytes to the start to make room behind them.
    int32_t unread = ntStreamCount(buffer);
    memmove(buffer->bytes, buffer->bytes + buffer->readIndex, (size_t)unread);
    memmove(buffer->sums, buffer->sums + buffer->readIndex, (size_t)unread + 1);
    buffer->readIndex = 0;
    buffer->writeIndex = unread;
  }
  if (count > 0) memcpy(buffer->bytes + buffer->writeIndex, bytes, (size_t)count);
  uint8_t* sum = buffer->sums + buffer->writeIndex;
  for (int32_t i = 0; i < count; i++) sum[i + 1] = (uint8_t)(sum[i] + bytes[i]);
  buffer->writeIndex += count;
  return ntStreamCount(buffer);
}

uint8_t* ntStreamPeek(StreamBuffer* buffer) { return buffer->bytes + buffer->readIndex; }

int32_t ntStreamConsume(StreamBuffer* buffer, int32_t count) {
  int32_t unread = ntStreamCount(buffer);
  if (count < 0) count = 0;
  if (count >= unread) {
    ntStreamClear(buffer);
    return 0;
  }
  buffer->readIndex += count;
  return unread - count;
}

void ntStreamClear(StreamBuffer* buffer) {
  buffer->readIndex = 0;
  buffer->writeIndex = 0;
  buffer->sums[0] = 0;
}

uint8_t ntStreamSum(const StreamBuffer* buffer, int32_t offset, int32_t count) {
  const uint8_t* sum = buffer->sums + buffer->readIndex + offset;
  return (uint8_t)(sum[count] - sum[0]);
}
