// Names compared as the window system, the registry and resource libraries
// compare them: blind to the case of ASCII letters, whatever the locale.
#pragma once

inline int pfCaseCompare(const char* a, const char* b) {
  for (;; a++, b++) {
    unsigned char x = (unsigned char)*a, y = (unsigned char)*b;
    if (x >= 'A' && x <= 'Z') x = (unsigned char)(x + 32);
    if (y >= 'A' && y <= 'Z') y = (unsigned char)(y + 32);
    if (x != y || x == 0) return x - y;
  }
}

// 1 when text starts with prefix, compared in the same way.
inline int pfCasePrefix(const char* text, const char* prefix) {
  for (;; text++, prefix++) {
    unsigned char x = (unsigned char)*text, y = (unsigned char)*prefix;
    if (y == 0) return 1;
    if (x >= 'A' && x <= 'Z') x = (unsigned char)(x + 32);
    if (y >= 'A' && y <= 'Z') y = (unsigned char)(y + 32);
    if (x != y) return 0;
  }
}
