// The "-F" launch form: an INI-like launch file with [server], [user] and
// [game] sections of key = value lines.
#include <cstdio>
#include <cstring>

#include "net/launch_internal.h"
#include "platform/os/pf_file.h"
#include "platform/os/pf_path.h"
#include "core/fileutil.h"

enum {
  LAUNCH_LINE_SIZE = 200,  // lines are read in pieces of at most 199 characters
  LAUNCH_NAME_SIZE = 512,  // the launch file's name
};

int lsLaunchFileLine(LaunchFileLookup* lookup, const char* line) {
  if (line[0] == '[') {
    int32_t n = lsLetterRun(line + 1);
    if (n > 0) {
      if (lookup->inSection) return 1;  // the wanted section has ended
      lookup->inSection = (size_t)n == strlen(lookup->section) && memcmp(line + 1, lookup->section, (size_t)n) == 0;
      return 0;
    }
  }
  int32_t n = lsLetterRun(line);
  if (n == 0 || (size_t)n != strlen(lookup->key) || memcmp(line, lookup->key, (size_t)n) != 0) return 0;
  const char* p = lsSkipSpace(line + n);
  if (*p != '=') return 0;
  p = lsSkipSpace(p + 1);
  if (!*p) return 0;  // no value: not a key line
  int32_t length = 0;
  if (*p == '"') {
    p++;  // a quoted value may hold blanks and runs to the closing quote
    while (p[length] && p[length] != '"') length++;
  } else {
    while (p[length] && !lsIsBlank(p[length]) && p[length] != '\v' && p[length] != '\f') length++;
  }
  lookup->found = 1;
  lookup->value = TextSpan{p, length};
  return 1;
}

// Only a regular file is read: a device or a pipe named as the launch file
// would never end.
static FILE* openLaunchFile(const char* file) {
  char path[1024];
  if (pfIsMemoryFile(file)) return pfOpenFile(file, "r");
  if (!file || pfResolvePath(file, path, sizeof path) != PF_PATH_FOUND) return nullptr;
  return pfOpenExact(path, "r");
}

// One lookup in an open file, from its start: 0 not found, 1 found with the
// value copied (cut) into value.
static int scanFor(FILE* f, const char* section, const char* key, char* value, int32_t size) {
  rewind(f);
  LaunchFileLookup lookup = {section, key, 0, 0, {nullptr, 0}};
  char line[LAUNCH_LINE_SIZE];
  while (utReadLine(line, sizeof line, f)) {
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] == '\r') line[n - 1] = 0;
    if (!lsLaunchFileLine(&lookup, line)) continue;
    if (lookup.found) lsCopyCut(value, size, lookup.value);
    break;
  }
  return lookup.found;
}

static int fileString(FILE* f, const char* section, const char* key, char* out, int size) {
  char value[LAUNCH_LINE_SIZE];
  if (!scanFor(f, section, key, value, sizeof value)) return 0;
  return lsCopyCut(out, size, TextSpan{value, (int32_t)strlen(value)});
}

static void fileInt(FILE* f, const char* section, const char* key, int32_t* out) {
  char value[LAUNCH_LINE_SIZE];
  if (scanFor(f, section, key, value, sizeof value)) lsScanInt(value, out);
}

int lsLaunchFileString(const char* section, const char* key, char* out, int size, const char* file) {
  FILE* f = openLaunchFile(file);
  if (!f) return -1;
  int result = fileString(f, section, key, out, size);
  fclose(f);
  return result;
}

int lsLaunchFileInt(const char* section, const char* key, int32_t* out, const char* file) {
  FILE* f = openLaunchFile(file);
  if (!f) return -1;
  fileInt(f, section, key, out);
  fclose(f);
  return 0;
}

// The file name of the "-F" word: the rest of the word, or the text of
// "-F[...]". False when it is missing, unterminated or too long.
static bool launchFileName(const char* text, char* name, int32_t size) {
  const char* p = text + 2;
  int32_t length = 0;
  if (*p == '[') {
    p++;
    while (p[length] && p[length] != ']') length++;
    if (!p[length]) return false;
  } else {
    while (p[length] && !lsIsBlank(p[length])) length++;
  }
  if (length == 0 || length >= size) return false;
  memcpy(name, p, (size_t)length);
  name[length] = 0;
  return true;
}

int lsReadLaunchFile(LaunchRecord* record, const char* text) {
  char name[LAUNCH_NAME_SIZE];
  if (!launchFileName(text, name, sizeof name)) return LAUNCH_FAILED;
  // The file is read once: every line is fed to each key's lookup that is
  // not over yet, as a lookup of its own from the file's start would see it.
  FILE* f = openLaunchFile(name);
  if (!f) return LAUNCH_FAILED;
  LaunchFileLookup lookups[LAUNCH_KEY_COUNT];
  bool over[LAUNCH_KEY_COUNT] = {};
  char values[LAUNCH_KEY_COUNT][LAUNCH_LINE_SIZE];
  for (int i = 0; i < LAUNCH_KEY_COUNT; i++) lookups[i] = {kLaunchKeys[i].section, kLaunchKeys[i].key, 0, 0, {nullptr, 0}};
  int32_t left = LAUNCH_KEY_COUNT;
  char line[LAUNCH_LINE_SIZE];
  while (left > 0 && utReadLine(line, sizeof line, f)) {
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] == '\r') line[n - 1] = 0;
    for (int i = 0; i < LAUNCH_KEY_COUNT; i++) {
      if (over[i] || !lsLaunchFileLine(&lookups[i], line)) continue;
      over[i] = true;
      left--;
      if (lookups[i].found) lsCopyCut(values[i], LAUNCH_LINE_SIZE, lookups[i].value);
    }
  }
  fclose(f);
  char* bytes = (char*)record;
  for (int i = 0; i < LAUNCH_KEY_COUNT; i++) {
    const LaunchKey& k = kLaunchKeys[i];
    bool found = lookups[i].found;
    if (k.size) {
      if (found) lsCopyCut(bytes + k.offset, k.size, TextSpan{values[i], (int32_t)strlen(values[i])});
    } else {
      int32_t value;
      memcpy(&value, bytes + k.offset, sizeof value);
      if (k.offset == offsetof(LaunchRecord, flags)) value = 0;
      if (found) lsScanInt(values[i], &value);
      memcpy(bytes + k.offset, &value, sizeof value);
    }
  }
  return lsModeOfFlags(record->flags);
}
