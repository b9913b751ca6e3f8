// Walking a format string field by field, for code that needs the shape of a
// message beyond packing it (the protocol tool, the unpacker itself).
#pragma once
#include <cstdint>

// One field of a format. For an array, elem..elemEnd is its element format.
struct NmField {
  char kind;     // b c u w l s a m
  int32_t size;  // NN of a text or array, NNN of a block, else 0
  const char* elem;
  const char* elemEnd;
};

// Reads the next field at *cursor, skipping other characters, and advances
// the cursor behind it: 1 a field, 0 the end, -1 a malformed field (a text
// or block size that is not a multiple of 4, a text of size 0, missing
// digits, an array without its parenthesised element format).
int nmNextField(const char** cursor, const char* end, NmField* field);

// The end of a format text (its terminating NUL).
const char* nmFormatEnd(const char* format);

// Slots of one field given the slots of its element format (arrays only).
int nmFieldSlots(const NmField& field, int elementSlots);
