/*
 * Feeds an open text file line by line to a callback through one fixed buffer, and checks names
 * for separators and a leading dot.
 */
#include "ui/text_lines.h"

#include <cstring>

int32_t apReadTextLines(FILE* f, void (*addLine)(const char* line, void* context), void* context) {
  char line[AP_TEXT_LINE];
  int32_t count = 0;
  while (fgets(line, sizeof line, f)) {
    size_t n = strlen(line);
    // Noted before the line end is stripped, since the skip loop below depends on it. A last line
    // without a newline just meets the end of the file there.
    int whole = n > 0 && line[n - 1] == '\n';
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
    addLine(line, context);
    count++;
    // The rest of an over-long line is dropped.
    for (int c = 0; !whole && (c = fgetc(f)) != EOF && c != '\n';) {
    }
  }
  fclose(f);
  return count;
}

int apIsPlainFileName(const char* name) {
  if (!name || !name[0] || name[0] == '.') return 0;
  return strpbrk(name, "/\\") == nullptr;
}
