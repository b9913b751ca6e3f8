/*
 * Cuts the caller's own buffer by writing a zero over the delimiter after each token; nothing is
 * copied.
 */
#include "core/textutil.h"

#include <cstring>

int utSplit(char** out, char* text, int count, const char* delimiters) {
  char* p = text;
  for (int found = 0; found < count; found++) {
    p += strspn(p, delimiters);
    if (!*p) {
      out[found] = nullptr;
      return found;
    }
    out[found] = p;
    p += strcspn(p, delimiters);
    if (*p) *p++ = 0;
  }
  return 0;
}
