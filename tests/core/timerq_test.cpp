/*
 * Checks the timer queue through callbacks that append to gRan, whose text shows which timers ran,
 * in what order and with which due time. Queue and text outlive a test, so the fixture resets
 * both.
 */
#include "core/timerq.h"

#include <gtest/gtest.h>
#include <string>

static std::string gRan;

static void record(int32_t due, int32_t spare, void* object) {
  EXPECT_EQ(spare, 0);
  gRan += std::string((const char*)object) + "@" + std::to_string(due) + " ";
}

static void reschedule(int32_t due, int32_t, void* object) {
  gRan += "re ";
  tmSchedule(due, record, object);  // already due: runs in the same pass
}

class TimerQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmInit();
    gRan.clear();
  }
};

TEST_F(TimerQueueTest, RunsInDueOrderAndEqualTimesInSchedulingOrder) {
  tmSchedule(300, record, (void*)"c");
  tmSchedule(100, record, (void*)"a");
  tmSchedule(200, record, (void*)"b1");
  tmSchedule(200, record, (void*)"b2");
  // A timer due exactly at the given time runs too, so only c at 300 waits.
  tmRunDue(200);
  EXPECT_EQ(gRan, "a@100 b1@200 b2@200 ");
  tmRunDue(1000);
  EXPECT_EQ(gRan, "a@100 b1@200 b2@200 c@300 ");
}

TEST_F(TimerQueueTest, PastTimerRunsAtTheNextRunAndCallbacksMayReschedule) {
  tmSchedule(50, reschedule, (void*)"x");
  tmRunDue(100);
  EXPECT_EQ(gRan, "re x@50 ");
}

TEST_F(TimerQueueTest, RefusesTheHundredAndFirstTimer) {
  for (int i = 0; i < TM_NODE_COUNT; i++) ASSERT_EQ(tmSchedule(i, record, (void*)"n"), 0);
  // Every node is taken, so one more is refused until tmInit empties the queue.
  EXPECT_EQ(tmSchedule(0, record, (void*)"n"), -1);
  tmInit();
  EXPECT_EQ(tmSchedule(0, record, (void*)"n"), 0);
}

TEST_F(TimerQueueTest, CancelRemovesOnlyTheEarliestQueuedMatch) {
  static const char* obj = "o";
  tmSchedule(10, record, (void*)obj);
  tmSchedule(20, record, (void*)obj);
  // Function and object match both timers; the one at 10 goes and the one at 20 still runs.
  EXPECT_EQ(tmCancel(record, (void*)obj), 0);
  tmRunDue(100);
  EXPECT_EQ(gRan, "o@20 ");
  EXPECT_EQ(tmCancel(record, (void*)obj), -1);
}
