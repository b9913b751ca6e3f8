// Files of the program's folder that the interface reads or writes for a
// server, and text files shown line by line in a list.
#pragma once
#include <cstdint>
#include <cstdio>

enum { AP_TEXT_LINE = 256 };
// Hands every line of the open file to addLine (end-of-line characters
// dropped, at most AP_TEXT_LINE - 1 characters a line, the rest of a longer
// line dropped) and closes it: the number of lines.
int32_t apReadTextLines(FILE* f, void (*addLine)(const char* line, void* context), void* context);

// 1 for a name of a file in the current folder itself: not empty, no "/" or
// "\\", not starting with "." (so neither "." nor ".." nor a hidden file).
int apIsPlainFileName(const char* name);
