// Reading a command line: the keyword, the words after it and the number
// after the first blank.
#pragma once
#include "ui/chat.h"

#include <cstdint>

enum { CM_MAX_WORDS = 16 };

struct CmLine {
  char text[CM_LINE_CHARS + 1];  // the whole line, cut
  char keyword[CM_LINE_CHARS + 1];  // upper case, without the dot
  // Words split at blanks only; word 0 holds the dot and keyword.
  char words[CM_MAX_WORDS][CM_LINE_CHARS + 1];
  int32_t wordCount;
  int32_t hasRest;  // something follows the first blank
  int32_t rest;     // that, read as a decimal number
};

// Splits a dot line.
void cmReadLine(const char* line, CmLine* out);
// Word i (1 the first after the keyword), or null.
const char* cmWord(const CmLine* line, int i);
// A decimal number: blanks skipped, an optional sign, digits up to the first
// other character, held within +-1,000,000,000; 0 when there are none.
int32_t cmNumber(const char* text);
// The words of text separated by blanks and commas into out (at most n, each
// cut to size - 1 characters): the count.
int cmSplit(const char* text, char (*out)[CM_LINE_CHARS + 1], int n);
