/*
 * Turns a text file into lines, tokens and checked numbers. A caller opens a TextFile, loops on
 * txNextLine, splits each line, converts the tokens and closes the file. Failures go through
 * txError, which prints them and raises gTextErrors; nothing here lowers that count, so it covers
 * the sources read so far.
 */
#include "text_input.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/os/pf_file.h"
#include "core/fileutil.h"
#include "core/textutil.h"

int gTextErrors;

// An aircraft source or table is a short text.
static const long long kMaxSourceBytes = 16 << 20;

void txError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  fputs("miscgen: ", stderr);
  vfprintf(stderr, format, args);
  fputc('\n', stderr);
  va_end(args);
  gTextErrors++;
}

bool txOpen(TextFile* t, const char* path) {
  t->path = path;
  t->line = 0;
  int result = pfOpenInputFile(path, kMaxSourceBytes, &t->file);
  if (result == PF_INPUT_MISSING) txError("%s file not found", path);
  else if (result != PF_INPUT_OK) txError("cannot read %s: %s", path, pfInputResultText(result));
  return result == PF_INPUT_OK;
}

void txClose(TextFile* t) {
  if (t->file) fclose(t->file);
  t->file = nullptr;
}

bool txNextLine(TextFile* t, char* buffer, int size, bool skipComments) {
  while (utReadLine(buffer, size, t->file)) {
    t->line++;
    size_t n = strlen(buffer);
    if (n > 0 && buffer[n - 1] == '\r') buffer[--n] = 0;
    // A full buffer, 255 characters for a size of 256, counts as a cut line. The rest is dropped
    // so that it is not taken for a line of its own, and the cut text still goes to the caller.
    if (n + 1 == (size_t)size) {
      txError("%s line %d is longer than %d characters", t->path, t->line, size - 2);
      int c;
      while ((c = fgetc(t->file)) != EOF && c != '\n') {
      }
    }
    if (skipComments && (buffer[0] == '#' || strspn(buffer, " \t") == n)) continue;
    return true;
  }
  return false;
}

int txSplit(char* line, char** tokens, int max, const char* delimiters) {
  char* all[64];
  int want = max + 1 < 64 ? max + 1 : 64;
  int found = utSplit(all, line, want, delimiters);
  // A 0 from utSplit can mean no token or too many; a first token tells them apart. With max 5,
  // seven tokens give 6, though only five are stored.
  if (found == 0) found = all[0] ? want : 0;
  for (int i = 0; i < found && i < max; i++) tokens[i] = all[i];
  return found;
}

bool txNumber(TextFile* t, const char* token, double* out) {
  char* end;
  errno = 0;
  *out = strtod(token, &end);
  while (*end == ' ' || *end == '\t') end++;
  if (end == token || *end || errno == ERANGE || !std::isfinite(*out)) {
    txError("%s line %d: \"%s\" is not a number", t->path, t->line, token);
    return false;
  }
  return true;
}

bool txInteger(TextFile* t, const char* token, long* out) {
  char* end;
  errno = 0;
  *out = strtol(token, &end, 10);
  while (*end == ' ' || *end == '\t') end++;
  // The limits let callers cast to int32_t without loss where long has 64 bits. On failure *out
  // has already been overwritten.
  if (end == token || *end || errno == ERANGE || *out < -2147483647L || *out > 2147483647L) {
    txError("%s line %d: \"%s\" is not a whole number", t->path, t->line, token);
    return false;
  }
  return true;
}

void txCopyName(char* field, int size, const char* text) {
  while (*text == ' ' || *text == '\t') text++;
  size_t n = strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) n--;
  if (n > (size_t)size - 1) n = size - 1;
  memcpy(field, text, n);
  field[n] = 0;
}
