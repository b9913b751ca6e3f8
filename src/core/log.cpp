#include "core/log.h"

#include "platform/os/pf_file.h"
#include "platform/os/pf_process.h"
#include "platform/os/pf_time.h"
#include "core/alloc.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

static const char* const kCategoryNames[LG_CATEGORIES] = {
    "INFO", "WARN", "ERROR", "DEBUG", "TRACE", "FIXED", "TALK", "GUN", "HACK", "MSG", "COM"};
static int sEnabled[LG_CATEGORIES] = {1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};

static FILE* sLogFile;  // null while records go to the standard error stream

enum { kTextSize = 1024 };

static FILE* logStream() { return sLogFile ? sLogFile : stderr; }

static int isEnabled(int category) {
  return category >= 0 && category < LG_CATEGORIES && sEnabled[category];
}

int lgOpen(const char* fileName) {
  if (sLogFile) fclose(sLogFile);
  sLogFile = pfCreateFileNoFollow(fileName);
  return sLogFile ? 0 : -1;
}

void lgWrite(const char* text) { fputs(text, logStream()); }

void lgEnable(int category, int flag) {
  if (category >= 0 && category < LG_CATEGORIES) sEnabled[category] = flag;
}

static void emit(const char* piece) {
  lgWrite(piece);
  if (sEnabled[LG_DEBUG]) pfDebugOutput(piece);
}

// The caller's text is written as data after the head, never read as a format.
static void writeRecord(int category, const char* file, int line, const char* text) {
  char head[320];
  snprintf(head, sizeof head, "%d:%s:%s(%s,%d)-", (int)(int32_t)pfTimeMs(), "Talvenor",
           kCategoryNames[category], file, line);
  emit(head);
  emit(text);
  emit("\n");
  fflush(logStream());
}

void lgPrintfAt(int category, const char* file, int line, const char* format, ...) {
  if (!isEnabled(category)) return;
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  char text[kTextSize];
  int n = vsnprintf(text, sizeof text, format, args);
  char* block = n >= kTextSize ? (char*)utAlloc(n + 1) : nullptr;
  if (block) vsnprintf(block, (size_t)n + 1, format, again);
  if (n >= 0) writeRecord(category, file, line, block ? block : text);
  utFree(block);
  va_end(again);
  va_end(args);
}

// Copies the text up to its first line end, writing every character outside
// the printable ASCII range as "<code>", and stops before the piece that would
// not fit in size - 1 characters.
static void escapeText(char* out, size_t size, const char* text) {
  size_t n = 0;
  for (const char* p = text; *p && *p != '\n'; p++) {
    unsigned char c = (unsigned char)*p;
    char piece[8];
    size_t len = 1;
    piece[0] = (char)c;
    if (c < 0x20 || c > 0x7E) len = (size_t)snprintf(piece, sizeof piece, "<%d>", c);
    if (n + len >= size) break;
    memcpy(out + n, piece, len);
    n += len;
  }
  out[n] = 0;
}

void lgPrintfEscapedAt(int category, const char* file, int line, const char* format, ...) {
  if (!isEnabled(category)) return;
  // Every character of the text gives at least one of the rewrite, so the
  // first kTextSize - 1 are all the rewrite can use.
  char text[kTextSize];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return;
  char escaped[kTextSize];
  escapeText(escaped, sizeof escaped, text);
  writeRecord(category, file, line, escaped);
}
