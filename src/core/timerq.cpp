#include "core/timerq.h"

static TimerNode gNodes[TM_NODE_COUNT];
static TimerNode gQueue = {0, 0, &gQueue, &gQueue, nullptr, nullptr};
static TimerNode gFree = {0, 0, &gFree, &gFree, nullptr, nullptr};

static void unlinkNode(TimerNode* n) {
  n->prev->next = n->next;
  n->next->prev = n->prev;
}

static void insertBefore(TimerNode* at, TimerNode* n) {
  n->next = at;
  n->prev = at->prev;
  at->prev->next = n;
  at->prev = n;
}

// Every node goes back on the free list. The queue is emptied as well, so a
// node can never stand on both lists, even if a user forgot to cancel.
void tmInit() {
  gQueue.next = gQueue.prev = &gQueue;
  gFree.next = gFree.prev = &gFree;
  for (TimerNode& n : gNodes) insertBefore(&gFree, &n);
}

int tmSchedule(int32_t due, TimerCallback callback, void* object) {
  TimerNode* n = gFree.next;
  if (n == &gFree) return -1;
  unlinkNode(n);
  n->due = due;
  n->spare = 0;
  n->callback = callback;
  n->object = object;
  TimerNode* at = gQueue.next;
  while (at != &gQueue && at->due <= due) at = at->next;
  insertBefore(at, n);
  return 0;
}

int tmCancel(TimerCallback callback, void* object) {
  for (TimerNode* n = gQueue.next; n != &gQueue; n = n->next) {
    if (n->callback == callback && n->object == object) {
      unlinkNode(n);
      insertBefore(gFree.next, n);
      return 0;
    }
  }
  return -1;
}

int tmRunDue(int32_t now) {
  while (gQueue.next != &gQueue && gQueue.next->due <= now) {
    TimerNode* n = gQueue.next;
    unlinkNode(n);
    insertBefore(gFree.next, n);
    n->callback(n->due, n->spare, n->object);
  }
  return 0;
}
