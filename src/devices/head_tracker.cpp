// The head tracker. The frame's poll does the port's reading and writing
// without blocking, so no thread shares its state.
#include "devices/head_tracker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/os/pf_serial.h"
#include "core/config.h"
#include "core/steplog.h"
#include "core/console.h"

namespace {

// Counted in calls of htPoll, not in time, so the real delays follow the frame rate.
enum { POLLS_TO_RUN = 20, POLLS_SILENT = 100, RESET_EVERY = 10 };

struct Sectors {
  int32_t f, g;            // yaw and pitch steps
  double yawWidth, pitchWidth;  // hysteresis
};

struct HeadTracker {
  int32_t enabled;
  int32_t state;
  int32_t packetLength;
  uint16_t angles[3];  // yaw, pitch, roll
  // The attitude taken as straight ahead; htPoll and htViewMask measure from it.
  uint16_t reference[3];
  int32_t polls;
  int32_t silentPolls;
  uint8_t tx[HT_RING];
  // Equal indices mean an empty ring, so it holds at most HT_RING - 1 bytes.
  uint16_t txRead, txWrite;
  uint8_t packet[12];
  int32_t packetFill;
  int port;
  Sectors sectors;
  int32_t lastBits;
  char mode;
};
HeadTracker gHt = {0, 0, 8, {}, {}, 0, 0, {}, 0, 0, {}, 0, -1, {}, 0, '2'};
char gPortPattern[64] = "/dev/ttyS%d";

// Only queues the text; flush, at the end of htPoll, does the writing.
void send(const char* text) {
  for (const char* c = text; *c; c++) {
    uint16_t next = (uint16_t)((gHt.txWrite + 1) % HT_RING);
    if (next == gHt.txRead) break;  // full: the rest is dropped
    gHt.tx[gHt.txWrite] = (uint8_t)*c;
    gHt.txWrite = next;
  }
}

// Writes up to the ring's end, then wraps to the start. What the port doesn't take now stays
// queued for the next poll.
void flush() {
  while (gHt.txRead != gHt.txWrite) {
    int end = gHt.txWrite > gHt.txRead ? (int)gHt.txWrite : (int)HT_RING;
    int n = pfSerialWrite(gHt.port, gHt.tx + gHt.txRead, end - gHt.txRead);
    if (n <= 0) return;
    gHt.txRead = (uint16_t)((gHt.txRead + n) % HT_RING);
  }
}

void disconnect() {
  apPrint(1, "\nHead tracker disconnected");
  pfSerialClose(gHt.port);
  gHt.port = -1;
  gHt.enabled = 0;
  gHt.state = 0;
}

// Handles one byte, so packets may be split across reads. The two O's of the handshake need not be
// adjacent, as other bytes are skipped. After that, bytes gather from the mark until a packet is
// full.
void receive(uint8_t b) {
  switch (gHt.state) {
    case HT_WAIT_FIRST_O:
      if (b == 'O') gHt.state = HT_WAIT_SECOND_O;
      break;
    case HT_WAIT_SECOND_O:
      if (b == 'O') gHt.state = HT_RUNNING;
      break;
    default:
      if (gHt.packetFill == 0 && b != HT_PACKET_MARK) break;  // resynchronise on the mark
      gHt.packet[gHt.packetFill++] = b;
      if (gHt.packetFill == gHt.packetLength) {
        // Each angle comes high byte first, after the mark: 0x20 then 0x10 gives 0x2010.
        for (int k = 0; k < 3; k++) gHt.angles[k] = (uint16_t)(gHt.packet[1 + 2 * k] << 8 | gHt.packet[2 + 2 * k]);
        gHt.packetFill = 0;
        gHt.silentPolls = 0;
        gHt.state = HT_RUNNING;
      }
      break;
  }
}

// Whether y lies strictly between lo and hi; within the hysteresis width of
// either end, the previous answer.
bool between(int32_t y, int32_t lo, int32_t hi, double width, bool previous) {
  if (std::abs(y - lo) < width || std::abs(y - hi) < width) return previous;
  return y > lo && y < hi;
}

}  // namespace

void htSetPortPattern(const char* pattern) {
  // One %d and no other conversion, or the default.
  const char* d = pattern ? strstr(pattern, "%d") : nullptr;
  // The pattern later serves as a format with one int argument, so its first percent sign must be
  // the %d and no other may follow.
  bool one = d && strchr(pattern, '%') == d && !strchr(d + 2, '%') && strlen(pattern) < sizeof gPortPattern;
  snprintf(gPortPattern, sizeof gPortPattern, "%s", one ? pattern : "/dev/ttyS%d");
}

int htState() { return gHt.state; }

// With percent 30 and a yawAngle of 10, f is 614 (614.4 cut), g is 302 and yawWidth is 61.44, a
// tenth of the yaw step.
void htSetSectors(int percent, float yawAngle, float pitchAngle) {
  percent = std::clamp(percent, 0, 100);
  yawAngle = std::min(yawAngle, 95.0f);
  pitchAngle = std::min(pitchAngle, 95.0f);
  gHt.sectors.f = (int32_t)(percent * 20.48);
  gHt.sectors.g = (int32_t)(percent * 10.08);
  gHt.sectors.yawWidth = percent * 20.48 * yawAngle / 100;
  gHt.sectors.pitchWidth = percent * 10.08 * pitchAngle / 100;
}

// Closes any earlier port, then starts the handshake afresh. Angles equal the reference, so htPoll
// reports zeros until a packet arrives.
int htOpen(const char* devicePath, char mode, int baud) {
  htClose();
  gHt.port = pfSerialOpen(devicePath, baud);
  if (gHt.port < 0) return -1;
  gHt.mode = mode;
  gHt.packetLength = mode == '2' ? 8 : 12;
  gHt.state = HT_WAIT_FIRST_O;
  gHt.polls = gHt.silentPolls = gHt.packetFill = 0;
  gHt.txRead = gHt.txWrite = 0;
  for (int k = 0; k < 3; k++) gHt.angles[k] = gHt.reference[k] = HT_CENTRE;
  gHt.lastBits = 0;
  gHt.enabled = 1;
  return 0;
}

void htClose() {
  if (gHt.port >= 0) pfSerialClose(gHt.port);
  gHt.port = -1;
  gHt.enabled = 0;
  gHt.state = 0;
}

int htInit() {
  VioConfig vio;
  cfReadVio(&vio);
  htSetSectors(vio.percent, vio.yawSector, vio.pitchSector);
  // Ports count from 1 in the settings but from 0 in the path: 1 opens /dev/ttyS0 with the default
  // pattern.
  if (!vio.enable || vio.comPort < 1 || vio.comPort > 99) return -1;
  char path[96];
  // The pattern is the program's own, never read from a file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  snprintf(path, sizeof path, gPortPattern, vio.comPort - 1);
#pragma GCC diagnostic pop
  return htOpen(path, '2', 19200);
}

// Drains the port, advances the handshake by poll count, then writes what was queued. The result
// is 1 whenever the port is open, even before the first packet.
int htPoll(int32_t* yaw, int32_t* pitch, int32_t* roll) {
  ssLogStep("htPoll");
  if (!gHt.enabled) return -1;
  uint8_t buf[511];
  for (;;) {
    int n = pfSerialRead(gHt.port, buf, sizeof buf);
    if (n < 0) {
      disconnect();
      return -1;
    }
    if (n == 0) break;
    for (int i = 0; i < n; i++) receive(buf[i]);
  }
  gHt.polls++;
  if (gHt.polls == 1) send("S");
  // By now the handshake is no longer waited for: the state is forced to running, and silence is
  // then counted.
  if (gHt.polls == POLLS_TO_RUN) {
    gHt.state = HT_RUNNING;
    send("S");
  }
  // Only a complete packet clears this count, so stray bytes don't pass for a working tracker.
  if (gHt.state == HT_RUNNING && ++gHt.silentPolls > POLLS_SILENT) {
    gHt.state = HT_WAIT_FIRST_O;  // nothing heard for a while: ask again
    gHt.silentPolls = 0;
  }
  if (gHt.state == HT_WAIT_FIRST_O && gHt.polls > POLLS_TO_RUN && gHt.polls % RESET_EVERY == 0) send("!R\r");
  // Repeated at each poll until the second O arrives.
  if (gHt.state == HT_WAIT_SECOND_O) send("!M2,P,B\r");
  flush();
  *yaw = (int32_t)gHt.angles[0] - gHt.reference[0];
  *pitch = (int32_t)gHt.angles[1] - gHt.reference[1];
  *roll = (int32_t)gHt.angles[2] - gHt.reference[2];
  return 1;
}

void htRecenter() {
  for (int k = 0; k < 3; k++) gHt.reference[k] = gHt.angles[k];
}

// Turns the angles into view bits, with hysteresis around the sector limits so a head held near
// one doesn't make the view flicker.
int htViewMask() {
  if (!gHt.enabled || gHt.state != HT_RUNNING) return 0;
  const Sectors& s = gHt.sectors;
  int32_t y = (int32_t)gHt.angles[0] - gHt.reference[0] + HT_CENTRE;
  int32_t p = (int32_t)gHt.angles[1] - gHt.reference[1] + HT_CENTRE;
  int32_t c = HT_CENTRE, f = s.f;
  int prev = gHt.lastBits, bits = 0;
  double w = s.yawWidth;
  // The sectors overlap to give diagonal views. With f = 614 and a small width, a yaw 800 above
  // centre is both front (below 1228) and right (above 614).
  if (between(y, c - 2 * f, c + 2 * f, w, prev & HT_VIEW_FRONT)) bits |= HT_VIEW_FRONT;
  if (between(y, c + f, c + 4 * f, w, prev & HT_VIEW_RIGHT)) bits |= HT_VIEW_RIGHT;
  if (between(y, c - 4 * f, c - f, w, prev & HT_VIEW_LEFT)) bits |= HT_VIEW_LEFT;
  // Back is the two outer ends of the yaw range, so it can't be tested as one interval.
  bool backNow = y > c + 3 * f || y < c - 3 * f;
  bool nearBack = std::abs(y - (c + 3 * f)) < w || std::abs(y - (c - 3 * f)) < w;
  if (nearBack ? (prev & HT_VIEW_BACK) != 0 : backNow) bits |= HT_VIEW_BACK;
  bool upNow = p > c + s.g;
  bool nearUp = std::abs(p - (c + s.g)) < s.pitchWidth;
  if (nearUp ? (prev & HT_VIEW_UP) != 0 : upNow) bits |= HT_VIEW_UP;
  // Looking far up drops the side views, with no hysteresis at this limit.
  if (p > c + 2 * s.g) bits = HT_VIEW_UP;
  // Stored before front alone becomes 0 below, so the next call still finds the front bit.
  gHt.lastBits = bits;
  return bits == HT_VIEW_FRONT ? 0 : bits;
}
