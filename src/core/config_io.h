// Helpers shared by the settings readers and writers: whole-line reading,
// number parsing and the writer that replaces a file only once the new text
// is completely on the disk.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/os/pf_file.h"

enum { CF_PATH_SIZE = 300, CF_LINE_SIZE = 256 };

// "settings/<name>" into out, creating the folder "settings" when missing;
// 0, or -1 when the path does not fit.
int cfSettingsPath(char* out, int size, const char* name);

// Reads one whole line: its first size - 1 characters are kept and the rest
// of the line is skipped (so is everything from a null byte on); the line
// end and any "\r" before it are dropped; the rest of out is cleared.
// 1 when a line was read, 0 at the end of the file.
int cfReadLine(FILE* file, char* out, int size);

// Each reads one value at *text after leading blanks and moves *text past it;
// 1 when a value was read, 0 (out and *text unchanged) otherwise.
int cfParseInt(const char** text, int32_t* out);       // decimal, 32-bit range
int cfParseHex(const char** text, int32_t* out);       // "0x" optional, 32 bits
int cfParseDouble(const char** text, double* out);     // may be inf or nan
// Reads up to count integers separated by blanks and, when sep is not ' ', by
// one sep character each; stores them in order and returns how many were read.
int cfParseInts(const char* text, int32_t* out, int count, char sep);
// The text after the first word of a line (a keyword).
const char* cfSkipWord(const char* text);

// Reads a line and its first integer into *value; 1, or 0 (value unchanged)
// when the line is missing or holds no number.
int cfReadInt(FILE* file, int32_t* value);
// Reads a line and its first word, cut to size - 1 characters (the rest of
// out is cleared); 1, or 0 (out unchanged) when the line is missing or blank.
int cfReadWord(FILE* file, char* out, int size);

// Writes a text field as one line: at most size - 1 characters, up to the
// field's end or its first line feed.
void cfPutText(FILE* file, const char* text, int size);

// A file being written: the text goes to a temporary file of its own beside
// it, which replaces the file at cfEndWrite only when all of it reached the
// disk (pfBeginReplace: links are never written through, and temporaries
// left by a killed save are removed by the next one).
struct CfWriter {
  FILE* file;
  PfReplace replace;
};
// 0, or -1 when the temporary file cannot be created.
int cfBeginWrite(CfWriter* writer, const char* path);
// The same for "settings/<name>".
int cfBeginSettingsWrite(CfWriter* writer, const char* name);
// 0 when the file was replaced; -1 when anything failed: the temporary file is
// removed and the old file stays.
int cfEndWrite(CfWriter* writer);
// Gives up: removes the temporary file, the old file stays.
void cfAbortWrite(CfWriter* writer);
