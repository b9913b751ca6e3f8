// Text helpers.
#pragma once

// Splits the text in place at any of the delimiter characters (a run of them
// counts as one, leading ones are skipped) into at most count tokens, storing
// a pointer to each in out. Returns 0 when all count tokens were found, and
// also 0 when none was; otherwise the number found, with out[found] = null.
int utSplit(char** out, char* text, int count, const char* delimiters);
