// Aircraft names and descriptions from the plane-text library.
#include "ui/plane_text.h"

#include <cstring>

// "one", CR LF, CR LF, "two&three" gives the lines "one" and "two" and returns 2: flush does
// nothing on an empty line, and the scan stops at the '&'.
int32_t feSplitDescription(const char* bytes, uint32_t size, FeTextLineSink sink, void* context) {
  if (!bytes) return 0;
  int32_t lines = 0;
  char line[FE_TEXT_LINE];
  uint32_t length = 0;
  auto flush = [&] {
    if (length == 0) return;
    line[length] = 0;
    if (sink) sink(context, line);
    lines++;
    length = 0;
  };
  for (uint32_t i = 0; i < size; i++) {
    const char c = bytes[i];
    if (c == '&' || c == 0) break;
    if (c == '\r' || c == '\n') {
      flush();
      continue;
    }
    // One byte stays free for the terminator flush writes. What does not fit is dropped up to the
    // next break, not carried into a new line.
    if (length < sizeof line - 1) line[length++] = c;
  }
  flush();
  return lines;
}

int fePlaneName(PfResLib library, int32_t plane, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  // The upper bound keeps plane + FE_PLANE_TEXT_BASE within 16 bits: 65435 is the last number
  // accepted, giving resource 65535.
  if (!library || plane < 1 || plane > 0xFFFF - FE_PLANE_TEXT_BASE) return 0;
  return pfLoadString(library, (uint16_t)plane, out, size) > 0;
}

int32_t fePlaneDescription(PfResLib library, int32_t plane, FeTextLineSink sink, void* context) {
  char name[FE_TEXT_LINE];
  if (!fePlaneName(library, plane, name, sizeof name)) return -1;
  if (sink) sink(context, name);
  const PfResource text =
      pfResFind(library, pfResNamed("PLANETEXT"), pfResNum((uint16_t)(plane + FE_PLANE_TEXT_BASE)));
  if (!text) return 1;
  return 1 + feSplitDescription((const char*)pfResLock(library, text), pfResSize(library, text), sink, context);
}
