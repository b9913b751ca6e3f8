/*
 * Turns a typed line into the pieces the command handlers read. cmReadLine copies the line, cut to
 * CM_LINE_CHARS, then takes from the copy a capitalised keyword, words split at blanks, and the
 * number after the first blank. cmWord hands out those words by index; they live inside the CmLine
 * and last only as long as it does.
 */
#include "ui/dotcmd_words.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int32_t kNumberLimit = 1000000000;

int isSeparator(char c, int commas) { return c == ' ' || (commas && c == ','); }

int splitAt(const char* text, char (*out)[CM_LINE_CHARS + 1], int n, int commas) {
  int count = 0;
  const char* p = text;
  while (*p && count < n) {
    while (*p && isSeparator(*p, commas)) p++;
    if (!*p) break;
    int length = 0;
    while (p[length] && !isSeparator(p[length], commas)) length++;
    int kept = length < CM_LINE_CHARS ? length : CM_LINE_CHARS;
    memcpy(out[count], p, (size_t)kept);
    out[count][kept] = 0;
    count++;
    p += length;
  }
  return count;
}

}  // namespace

int32_t cmNumber(const char* text) {
  const char* p = text;
  while (*p == ' ') p++;
  int negative = 0;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    value = value * 10 + (*p - '0');
    // Clamping at every digit keeps long input from overflowing, and the result fits 32 bits with
    // either sign.
    if (value > kNumberLimit) value = kNumberLimit;
  }
  return (int32_t)(negative ? -value : value);
}

int cmSplit(const char* text, char (*out)[CM_LINE_CHARS + 1], int n) { return splitAt(text, out, n, 1); }

void cmReadLine(const char* line, CmLine* out) {
  *out = CmLine{};
  size_t length = strnlen(line, CM_LINE_CHARS);
  memcpy(out->text, line, length);
  out->text[length] = 0;
  // The keyword: the first word after the dot, at blanks and commas.
  char first[1][CM_LINE_CHARS + 1];
  if (splitAt(out->text[0] == '.' ? out->text + 1 : out->text, first, 1, 1) == 1) {
    for (int i = 0; first[0][i]; i++) out->keyword[i] = (char)toupper((unsigned char)first[0][i]);
  }
  out->wordCount = splitAt(out->text, out->words, CM_MAX_WORDS, 0);
  const char* blank = strchr(out->text, ' ');
  if (blank) {
    const char* p = blank;
    while (*p == ' ') p++;
    // Only says that something follows: ".salvo x" sets hasRest with rest 0.
    out->hasRest = *p != 0;
    out->rest = cmNumber(blank + 1);
  }
}

const char* cmWord(const CmLine* line, int i) { return i >= 1 && i < line->wordCount ? line->words[i] : nullptr; }
