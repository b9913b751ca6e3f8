#include "core/config_io.h"

#include <cstdlib>
#include <cstring>

int cfReadLine(FILE* file, char* out, int size) {
  int n = 0, c;
  bool any = false, ended = false;
  while ((c = getc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == 0) ended = true;  // the text ends at a null byte
    if (!ended && n < size - 1) out[n++] = (char)c;
  }
  if (!any) return 0;
  while (n > 0 && out[n - 1] == '\r') n--;
  if (size > 0) memset(out + n, 0, (size_t)(size - n));
  return 1;
}

// White space inside a line, as the C library's number and word scans skip it.
static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

static const char* skipBlanks(const char* p) {
  while (isBlank(*p)) p++;
  return p;
}

int cfParseInt(const char** text, int32_t* out) {
  const char* p = skipBlanks(*text);
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  if (*p < '0' || *p > '9') return 0;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    value = value * 10 + (*p - '0');
    if (value > (int64_t)INT32_MAX + 1) return 0;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return 0;
  *out = (int32_t)value;
  *text = p;
  return 1;
}

static int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int cfParseHex(const char** text, int32_t* out) {
  const char* p = skipBlanks(*text);
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hexDigit(p[2]) >= 0) p += 2;
  if (hexDigit(*p) < 0) return 0;
  uint64_t value = 0;
  for (; hexDigit(*p) >= 0; p++) {
    value = value * 16 + (uint64_t)hexDigit(*p);
    if (value > UINT32_MAX) return 0;
  }
  *out = (int32_t)(uint32_t)value;
  *text = p;
  return 1;
}

int cfParseDouble(const char** text, double* out) {
  const char* p = skipBlanks(*text);
  char* end = nullptr;
  double value = strtod(p, &end);
  if (end == p) return 0;
  *out = value;
  *text = end;
  return 1;
}

int cfParseInts(const char* text, int32_t* out, int count, char sep) {
  const char* p = text;
  for (int i = 0; i < count; i++) {
    if (i > 0 && sep != ' ') {
      p = skipBlanks(p);
      if (*p != sep) return i;
      p++;
    }
    if (!cfParseInt(&p, &out[i])) return i;
  }
  return count;
}

const char* cfSkipWord(const char* text) {
  const char* p = skipBlanks(text);
  while (*p && !isBlank(*p)) p++;
  return p;
}

int cfReadInt(FILE* file, int32_t* value) {
  char line[CF_LINE_SIZE];
  if (!cfReadLine(file, line, sizeof line)) return 0;
  const char* p = line;
  return cfParseInt(&p, value);
}

int cfReadWord(FILE* file, char* out, int size) {
  char line[CF_LINE_SIZE];
  if (!cfReadLine(file, line, sizeof line)) return 0;
  const char* start = skipBlanks(line);
  int n = (int)(cfSkipWord(start) - start);
  if (n == 0 || size <= 0) return 0;
  if (n > size - 1) n = size - 1;
  memcpy(out, start, (size_t)n);
  memset(out + n, 0, (size_t)(size - n));
  return 1;
}

void cfPutText(FILE* file, const char* text, int size) {
  size_t n = strnlen(text, size > 0 ? (size_t)size - 1 : 0);
  for (size_t i = 0; i < n; i++)
    if (text[i] == '\n') n = i;
  fwrite(text, 1, n, file);
  putc('\n', file);
}
