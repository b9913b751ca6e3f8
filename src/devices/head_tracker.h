// The serial head tracker: three angles from a tracker on a serial port,
// polled once a frame; a key recentres it and the view selection asks which
// view sector the head points at. Nothing starts it in either client, so
// htPoll answers -1, htViewMask 0 and htRecenter changes nothing anyone
// reads; started (htInit or htOpen) it works against any serial device.
#pragma once
#include <cstdint>

enum {
  HT_CENTRE = 0x4000,
  HT_WAIT_FIRST_O = 1, HT_WAIT_SECOND_O = 2, HT_COLLECT = 3, HT_RUNNING = 4,
  HT_PACKET_MARK = 0xFF,  // a packet: the mark, yaw, pitch, roll (big-endian 16-bit), then padding
  HT_RING = 8192,
};

// View bits.
enum { HT_VIEW_FRONT = 0x1, HT_VIEW_RIGHT = 0x2, HT_VIEW_BACK = 0x4, HT_VIEW_LEFT = 0x8, HT_VIEW_UP = 0x10 };

// Reads "vio.cfg" and opens the tracker on its port (mode "2", 8-byte
// packets, 19200 baud): 0, or -1 when it is disabled or cannot be opened.
int htInit();
// Opens the tracker on a device path with a mode character ('1': 12-byte
// packets, '2': 8-byte packets): 0, or -1.
int htOpen(const char* devicePath, char mode, int baud);
void htClose();
// The device path of "COM n" (default "/dev/ttyS<n-1>"); a pattern with one
// %d replaces it (for example "/dev/ttyUSB%d" with n - 1).
void htSetPortPattern(const char* pattern);
// -1 when not enabled, else 1 with the angles relative to the reference.
int htPoll(int32_t* yaw, int32_t* pitch, int32_t* roll);
void htRecenter();
// The view bits, 0 when the tracker is not running.
int htViewMask();
void htSetSectors(int percent, float yawAngle, float pitchAngle);
int htState();
