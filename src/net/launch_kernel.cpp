// The "OSZEDN" launch form: the launch parameters come from the online
// service's communications kernel, asked with the one-byte request "h".
#include <cstring>

#include "net/connection.h"
#include "net/launch_internal.h"
#include "net/service_key.h"
#include "platform/os/pf_time.h"

enum {
  KERNEL_ANSWER_SIZE = 256,  // a length byte and at most 255 bytes of text
  KERNEL_WAIT_MS = 15000,
  KERNEL_POLL_MS = 250,
  KERNEL_PATH_SIZE = 191,  // the registry's "path" value, at most 190 bytes
};

static struct {
  uint8_t bytes[KERNEL_ANSWER_SIZE];
  int32_t count;
  int32_t gone;  // the link closed
} gAnswer;

static int onAnswerData(int, const uint8_t* bytes, int32_t count, int) {
  int32_t room = KERNEL_ANSWER_SIZE - gAnswer.count;
  if (count > room) count = room;
  memcpy(gAnswer.bytes + gAnswer.count, bytes, (size_t)count);
  gAnswer.count += count;
  return 0;
}

static int onAnswerClose(int, const uint8_t*, int32_t, int) {
  gAnswer.gone = 1;
  return 0;
}

// Without a kernel folder set, the folder is "system" below the service's
// registered path.
static void findKernelFolder() {
  char folder[256];
  if (ntKernelFolder(folder, sizeof folder) == 0) return;
  char path[KERNEL_PATH_SIZE];
  if (lsServiceValue("path", path, sizeof path) != 0) return;
  char system[KERNEL_PATH_SIZE + 8];
  size_t n = strlen(path);
  memcpy(system, path, n);
  memcpy(system + n, "/system", sizeof "/system");
  ntSetKernelFolder(system);
}

static bool answerComplete() { return gAnswer.count > 0 && gAnswer.count > gAnswer.bytes[0]; }

// Polls until the answer is complete: false on a closed link or after 15 s.
static bool awaitAnswer() {
  uint32_t start = pfTimeMs();
  while (!answerComplete()) {
    uint32_t elapsed = pfTimeMs() - start;
    if (gAnswer.gone || elapsed >= KERNEL_WAIT_MS) return false;
    uint32_t wait = KERNEL_WAIT_MS - elapsed;
    if (ntPoll(wait < KERNEL_POLL_MS ? (int32_t)wait : KERNEL_POLL_MS) < 0) return false;
  }
  return true;
}

bool lsReadKernelAnswer(LaunchRecord* record, const uint8_t* answer, int32_t count) {
  if (count <= 0 || count <= answer[0]) return false;
  char text[KERNEL_ANSWER_SIZE];
  TextSpan body = {(const char*)answer + 1, answer[0]};
  TextSpan fields[4];
  int32_t found = lsSplitCommas(fields, 4, TextSpan{text, lsCopyCut(text, sizeof text, body)});
  if (found < 3) return false;
  TextSpan persona = found > 3 ? fields[3] : TextSpan{"", 0};
  lsFillServiceLaunch(record, lsSpanNumber(fields[0]), fields[1], lsSpanNumber(fields[2]), persona, "ZEDN");
  return true;
}

static int queryOpenManager(LaunchRecord* record) {
  gAnswer = {};
  ConnectParams params = {CONNECT_KERNEL, nullptr, onAnswerData, onAnswerClose};
  int connection = ntConnect(nullptr, 0, &params);
  if (connection <= 0) return LAUNCH_FAILED;
  static const uint8_t kRequest[1] = {'h'};
  if (ntSend(connection, kRequest, sizeof kRequest) < 0) {
    ntClose(connection);
    return LAUNCH_FAILED;
  }
  if (!awaitAnswer() || !lsReadKernelAnswer(record, gAnswer.bytes, gAnswer.count)) {
    ntCloseAll();
    return LAUNCH_FAILED;
  }
  ntClose(connection);
  return LAUNCH_MODE_48;
}

int lsQueryKernelLaunch(LaunchRecord* record) {
  findKernelFolder();
  // At launch the network layer is not open yet: it is opened for the query only.
  bool opened = false;
  if (!gConnections.table) {
    if (ntInit(4, KERNEL_ANSWER_SIZE) != 0) return LAUNCH_FAILED;
    opened = true;
  }
  int mode = queryOpenManager(record);
  if (opened) ntShutdown();
  return mode;
}
