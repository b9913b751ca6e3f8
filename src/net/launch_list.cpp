// The "-p" launch form: key=value pairs separated by commas.
#include <cstddef>
#include <cstring>

#include "net/launch_internal.h"

enum { LAUNCH_LIST_SIZE = 500 };  // the list is at most 499 characters

// One pair at p: its key length, and its value (inside the quotes for a
// quoted value) with raw pointing at the value's first character. end is
// where the search for the next comma goes on: past a quoted value, so that
// the commas inside it never start a pair. False when p starts no pair.
struct ListPair {
  int32_t keyLength;
  const char* raw;
  TextSpan value;
  const char* end;
};

static bool readPair(const char* p, ListPair* pair) {
  pair->keyLength = lsLetterRun(p);
  if (pair->keyLength == 0) return false;
  const char* v = lsSkipSpace(p + pair->keyLength);
  if (*v != '=') return false;
  v = lsSkipSpace(v + 1);
  pair->raw = v;
  int32_t length = 0;
  if (*v == '"') {
    v++;
    while (v[length] && v[length] != '"') length++;
    pair->value = TextSpan{v, length};
    pair->end = v[length] ? v + length + 1 : v + length;
    return true;
  }
  while (v[length] && v[length] != ',') length++;
  pair->value = TextSpan{v, length};
  pair->end = v + length;
  return length > 0;  // an unquoted value has at least one character
}

// The first pair whose key is the wanted one.
static bool findPair(const char* key, const char* list, ListPair* pair) {
  size_t keyLength = strlen(key);
  for (const char* p = list;;) {
    bool isPair = readPair(p, pair);
    if (isPair && (size_t)pair->keyLength == keyLength && memcmp(p, key, keyLength) == 0) return true;
    const char* comma = strchr(isPair ? pair->end : p, ',');
    if (!comma) return false;
    p = comma + 1;
  }
}

int lsListString(const char* key, char* out, int size, const char* list) {
  ListPair pair;
  if (!findPair(key, list, &pair)) return 0;
  return lsCopyCut(out, size, pair.value);
}

int lsListInt(const char* key, int32_t* out, const char* list) {
  ListPair pair;
  if (!findPair(key, list, &pair)) return 0;
  return lsScanInt(pair.raw, out) ? 1 : 0;
}

int lsParseKeyValueList(LaunchRecord* record, const char* text) {
  char list[LAUNCH_LIST_SIZE];
  lsCopyCut(list, sizeof list, TextSpan{text + 2, (int32_t)strlen(text + 2)});
  char* bytes = (char*)record;
  for (const LaunchKey& k : kLaunchKeys) {
    if (k.size) {
      lsListString(k.key, bytes + k.offset, k.size, list);
      continue;
    }
    int32_t value;
    memcpy(&value, bytes + k.offset, sizeof value);
    if (k.offset == offsetof(LaunchRecord, flags)) value = 0;
    lsListInt(k.key, &value, list);
    memcpy(bytes + k.offset, &value, sizeof value);
  }
  return lsModeOfFlags(record->flags);
}
