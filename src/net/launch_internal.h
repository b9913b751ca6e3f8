// Shared pieces of the launch-parameter readers: the table of keys that the
// launch file and the key=value list fill, the launch-mode rule, and small
// scanners for their text.
#pragma once
#include <cstdint>

#include "net/launch.h"

// One key of the launch file and key list: its section in the launch file
// and where it goes in the LaunchRecord. size 0: a 32-bit number.
struct LaunchKey {
  const char* section;
  const char* key;
  uint16_t offset;
  uint16_t size;
};
enum { LAUNCH_KEY_COUNT = 15 };
extern const LaunchKey kLaunchKeys[LAUNCH_KEY_COUNT];  // in lookup order

// flags & 0xF0 when that is 16, 32 or 48, else 16.
int lsModeOfFlags(int32_t flags);

// A piece of a longer text (not zero-terminated).
struct TextSpan {
  const char* text;
  int32_t length;
};

// Space, tab, carriage return or line feed.
bool lsIsBlank(char c);
// How many lower-case letters a..z begin the text.
int32_t lsLetterRun(const char* text);
// Past any white space (as the standard scanners skip it).
const char* lsSkipSpace(const char* text);
// Reads a decimal number as "%d" does (white space, a sign, digits; stops at
// the first other character); false when there are no digits. Values beyond
// 32 bits are held at the nearest limit.
bool lsScanInt(const char* text, int32_t* out);
// Copies at most size - 1 bytes of the span (stopping at a zero byte) and a
// terminating zero: the count copied. Nothing when size <= 0.
int32_t lsCopyCut(char* out, int32_t size, TextSpan text);
// The number a field starts with, read as lsScanInt reads it; 0 without digits.
int32_t lsSpanNumber(TextSpan field);
// Splits the span at every comma into at most count fields (the last field
// ends at the next comma too): how many were found.
int32_t lsSplitCommas(TextSpan* out, int32_t count, TextSpan text);

// One lookup in a launch file, fed a line at a time (line end removed).
struct LaunchFileLookup {
  const char* section;
  const char* key;
  int32_t inSection;  // the wanted section's header has been read
  int32_t found;
  TextSpan value;  // when found: the value, inside the line just fed
};
// Feeds the next line: 1 when the lookup is over (found, or the line is the
// header that ends the wanted section), else 0.
int lsLaunchFileLine(LaunchFileLookup* lookup, const char* line);

// The service forms' common part: uuid and login "lg<uuid>", infoadd, infoport
// and persona, flags 48 and the source tag.
void lsFillServiceLaunch(LaunchRecord* record, int32_t uuid, TextSpan infoadd, int32_t infoport,
                         TextSpan persona, const char* srctag);

// The communications kernel's answer to a launch query as received: a length
// byte, then that many bytes of text "uuid,infoadd,infoport[,persona]" (bytes
// past them are ignored). Fills the record as the service forms do: true, or
// false when the answer is incomplete or has fewer than three fields.
bool lsReadKernelAnswer(LaunchRecord* record, const uint8_t* answer, int32_t count);
