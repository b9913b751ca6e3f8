/*
 * Turns key messages into a table of the keys now down and a ring of events for later reading.
 * kbKeyDown updates the table first, then takes the modifiers from it and pushes key and modifiers
 * as one number. kbPop hands events out in order, and kbEventToChar turns one into a character.
 * kbReset empties both parts, while kbReleaseAll clears only the keyboard table.
 */
#include "core/keys.h"

#include <cstring>

uint8_t gStickHeld[256];

static uint8_t sKeyDown[256];

enum { kRingSize = 256 };
static int32_t sRing[kRingSize];
static int32_t sWrite, sRead;

// Characters of scan codes 0-63 on a US keyboard: plain, with Shift, with Ctrl.
static const char kPlainChars[64] = {
    0,   27,  '1', '2', '3', '4', '5', '6', '7',  '8', '9', '0', '-',  '=', 8,   9,
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o',  'p', '[', ']', 13,   '0', 'a', 's',
    'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '#', 0,   '\\', 'z', 'x', 'c', 'v',
    'b', 'n', 'm', ',', '.', '/', 0,   '*', 0,    ' ', 0,   0,   0,    0,   0,   0};
static const char kShiftChars[64] = {
    0,   27,  '!', '@', '#', '$', '%', '^', '&', '*', '(', ')', '_', '+', 8,   9,
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', '}', 13,  0,   'A', 'S',
    'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', '"', '~', 0,   '|', 'Z', 'X', 'C', 'V',
    'B', 'N', 'M', '<', '>', '?', 0,   '*', 0,   ' ', 0,   0,   0,   0,   0,   0};
static const char kCtrlChars[64] = {
    0,   27,  '!', '@', '#', '$', '%', '^', '&', '*', '(', ')', '_',  '+', 8,    9,
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', 0x1D, 13,  0,   0x01, 'S',
    0x04, 'F', 'G', 'H', 'J', 'K', 'L', ':', '"', '~', 0,   '|', 0x1A, 'X', 0x03, 'V',
    0x02, 'N', 'M', '<', '>', '?', 0,   '*', 0,   ' ', 0,   0,   0,    0,   0,    0};

enum {
  kScanCtrl = 29,
  kScanLeftShift = 42,
  kScanRightShift = 54,
  kScanAlt = 56,
  kExtended = 0x80
};

static int32_t keyIndex(uint32_t lParam) {
  // Right Ctrl arrives as scan code 29 with bit 24 set, giving 29 + 128 = 157.
  return (int32_t)(((lParam >> 16) & 0x7F) | ((lParam >> 24) & 1) * kExtended);
}

static int32_t modifiersDown() {
  int32_t mods = 0;
  if (sKeyDown[kScanLeftShift] || sKeyDown[kScanRightShift]) mods |= KB_SHIFT;
  if (sKeyDown[kScanCtrl] || sKeyDown[kScanCtrl + kExtended]) mods |= KB_CTRL;
  if (sKeyDown[kScanAlt] || sKeyDown[kScanAlt + kExtended]) mods |= KB_ALT;
  return mods;
}

void kbReset() {
  memset(sKeyDown, 0, sizeof sKeyDown);
  memset(gStickHeld, 0, sizeof gStickHeld);
  sWrite = sRead = 0;
}

void kbShutdown() {}

void kbKeyDown(uint32_t lParam) {
  int32_t key = keyIndex(lParam);
  sKeyDown[key] = 1;
  // The mask drops the extended bit, so the right-hand Ctrl and Alt are held back like the left
  // ones.
  switch (key & 0x7F) {
    case 0:
    case kScanCtrl:
    case kScanLeftShift:
    case kScanRightShift:
    case kScanAlt: return;
  }
  kbPush(key | modifiersDown());
}

void kbKeyUp(uint32_t lParam) { sKeyDown[keyIndex(lParam)] = 0; }

int kbIsDown(int32_t key) {
  if (key < 0 || key > 255) return 0;
  return sKeyDown[key] || gStickHeld[key];
}

int kbPush(int32_t event) {
  // One slot stays unused, because sWrite equal to sRead already means empty; hence 255 events
  // fit, not 256.
  int32_t next = (sWrite + 1) % kRingSize;
  if (next == sRead) return -1;
  sRing[sWrite] = event;
  sWrite = next;
  return 0;
}

int32_t kbPop() {
  if (sRead == sWrite) return -1;
  int32_t event = sRing[sRead];
  sRead = (sRead + 1) % kRingSize;
  return event;
}

int kbFlush() {
  sRead = sWrite;
  return 0;
}

void kbReleaseAll() { memset(sKeyDown, 0, sizeof sKeyDown); }

int kbEventToChar(int32_t event) {
  const char* table = kPlainChars;
  int32_t code = event;
  // Shift is tested first and only one modifier is removed. Shift with A is 0x11E, which becomes
  // 30 and gives 'A'; with Ctrl down as well, 0x21E remains, fails the range test below and gives
  // 0.
  if (event & KB_SHIFT) {
    table = kShiftChars;
    code = event & ~KB_SHIFT;
  } else if (event & KB_CTRL) {
    table = kCtrlChars;
    code = event & ~KB_CTRL;
  }
  return code >= 0 && code < 64 ? table[code] : 0;
}
