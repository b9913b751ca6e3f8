// Line and token reading shared by miscgen's text readers, and the error
// count that decides whether miscgen writes its output.
#pragma once
#include <cstdio>

// Errors reported so far; miscgen refuses to write when it is not 0.
extern int gTextErrors;

// Prints "miscgen: " and the message on standard error and counts an error.
void txError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// An open text file read line by line, counting lines from 1.
struct TextFile {
  FILE* file;
  const char* path;
  int line;
};
// Opens a regular file for reading; false (with the error reported) when the
// file is missing, is no regular file or is too large.
bool txOpen(TextFile* t, const char* path);
void txClose(TextFile* t);
// The next line (without its end of line, "\r" included), or false at the
// end. With skipComments, empty lines and lines beginning with '#' are passed over.
bool txNextLine(TextFile* t, char* buffer, int size, bool skipComments);

// Splits the line in place at any of the delimiters (runs count as one) into
// at most max tokens; returns how many were found. A line with more than max
// tokens gives max + 1 (the rest is not split).
int txSplit(char* line, char** tokens, int max, const char* delimiters);
// Reads a whole token as a finite number; false (and an error naming the file
// and line) when it is not one (nan and inf included).
bool txNumber(TextFile* t, const char* token, double* out);
bool txInteger(TextFile* t, const char* token, long* out);
// Copies text into a field of size bytes, cut to size - 1 characters, leading
// and trailing blanks removed.
void txCopyName(char* field, int size, const char* text);
