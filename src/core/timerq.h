// The timer queue: up to 100 callbacks run at given frame-clock times.
#pragma once
#include <cstdint>

typedef void (*TimerCallback)(int32_t due, int32_t spare, void* object);

enum { TM_NODE_COUNT = 100 };

struct TimerNode {
  int32_t due;     // clock time at which the callback runs
  int32_t spare;   // always 0, passed to the callback
  TimerNode* prev;
  TimerNode* next;
  void* object;    // the callback's argument
  TimerCallback callback;
};

// Puts every node on the free list and empties the queue (session start).
void tmInit();
// Queues a callback: 0, or -1 when all nodes are in use. Equal times run in
// the order they were scheduled.
int tmSchedule(int32_t due, TimerCallback callback, void* object);
// Removes the earliest-queued node with this callback and object: 0, or -1.
int tmCancel(TimerCallback callback, void* object);
// Runs every callback due at or before now (also ones a callback schedules).
int tmRunDue(int32_t now);
