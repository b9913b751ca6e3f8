// The registry file: a text file, one entry a line, fields separated by tabs.
//
//   TVREG 1
//   key   <root> <name> <name> ...     (the key the following values belong to)
//   sz    <value name> <text>
//   dword <value name> <decimal number>
//
// In names and texts a backslash starts an escape: \\ \t \n \r or \xHH.
#include "platform/os/pf_process.h"
#include "platform/pf_text.h"
#include "platform/res/pf_regtree.h"

#include <cstring>

namespace {

const char kHeader[] = "TVREG 1";
enum { MAX_FIELDS = 40 };

// The place in the file for messages, and the number of lines dropped so far, which pfRegParse
// returns.
struct Reader {
  const char* file;
  int line;
  int dropped;
};

// Reports a bad line and counts it; parsing then goes on with the next one, so one bad entry does
// not lose the rest.
void drop(Reader* r, const char* why) {
  char text[640];
  snprintf(text, sizeof text, "registry: %s line %d: %s, line dropped\n", r->file, r->line, why);
  pfDebugOutput(text);
  r->dropped++;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes an escaped field into out (size bytes with the terminator); the
// decoded length, or -1 when the field is malformed, too long or holds a zero.
int unescape(const char* in, size_t len, char* out, size_t size) {
  // The field a\x09b is copied as the run "a", then the escape gives a tab, then the run "b"
  // follows: decoded length 3.
  size_t n = 0, i = 0;
  while (i < len) {
    // Plain characters up to the next escape are copied as one run.
    const char* esc = (const char*)memchr(in + i, '\\', len - i);
    size_t run = esc ? (size_t)(esc - (in + i)) : len - i;
    if (run) {
      // The >= keeps one byte of out free for the terminator written at the end.
      if (n + run >= size || memchr(in + i, 0, run)) return -1;
      memcpy(out + n, in + i, run);
      n += run;
      i += run;
    }
    if (!esc) break;
    if (++i >= len) return -1;
    char c;
    switch (in[i]) {
      case '\\': c = '\\'; break;
      case 't': c = '\t'; break;
      case 'n': c = '\n'; break;
      case 'r': c = '\r'; break;
      case 'x': {
        // Both hex digits must lie inside the field, because the bytes after it belong to the next
        // field or line.
        if (i + 2 >= len) return -1;
        int hi = hexDigit(in[i + 1]), lo = hexDigit(in[i + 2]);
        if (hi < 0 || lo < 0) return -1;
        c = (char)(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return -1;
    }
    i++;
    // The escape \x00 is refused like a raw zero byte, since a zero would cut the decoded string
    // short.
    if (c == 0 || n + 1 >= size) return -1;
    out[n++] = c;
  }
  out[n] = 0;
  return (int)n;
}

// Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum; 4294967296 also has ten
// and is caught by the range check.
int parseNumber(const char* in, size_t len, uint32_t* out) {
  if (len == 0 || len > 10) return -1;
  uint64_t v = 0;
  for (size_t i = 0; i < len; i++) {
    if (in[i] < '0' || in[i] > '9') return -1;
    v = v * 10 + (uint64_t)(in[i] - '0');
  }
  if (v > 0xFFFFFFFFu) return -1;
  *out = (uint32_t)v;
  return 0;
}

struct Field {
  const char* p;
  size_t len;
};

// Fields point into the line and are not terminated. Two tabs in a row, or one at the end, give an
// empty field, which is how a value with an empty name is stored. Returns -1 at the field after
// MAX_FIELDS.
int splitFields(const char* line, size_t len, Field* fields) {
  int count = 0;
  size_t start = 0;
  for (;;) {
    const char* tab = (const char*)memchr(line + start, '\t', len - start);
    size_t end = tab ? (size_t)(tab - line) : len;
    if (count == MAX_FIELDS) return -1;
    fields[count++] = Field{line + start, end - start};
    if (!tab) return count;
    start = end + 1;
  }
}

int fieldIs(const Field& f, const char* word) { return f.len == strlen(word) && memcmp(f.p, word, f.len) == 0; }

// Reads one entry line; the current key changes on key lines.
void readLine(Reader* r, const char* line, size_t len, int* key) {
  Field f[MAX_FIELDS];
  int count = splitFields(line, len, f);
  if (count < 0) return drop(r, "too many fields");
  char name[PF_REG_MAX_NAME];
  // The current key is forgotten before the new path is checked. If the key line is bad, the
  // values below it are dropped too, rather than landing in the key before it.
  if (fieldIs(f[0], "key")) {
    *key = -1;
    if (count < 2 || unescape(f[1].p, f[1].len, name, sizeof name) < 0) return drop(r, "bad root");
    int node = -1;
    for (int i = 0; i < PF_REG_ROOTS; i++)
      if (pfCaseCompare(name, gPfRegKeys[i].name) == 0) node = i;
    if (node < 0) return drop(r, "unknown root");
    for (int i = 2; i < count; i++) {
      // An empty name marks a free node in the tree, and a backslash separates the names of a path
      // in the registry calls, so neither may come from a decoded name.
      if (unescape(f[i].p, f[i].len, name, sizeof name) <= 0 || strchr(name, '\\'))
        return drop(r, "bad key name");
      // Reuses a key that is already there, blind to case, so a path may be repeated or share its
      // beginning with others. Keys made before a later name fails stay in the tree.
      int child = pfRegFindChild(node, name);
      if (child < 0) child = pfRegAddChild(node, name);
      if (child < 0) return drop(r, "too many keys");
      node = child;
    }
    *key = node;
    return;
  }
  int isText = fieldIs(f[0], "sz"), isNumber = fieldIs(f[0], "dword");
  if (!isText && !isNumber) return drop(r, "unknown entry");
  if (*key < 0) return drop(r, "value outside a key");
  if (count != 3) return drop(r, "wrong number of fields");
  if (unescape(f[1].p, f[1].len, name, sizeof name) < 0) return drop(r, "bad value name");
  if (isText) {
    // Static to keep the large buffer off the stack; pfRegPutValue copies the bytes out before the
    // next line reuses it.
    static char text[PF_REG_MAX_DATA];
    int n = unescape(f[2].p, f[2].len, text, sizeof text);
    if (n < 0) return drop(r, "bad text");
    // The stored size counts the terminator: "abc" is kept as 4 bytes, and writeKey takes the one
    // off again.
    if (pfRegPutValue(*key, name, REG_SZ, text, (uint32_t)n + 1) < 0) return drop(r, "too many values");
  } else {
    uint32_t v;
    if (parseNumber(f[2].p, f[2].len, &v) != 0) return drop(r, "bad number");
    if (pfRegPutValue(*key, name, REG_DWORD, &v, 4) < 0) return drop(r, "too many values");
  }
}

// Takes an unsigned char so that bytes from 0x80 up, such as those of UTF-8 text, count as plain
// and are written unchanged.
int plainChar(unsigned char c) { return c >= 0x20 && c != 0x7F && c != '\\'; }

// The reverse of unescape: tabs and newlines inside a name or text must not reach the file raw, or
// they would split the field or the line when read back.
int writeEscaped(FILE* f, const char* s, size_t len) {
  size_t i = 0;
  while (i < len) {
    // A run of characters that need no escape goes out in one write.
    size_t run = i;
    while (run < len && plainChar((unsigned char)s[run])) run++;
    if (run > i) {
      if (fwrite(s + i, 1, run - i, f) != run - i) return -1;
      i = run;
      if (i == len) break;
    }
    unsigned char c = (unsigned char)s[i++];
    int r;
    if (c == '\\') r = fputs("\\\\", f);
    else if (c == '\t') r = fputs("\\t", f);
    else if (c == '\n') r = fputs("\\n", f);
    else if (c == '\r') r = fputs("\\r", f);
    else r = fprintf(f, "\\x%02x", c);
    if (r < 0) return -1;
  }
  return 0;
}

// Recurses to the parent first, so the names come out from the root down, each with a tab before
// it.
int writePath(FILE* f, int key) {
  if (gPfRegKeys[key].parent >= 0 && writePath(f, gPfRegKeys[key].parent) != 0) return -1;
  if (fputc('\t', f) < 0) return -1;
  return writeEscaped(f, gPfRegKeys[key].name, strlen(gPfRegKeys[key].name));
}

// Writes a key, its values and then its subkeys. The values must come before the subkeys, because
// on reading they belong to the last key line.
int writeKey(FILE* f, int key) {
  const PfRegKeyNode& k = gPfRegKeys[key];
  int isRoot = key < PF_REG_ROOTS;
  // Clearing the tree makes the roots again, so a root without values needs no line. Other keys
  // get one even when empty, or they would be gone after the next load.
  if (!isRoot || k.firstValue >= 0) {
    if (fputs("key", f) < 0 || writePath(f, key) != 0 || fputc('\n', f) < 0) return -1;
  }
  for (int v = k.firstValue; v >= 0; v = gPfRegValues[v].next) {
    const PfRegValueNode& val = gPfRegValues[v];
    if (fputs(val.type == REG_SZ ? "sz\t" : "dword\t", f) < 0) return -1;
    if (writeEscaped(f, val.name, strlen(val.name)) != 0 || fputc('\t', f) < 0) return -1;
    if (val.type == REG_SZ) {
      if (writeEscaped(f, (const char*)val.data, val.size ? val.size - 1 : 0) != 0) return -1;
    } else {
      uint32_t n;
      // Copied out because data is a byte buffer, which need not be aligned for a 32-bit read.
      memcpy(&n, val.data, 4);
      if (fprintf(f, "%u", n) < 0) return -1;
    }
    if (fputc('\n', f) < 0) return -1;
  }
  for (int c = k.firstChild; c >= 0; c = gPfRegKeys[c].nextSibling)
    if (writeKey(f, c) != 0) return -1;
  return 0;
}

}  // namespace

// Replaces the whole tree with the text's entries. Returns the number of lines dropped, or -1 when
// the first line is not the header; the tree is then left empty. A text of length 0 has no first
// line to check and gives 0.
int pfRegParse(const char* text, size_t length, const char* fileName) {
  pfRegTreeClear();
  Reader r = {fileName, 0, 0};
  int key = -1;
  size_t pos = 0;
  while (pos < length) {
    const char* nl = (const char*)memchr(text + pos, '\n', length - pos);
    size_t len = nl ? (size_t)(nl - (text + pos)) : length - pos;
    const char* line = text + pos;
    pos += len + (nl ? 1 : 0);
    r.line++;
    // Accepts files whose lines end in CR LF; a carriage return that belongs to a text is stored
    // as an escape.
    if (len && line[len - 1] == '\r') len--;
    if (r.line == 1) {
      if (len != sizeof kHeader - 1 || memcmp(line, kHeader, len) != 0) return -1;
      continue;
    }
    if (len == 0) continue;
    if (memchr(line, 0, len)) {
      drop(&r, "zero byte");
      continue;
    }
    readLine(&r, line, len, &key);
  }
  return r.dropped;
}

// Stops with -1 at the first failed write, leaving the file incomplete; the caller decides whether
// to keep it.
int pfRegWrite(FILE* file) {
  if (fprintf(file, "%s\n", kHeader) < 0) return -1;
  for (int i = 0; i < PF_REG_ROOTS; i++)
    if (writeKey(file, i) != 0) return -1;
  return 0;
}
