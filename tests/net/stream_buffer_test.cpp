// The stream buffer: a byte queue without wrap-around that never overflows.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/connection.h"

namespace {

struct Buffer {
  explicit Buffer(int32_t capacity) : b(ntNewStreamBuffer(capacity)) {}
  ~Buffer() { ntFreeStreamBuffer(b); }
  StreamBuffer* b;
};

std::vector<uint8_t> counting(int32_t n, uint8_t start = 0) {
  std::vector<uint8_t> v((size_t)n);
  for (int32_t i = 0; i < n; i++) v[(size_t)i] = (uint8_t)(start + i);
  return v;
}

TEST(StreamBuffer, AppendPeekConsume) {
  Buffer s(16);
  ASSERT_NE(s.b, nullptr);
  auto bytes = counting(10);
  EXPECT_EQ(ntStreamAppend(s.b, bytes.data(), 10), 10);
  EXPECT_EQ(ntStreamConsume(s.b, 4), 6);
  EXPECT_EQ(ntStreamPeek(s.b)[0], 4);
  EXPECT_EQ(ntStreamCount(s.b), 6);
  EXPECT_EQ(ntStreamConsume(s.b, 6), 0);
  EXPECT_EQ(s.b->readIndex, 0);  // drained: both indices back at the start
  EXPECT_EQ(s.b->writeIndex, 0);
}

TEST(StreamBuffer, AnAppendBehindALeftoverCompacts) {
  // A 30,000-byte buffer holds the start of a frame near its end; a big
  // receive still fits once the leftover moves to the front.
  Buffer s(30000);
  auto first = counting(29100);
  ASSERT_EQ(ntStreamAppend(s.b, first.data(), 29100), 29100);
  ASSERT_EQ(ntStreamConsume(s.b, 29000), 100);
  auto more = counting(29900, 77);
  EXPECT_EQ(ntStreamAppend(s.b, more.data(), 29900), 30000);
  EXPECT_EQ(memcmp(ntStreamPeek(s.b), first.data() + 29000, 100), 0);
  EXPECT_EQ(memcmp(ntStreamPeek(s.b) + 100, more.data(), 29900), 0);
  // Consumed and refilled again and again, the unread bytes stay whole
  // whenever they move to the front.
  bool moved = false;
  for (int round = 0; round < 8; round++) {
    ntStreamConsume(s.b, 20000);
    auto next = counting(20000, (uint8_t)round);
    int32_t before = s.b->readIndex;
    std::vector<uint8_t> kept(ntStreamPeek(s.b), ntStreamPeek(s.b) + 10000);
    ASSERT_EQ(ntStreamAppend(s.b, next.data(), 20000), 30000);
    moved = moved || s.b->readIndex < before;
    EXPECT_EQ(memcmp(ntStreamPeek(s.b), kept.data(), 10000), 0);
    EXPECT_EQ(memcmp(ntStreamPeek(s.b) + 10000, next.data(), 20000), 0);
  }
  EXPECT_TRUE(moved);
}

// The sum of any unread run, after appends, consumes and the compaction
// that moves the unread bytes, equals the sum of the bytes themselves.
TEST(StreamBuffer, RunSumsFollowTheBytesThroughACompaction) {
  Buffer s(300);
  auto first = counting(250, 200), more = counting(200, 9);
  ASSERT_EQ(ntStreamAppend(s.b, first.data(), 250), 250);
  ntStreamConsume(s.b, 170);
  ASSERT_EQ(ntStreamAppend(s.b, first.data(), 200), 280);
  ntStreamConsume(s.b, 200);
  ASSERT_EQ(ntStreamAppend(s.b, more.data(), 200), 280);  // moves the 80 unread bytes to the front
  ASSERT_EQ(s.b->readIndex, 0);
  ntStreamConsume(s.b, 3);
  const uint8_t* p = ntStreamPeek(s.b);
  for (int32_t from : {0, 1, 76, 77, 200})
    for (int32_t count : {0, 1, 2, 60, 277 - from}) {
      if (from + count > ntStreamCount(s.b)) continue;
      uint8_t want = 0;
      for (int32_t i = 0; i < count; i++) want = (uint8_t)(want + p[from + i]);
      EXPECT_EQ(ntStreamSum(s.b, from, count), want) << from << "+" << count;
    }
}

TEST(StreamBuffer, WhatCanNeverFitIsRefusedAndNothingChanges) {
  Buffer s(30000);
  auto bytes = counting(32000);
  ASSERT_EQ(ntStreamAppend(s.b, bytes.data(), 100), 100);
  ntStreamConsume(s.b, 10);
  EXPECT_EQ(ntStreamRoom(s.b), 29910);
  EXPECT_EQ(ntStreamAppend(s.b, bytes.data(), 29911), -1);
  EXPECT_EQ(ntStreamAppend(s.b, bytes.data(), 32000), -1);
  EXPECT_EQ(ntStreamAppend(s.b, bytes.data(), -1), -1);
  EXPECT_EQ(ntStreamCount(s.b), 90);
  EXPECT_EQ(ntStreamPeek(s.b)[0], 10);
}

TEST(StreamBuffer, ClearAndBadSizes) {
  Buffer s(8);
  auto bytes = counting(8);
  ntStreamAppend(s.b, bytes.data(), 8);
  ntStreamClear(s.b);
  EXPECT_EQ(ntStreamCount(s.b), 0);
  EXPECT_EQ(ntStreamRoom(s.b), 8);
  EXPECT_EQ(ntStreamConsume(s.b, 5), 0);
  EXPECT_EQ(ntNewStreamBuffer(0), nullptr);
  EXPECT_EQ(ntNewStreamBuffer(-5), nullptr);
}

}  // namespace
