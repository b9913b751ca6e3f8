// The launch keys, the launch-mode rule and the scanners of launch text.
#include <cstddef>
#include <cstring>

#include "net/launch_internal.h"

// The key is the field's own name, so renaming a LaunchRecord field also changes the key looked up
// in launch text. The stored size is the room lsCopyCut may fill, terminating zero included.
#define LAUNCH_TEXT(section, field) \
  { section, #field, (uint16_t)offsetof(LaunchRecord, field), (uint16_t)sizeof(LaunchRecord::field) }
// The list parser copies four bytes at the offset, so the field must be 32 bits wide.
#define LAUNCH_INT(section, field) \
  { section, #field, (uint16_t)offsetof(LaunchRecord, field), 0 }

const LaunchKey kLaunchKeys[LAUNCH_KEY_COUNT] = {
    LAUNCH_TEXT("server", hostadd),    LAUNCH_INT("server", port),    LAUNCH_TEXT("server", infoadd),
    LAUNCH_INT("server", infoport),    LAUNCH_INT("server", modeid),  LAUNCH_TEXT("user", name),
    LAUNCH_TEXT("user", login),        LAUNCH_INT("user", ticket),    LAUNCH_TEXT("user", persona),
    LAUNCH_TEXT("user", srctag),       LAUNCH_INT("user", uuid),      LAUNCH_INT("user", dspadvice),
    LAUNCH_INT("game", sessionid),     LAUNCH_TEXT("game", sessionname), LAUNCH_INT("game", flags),
};

int lsModeOfFlags(int32_t flags) {
  int mode = flags & 0xF0;
  return mode == LAUNCH_MODE_16 || mode == LAUNCH_MODE_32 || mode == LAUNCH_MODE_48 ? mode : LAUNCH_MODE_16;
}

bool lsIsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int32_t lsLetterRun(const char* text) {
  int32_t n = 0;
  while (text[n] >= 'a' && text[n] <= 'z') n++;
  return n;
}

// Also passes vertical tab and form feed, which lsIsBlank does not count as blank.
const char* lsSkipSpace(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) text++;
  return text;
}

bool lsScanInt(const char* text, int32_t* out) {
  const char* p = lsSkipSpace(text);
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  // *out stays untouched here, so callers keep the value they put there beforehand.
  if (*p < '0' || *p > '9') return false;
  int64_t value = 0;
  // Digits past the limit are consumed but no longer added, so value stays within 21474836479 and
  // cannot overflow: "99999999999" stops at 9999999999 and is held at 2147483647.
  for (; *p >= '0' && *p <= '9'; p++)
    if (value <= INT32_MAX) value = value * 10 + (*p - '0');
  if (negative) value = -value;
  *out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : (int32_t)value;
  return true;
}

int32_t lsCopyCut(char* out, int32_t size, TextSpan text) {
  if (size <= 0) return 0;
  int32_t n = 0;
  // The length is tested before the byte is read, because nothing readable need follow a span.
  while (n < size - 1 && n < text.length && text.text[n]) {
    out[n] = text.text[n];
    n++;
  }
  out[n] = 0;
  return n;
}

int32_t lsSpanNumber(TextSpan field) {
  // lsScanInt needs a terminated text, so only the field's first 23 characters count.
  char digits[24];
  int32_t value = 0;
  lsCopyCut(digits, sizeof digits, field);
  lsScanInt(digits, &value);
  return value;
}

int32_t lsSplitCommas(TextSpan* out, int32_t count, TextSpan text) {
  int32_t found = 0, start = 0;
  while (found < count) {
    int32_t end = start;
    while (end < text.length && text.text[end] != ',') end++;
    // Empty fields count too: "7,,80" gives "7", "" and "80", and an empty text gives one empty
    // field. The fields point into the caller's text, which must outlive them.
    out[found++] = TextSpan{text.text + start, end - start};
    if (end >= text.length) break;
    start = end + 1;
  }
  return found;
}
