// Format strings: the slot count and wire size of a format, and the packing
// of host slots into payload bytes and back.
#include <cctype>
#include <cstring>

#include "net/message_layer.h"
#include "net/msg_format.h"
#include "core/byteorder.h"

namespace {

// Translates between 32-bit host slots and big-endian payload bytes, steered by a format string.
// nmNextField cuts the string into fields; slotCount and wireMax use it to measure a format,
// packFields and unpackFields to move the data, and all four call themselves for array elements.
// The exported functions at the end check for a null format and supply the end of the string.
// Nothing is kept between calls, and a malformed format gives -1.
int hexDigits(const char* p, const char* end, int digits) {
  int value = 0;
  for (int i = 0; i < digits; i++) {
    if (p + i >= end || !isxdigit((unsigned char)p[i])) return -1;
    char c = (char)tolower((unsigned char)p[i]);
    // For "1f" the value goes 1, then 1 x 16 + 15 = 31.
    value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return value;
}

}  // namespace

// Returns 1 with the field filled, 0 at the end, -1 when malformed; the cursor moves only on 1.
// Characters that are no kind letter are skipped between fields. For "a1f(bwww)" the size is 31
// and elem to elemEnd spans "bwww".
int nmNextField(const char** cursor, const char* end, NmField* field) {
  const char* p = *cursor;
  while (p < end && !strchr("bcuwlsam", *p)) p++;
  if (p >= end) return 0;
  field->kind = *p++;
  field->size = 0;
  if (field->kind == 's' || field->kind == 'a') {
    field->size = hexDigits(p, end, 2);
    p += 2;
  } else if (field->kind == 'm') {
    field->size = hexDigits(p, end, 3);
    p += 3;
  }
  if (field->size < 0) return -1;
  // Texts and blocks fill whole slots, and size / 4 would lose a remainder: s0a, 10 bytes, is
  // refused.
  if ((field->kind == 's' || field->kind == 'm') && field->size % 4 != 0) return -1;
  // A text needs room for its terminator; the packing code relies on size - 1 not being negative.
  if (field->kind == 's' && field->size == 0) return -1;
  if (field->kind == 'a') {
    if (p >= end || *p != '(') return -1;
    field->elem = ++p;
    while (p < end && *p != ')') p++;
    // The first closing bracket ends the array, so arrays cannot nest: in a02(a02(b)) the element
    // reads "a02(b", which fails as unclosed when it is measured.
    if (p >= end) return -1;
    field->elemEnd = p++;
  }
  *cursor = p;
  return 1;
}

const char* nmFormatEnd(const char* format) { return format + strlen(format); }

// Host slots of a field at full size, whatever it holds at the moment: s40 takes 16, m300 takes 1
// + 192, and a1f with 4-slot elements 1 + 31 x 4 = 125.
int nmFieldSlots(const NmField& field, int elementSlots) {
  switch (field.kind) {
    case 's': return field.size / 4;
    case 'm': return 1 + field.size / 4;
    case 'a': return 1 + field.size * elementSlots;
    default: return 1;
  }
}

namespace {

enum { FORMAT_LIMIT = 1 << 24 };  // far above any real format: guards the sums

int slotCount(const char* p, const char* end) {
  NmField f;
  int total = 0, r;
  while ((r = nmNextField(&p, end, &f)) > 0) {
    int elem = f.kind == 'a' ? slotCount(f.elem, f.elemEnd) : 0;
    if (elem < 0) return -1;
    total += nmFieldSlots(f, elem);
    if (total > FORMAT_LIMIT) return -1;
  }
  return r < 0 ? -1 : total;
}

// The longest payload a format can produce, with every array and text full: "la10(bbw)" gives 4 +
// 1 + 16 x 4 = 69.
int wireMax(const char* p, const char* end) {
  NmField f;
  int total = 0, r;
  while ((r = nmNextField(&p, end, &f)) > 0) {
    switch (f.kind) {
      case 'b': case 'c': total += 1; break;
      case 'u': case 'w': total += 2; break;
      case 'l': total += 4; break;
      case 's': total += f.size; break;  // length byte and at most NN-1 characters
      case 'm': total += 2 + f.size; break;
      case 'a': {
        int elem = wireMax(f.elem, f.elemEnd);
        if (elem < 0) return -1;
        total += 1 + f.size * elem;
        break;
      }
    }
    if (total > FORMAT_LIMIT) return -1;
  }
  return r < 0 ? -1 : total;
}

// Packs into at most room bytes: bytes written, or -1 when the format is
// malformed or the payload would not fit.
int packFields(uint8_t* out, int32_t room, const char* p, const char* end, const uint32_t* slots, int* used) {
  NmField f;
  int written = 0, slot = 0, r;
  while ((r = nmNextField(&p, end, &f)) > 0) {
    int32_t left = room - written;
    uint8_t* w = out + written;
    // Read before the kind is known; this stays inside the record because every field takes at
    // least one slot.
    uint32_t v = slots[slot];
    switch (f.kind) {
      case 'b': case 'c':
        if (left < 1) return -1;
        *w = (uint8_t)v;
        written += 1, slot += 1;
        break;
      case 'u': case 'w':
        if (left < 2) return -1;
        utPutBE16(w, (uint16_t)v);
        written += 2, slot += 1;
        break;
      case 'l':
        if (left < 4) return -1;
        utPutBE32(w, v);
        written += 4, slot += 1;
        break;
      case 's': {
        const uint8_t* text = (const uint8_t*)&slots[slot];
        // The search stops one byte short of the field, so a text without a terminator is cut to
        // size - 1 characters.
        const void* nul = memchr(text, 0, (size_t)f.size - 1);
        int n = nul ? (int)((const uint8_t*)nul - text) : f.size - 1;
        if (left < 1 + n) return -1;
        *w = (uint8_t)n;
        memcpy(w + 1, text, (size_t)n);
        written += 1 + n, slot += f.size / 4;
        break;
      }
      case 'a': {
        int elemSlots = slotCount(f.elem, f.elemEnd);
        if (elemSlots < 0 || left < 1) return -1;
        uint32_t k = v > (uint32_t)f.size ? 0 : v;  // a count above NN goes out as 0
        *w = (uint8_t)k;
        written += 1;
        for (uint32_t i = 0; i < k; i++) {
          // Elements lie at a fixed stride after the count slot, so the nested call need not
          // report the slots it used.
          int n = packFields(out + written, room - written, f.elem, f.elemEnd, slots + slot + 1 + i * elemSlots,
                             nullptr);
          if (n < 0) return -1;
          written += n;
        }
        // Skips the full room, not just the k elements sent: aFF(l) with a count of 2 writes 9
        // bytes but moves on 256 slots.
        slot += 1 + f.size * elemSlots;
        break;
      }
      case 'm': {
        uint32_t n = v > (uint32_t)f.size ? (uint32_t)f.size : v;  // never beyond the block area
        if (left < 2 + (int32_t)n) return -1;
        utPutBE16(w, (uint16_t)n);
        // Block bytes are copied as they lie, without byte swapping.
        memcpy(w + 2, &slots[slot + 1], n);
        written += 2 + (int)n, slot += 1 + f.size / 4;
        break;
      }
    }
  }
  if (r < 0) return -1;
  if (used) *used = slot;
  return written;
}

// Unpacks at most count bytes: bytes read, or -1 (malformed format, payload
// too short, block longer than its area).
int unpackFields(const uint8_t* in, int32_t count, const char* p, const char* end, uint32_t* slots, int* used) {
  // Slots beyond an array's count and bytes behind a text's terminator are left untouched, so the
  // caller clears the record first if old contents matter.
  NmField f;
  int read = 0, slot = 0, r;
  while ((r = nmNextField(&p, end, &f)) > 0) {
    int32_t left = count - read;
    const uint8_t* q = in + read;
    switch (f.kind) {
      case 'b':
        if (left < 1) return -1;
        slots[slot++] = *q, read += 1;
        break;
      case 'c':
        if (left < 1) return -1;
        // c extends the sign where b does not: byte 0xFF becomes -1 here and 255 there. w and u
        // differ in the same way.
        slots[slot++] = (uint32_t)(int32_t)(int8_t)*q, read += 1;
        break;
      case 'u':
        if (left < 2) return -1;
        slots[slot++] = utGetBE16(q), read += 2;
        break;
      case 'w':
        if (left < 2) return -1;
        slots[slot++] = (uint32_t)(int32_t)(int16_t)utGetBE16(q), read += 2;
        break;
      case 'l':
        if (left < 4) return -1;
        slots[slot++] = utGetBE32(q), read += 4;
        break;
      case 's': {
        if (left < 1) return -1;
        int n = q[0] > f.size - 1 ? f.size - 1 : q[0];  // only the capped count is consumed
        if (left < 1 + n) return -1;
        uint8_t* text = (uint8_t*)&slots[slot];
        memcpy(text, q + 1, (size_t)n);
        text[n] = 0;
        read += 1 + n, slot += f.size / 4;
        break;
      }
      case 'a': {
        int elemSlots = slotCount(f.elem, f.elemEnd);
        if (elemSlots < 0 || left < 1) return -1;
        uint32_t k = q[0] > f.size ? 0 : q[0];  // a count above NN arrives as 0, no element read
        slots[slot] = k;
        read += 1;
        for (uint32_t i = 0; i < k; i++) {
          int n = unpackFields(in + read, count - read, f.elem, f.elemEnd, slots + slot + 1 + i * elemSlots,
                               nullptr);
          if (n < 0) return -1;
          read += n;
        }
        slot += 1 + f.size * elemSlots;
        break;
      }
      case 'm': {
        if (left < 2) return -1;
        int n = utGetBE16(q);
        // Unlike packing, which shortens an oversized block, unpacking refuses the whole payload.
        if (n > f.size || left < 2 + n) return -1;
        slots[slot] = (uint32_t)n;
        memcpy(&slots[slot + 1], q + 2, (size_t)n);
        read += 2 + n, slot += 1 + f.size / 4;
        break;
      }
    }
  }
  if (r < 0) return -1;
  if (used) *used = slot;
  // May be less than count: bytes left after the last field are no error here.
  return read;
}

}  // namespace

int nmSlotCount(const char* format) { return format ? slotCount(format, nmFormatEnd(format)) : -1; }

int nmWireMax(const char* format) { return format ? wireMax(format, nmFormatEnd(format)) : -1; }

// Fails instead of writing past room, though out may already hold the earlier fields by then. The
// slotCount pointer may be null.
int nmPackBounded(uint8_t* out, int32_t room, const char* format, const uint32_t* slots, int* slotCount) {
  if (!format) return -1;
  return packFields(out, room, format, nmFormatEnd(format), slots, slotCount);
}

// Takes no room from the caller, so out must hold nmWireMax(format) bytes.
int nmPack(uint8_t* out, const char* format, const uint32_t* slots, int* slotCount) {
  int room = nmWireMax(format);
  return room < 0 ? -1 : nmPackBounded(out, room, format, slots, slotCount);
}

// slots must have room for nmSlotCount(format) entries, even when the payload is short.
int nmUnpack(const uint8_t* in, int32_t count, const char* format, uint32_t* slots, int* slotCount) {
  if (!format || count < 0) return -1;
  return unpackFields(in, count, format, nmFormatEnd(format), slots, slotCount);
}
