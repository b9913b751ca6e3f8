// A stand-in for the online service's communications kernel, loaded by the
// tests as the program loads the real one. What the program sends is kept
// for the test to read; what the test pushes is what the program receives.
// The tvTestKernel* functions steer it.
#include <cstdint>
#include <cstring>
#include <unistd.h>

#include "platform/os/pf_kernel_abi.h"

namespace {
int gInitResult;
int gGone;
int gEvent = -1;
unsigned char gInbox[65536];
int gInboxCount;
unsigned char gSent[65536];
int gSentCount;

void signalEvent() {
  if (gEvent < 0) return;
  uint64_t one = 1;
  if (write(gEvent, &one, sizeof one) != (ssize_t)sizeof one) gGone = 1;
}
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int _RKXCommInitialize(void) { return gInitResult; }

__attribute__((visibility("default"))) int _RKXCommReadStatus(void) {
  if (gGone) return -1;
  return gInboxCount > 0 ? 1 : 0;
}

__attribute__((visibility("default"))) int _RKXCommGetBuffer(unsigned char* buffer, int capacity) {
  if (gGone) return -1;
  int n = gInboxCount < capacity ? gInboxCount : capacity;
  memcpy(buffer, gInbox, (size_t)n);
  memmove(gInbox, gInbox + n, (size_t)(gInboxCount - n));
  gInboxCount -= n;
  if (gInboxCount > 0) signalEvent();
  return n;
}

__attribute__((visibility("default"))) int _RKXCommSendBuffer(const unsigned char* bytes, int count) {
  if (gGone || count < 0 || count > (int)sizeof gSent - gSentCount) return -1;
  memcpy(gSent + gSentCount, bytes, (size_t)count);
  gSentCount += count;
  return count;
}

__attribute__((visibility("default"))) int _RKXCommSetNotifyEvent(int event) {
  gEvent = event;
  return 0;
}

// ---- Steering by the tests ----

__attribute__((visibility("default"))) void tvTestKernelReset(int initResult) {
  gInitResult = initResult;
  gGone = 0;
  gInboxCount = 0;
  gSentCount = 0;
}

// Bytes arriving from the service.
__attribute__((visibility("default"))) void tvTestKernelPush(const unsigned char* bytes, int count) {
  if (count < 0 || count > (int)sizeof gInbox - gInboxCount) return;
  memcpy(gInbox + gInboxCount, bytes, (size_t)count);
  gInboxCount += count;
  signalEvent();
}

// The link breaks.
__attribute__((visibility("default"))) void tvTestKernelBreak() {
  gGone = 1;
  signalEvent();
}

// The bytes the program sent so far; their count.
__attribute__((visibility("default"))) int tvTestKernelSent(unsigned char* out, int capacity) {
  int n = gSentCount < capacity ? gSentCount : capacity;
  memcpy(out, gSent, (size_t)n);
  return n;
}

__attribute__((visibility("default"))) int tvTestKernelHasEvent() { return gEvent >= 0; }
}
