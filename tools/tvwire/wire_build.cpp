// Building a record from command-line values, field by field of its format.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "net/msg_format.h"
#include "wire_tool.h"

namespace {

// The cursor over the command-line values, passed by reference through the nested parseFields
// calls so that array elements and the fields after them draw from one sequence.
struct Args {
  int count;
  char** values;
  // Index of the next unread value. Once a value is taken it equals that value's position counted
  // from 1, which is the number fail prints.
  int next;
  std::string error;
  const char* name;
};

// Returns null when the values run out, with the error already set, so callers only need to stop.
const char* take(Args& a, const char* what) {
  if (a.next >= a.count) {
    if (a.error.empty()) a.error = std::string(a.name) + ": too few fields, " + what + " is missing";
    return nullptr;
  }
  return a.values[a.next++];
}

// Keeps the first error and always returns false, so that a caller can return it directly. The
// field number counts values as typed, array counts included.
bool fail(Args& a, const std::string& text) {
  if (a.error.empty()) a.error = std::string(a.name) + ": field " + std::to_string(a.next) + ": " + text;
  return false;
}

// Both bounds are inclusive, and value is written only on success.
bool parseNumber(Args& a, const char* text, long long low, long long high, long long* value) {
  // strtoll sets errno on overflow but never clears it, so an older error would otherwise refuse a
  // good number.
  errno = 0;
  char* end = nullptr;
  // Base 0 takes 0x1F as 31, and a leading 0 as octal: 010 is 8.
  long long v = strtoll(text, &end, 0);
  // The test of *text catches an empty argument, where end also points at the terminator and
  // nothing else would look wrong.
  if (!*text || *end || errno) return fail(a, "\"" + std::string(text) + "\" is not a number");
  if (v < low || v > high)
    return fail(a, std::string(text) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
  *value = v;
  return true;
}

// Gives -1 for anything but a hex digit, the terminating NUL included; parseText relies on that to
// stop looking ahead at the end of a string.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = (char)tolower((unsigned char)c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A text with the escapes the printer writes: \\ \" \xNN.
bool parseText(Args& a, const char* text, int size, uint8_t* out) {
  int n = 0;
  for (const char* p = text; *p; p++) {
    int c = (uint8_t)*p;
    // A backslash that starts none of the known escapes is kept as an ordinary character.
    if (c == '\\' && (p[1] == '\\' || p[1] == '"')) {
      c = (uint8_t)*++p;
    } else if (c == '\\' && p[1] == 'x' && hexValue(p[2]) >= 0 && hexValue(p[3]) >= 0) {
      c = hexValue(p[2]) * 16 + hexValue(p[3]);
      p += 3;
    }
    // Only \x00 can get here, and the field would end at it when read back.
    if (c == 0) return fail(a, "a text cannot hold a NUL");
    // One byte is kept for the terminator: a field of size 4 takes 3 characters.
    if (n >= size - 1) return fail(a, "the text is longer than " + std::to_string(size - 1) + " characters");
    out[n++] = (uint8_t)c;
  }
  memset(out + n, 0, (size_t)(size - n));
  return true;
}

// Hex digits, optionally in <...>: the byte count, or -1.
int parseBlock(Args& a, const char* text, int size, uint8_t* out) {
  std::string digits(text);
  // Accepts the printed form as it stands; "<>" becomes an empty block of 0 bytes.
  if (digits.size() >= 2 && digits.front() == '<' && digits.back() == '>') digits = digits.substr(1, digits.size() - 2);
  if (digits.size() % 2) return fail(a, "a block needs an even count of hex digits"), -1;
  int n = (int)digits.size() / 2;
  if (n > size) return fail(a, "the block is longer than " + std::to_string(size) + " bytes"), -1;
  for (int i = 0; i < n; i++) {
    int hi = hexValue(digits[2 * i]), lo = hexValue(digits[2 * i + 1]);
    if (hi < 0 || lo < 0) return fail(a, "\"" + std::string(text) + "\" is not hex"), -1;
    out[i] = (uint8_t)(hi * 16 + lo);
  }
  return n;
}

// Walks the format and the slots in step and calls itself for each array element with the
// element's part of the format. Slots may be partly filled when it returns false.
bool parseFields(Args& a, const char* p, const char* end, uint32_t* slots) {
  NmField f;
  int slot = 0, r;
  while ((r = nmNextField(&p, end, &f)) > 0) {
    const char* text = take(a, f.kind == 'a' ? "an array count" : "a value");
    if (!text) return false;
    long long v = 0;
    int elementSlots = 0;
    switch (f.kind) {
      case 'b': if (!parseNumber(a, text, 0, 255, &v)) return false; break;
      case 'c': if (!parseNumber(a, text, -128, 127, &v)) return false; break;
      case 'u': if (!parseNumber(a, text, 0, 65535, &v)) return false; break;
      case 'w': if (!parseNumber(a, text, -32768, 32767, &v)) return false; break;
      // Spans the signed and the unsigned 32-bit range: -1 and 4294967295 are both accepted and
      // store the same bits.
      case 'l': if (!parseNumber(a, text, -2147483648LL, 4294967295LL, &v)) return false; break;
      case 's':
        if (!parseText(a, text, f.size, (uint8_t*)&slots[slot])) return false;
        break;
      case 'm':
        // A block keeps its byte count in its first slot and its bytes from the next one on.
        v = parseBlock(a, text, f.size, (uint8_t*)&slots[slot + 1]);
        if (v < 0) return false;
        break;
      case 'a': {
        std::string elem(f.elem, f.elemEnd);
        elementSlots = nmSlotCount(elem.c_str());
        // The count is checked against the array's capacity before any element is stored, which
        // keeps the writes below inside the field.
        if (!parseNumber(a, text, 0, f.size, &v)) return false;
        for (long long i = 0; i < v; i++)
          if (!parseFields(a, f.elem, f.elemEnd, slots + slot + 1 + i * elementSlots)) return false;
        break;
      }
    }
    // A text has no count slot; storing v here would overwrite its first four characters with
    // zeros.
    if (f.kind != 's') slots[slot] = (uint32_t)v;
    // The step depends on the format, not on the count given, so a short array or block leaves the
    // fields behind it at their usual slots.
    slot += nmFieldSlots(f, elementSlots);
  }
  return r == 0 || fail(a, "the format is malformed");
}

}  // namespace

std::string twParseFields(const char* format, const char* name, int argc, char** argv, uint32_t* slots) {
  Args a{argc, argv, 0, "", name};
  if (!parseFields(a, format, nmFormatEnd(format), slots)) return a.error;
  // Values left after the last field are refused rather than ignored, as they usually mean a wrong
  // array count or message.
  if (a.next < a.count)
    return std::string(name) + ": too many fields, \"" + argv[a.next] + "\" is left over (format \"" + format + "\")";
  return "";
}
