// The category logger: records of the form
//   "<ms>:Talvenor:<category>(<source file>,<line>)-<text>\n"
// written to the log file, or to the standard error stream while none is open.
// A record is written only while its category is enabled; while DEBUG is
// enabled every record also goes to the debugger output.
#pragma once
#include <cstdint>

enum LgCategory {
  LG_INFO = 0,
  LG_WARN,
  LG_ERROR,
  LG_DEBUG,
  LG_TRACE,
  LG_FIXED,
  LG_TALK,
  LG_GUN,
  LG_HACK,
  LG_MSG,
  LG_COM,
  LG_CATEGORIES
};

// Closes the current log file and creates the named one: 0, or -1 when it
// cannot be created (records then go to the standard error stream).
int lgOpen(const char* fileName);
// Writes the text as it stands (it is not a format).
void lgWrite(const char* text);
// Switches a category on (non-zero) or off. INFO, ERROR and FIXED start on.
void lgEnable(int category, int flag);

// Writes one record with the caller's printf-style text; the macros below
// supply the source file and line.
void lgPrintfAt(int category, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The same, with every character of the text that is not printable written as
// "<code>"; the text ends at its first line end and at 1,023 characters.
void lgPrintfEscapedAt(int category, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

#define lgPrintf(category, ...) lgPrintfAt((category), __FILE__, __LINE__, __VA_ARGS__)
#define lgPrintfEscaped(category, ...) lgPrintfEscapedAt((category), __FILE__, __LINE__, __VA_ARGS__)
