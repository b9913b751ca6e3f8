// Printing frames: the cut of a byte stream into frames and their fields.
#include <cstdio>
#include <cstring>

#include "net/msg_format.h"
#include "net/msgdefs.h"
#include "wire_tool.h"

namespace {

// The value travels as a long long, so each format passed in needs exactly one ll conversion; 32
// bytes hold the longest of the results used here.
void appendf(std::string& out, const char* format, long long value) {
  char text[32];
  snprintf(text, sizeof text, format, value);
  out += text;
}

// Stops at the first NUL or after size bytes, so a text that fills its field without a terminator
// is not overrun.
void appendText(std::string& out, const uint8_t* text, int size) {
  out += '"';
  for (int i = 0; i < size && text[i]; i++) {
    uint8_t c = text[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c < 0x20 || c >= 0x7F) {
      // Always two digits, and parseText reads exactly two, so a following character such as "a"
      // is not drawn into the escape.
      appendf(out, "\\x%02llx", c);
    } else {
      out += (char)c;
    }
  }
  out += '"';
}

void appendHex(std::string& out, const uint8_t* bytes, int count) {
  for (int i = 0; i < count; i++) appendf(out, "%02llx", bytes[i]);
}

// The fields of format range p..end read from slots, each preceded by a blank.
void appendFields(std::string& out, const char* p, const char* end, const uint32_t* slots) {
  NmField f;
  int slot = 0;
  while (nmNextField(&p, end, &f) > 0) {
    out += ' ';
    // For a text this slot already holds characters, and v goes unused.
    uint32_t v = slots[slot];
    int elementSlots = 0;
    switch (f.kind) {
      case 'b': case 'u': appendf(out, "%lld", v); break;
      // The cast restores the sign: 0xFFFFFFFF prints as -1, also for an l field that was built
      // from 4294967295.
      case 'c': case 'w': case 'l': appendf(out, "%lld", (int32_t)v); break;
      case 's': appendText(out, (const uint8_t*)&slots[slot], f.size); break;
      case 'm':
        out += '<';
        // A stored length above the field's size is cut to that size, so the read stays inside the
        // block.
        appendHex(out, (const uint8_t*)&slots[slot + 1], v <= (uint32_t)f.size ? (int)v : f.size);
        out += '>';
        break;
      case 'a': {
        std::string elem(f.elem, f.elemEnd);
        elementSlots = nmSlotCount(elem.c_str());
        // Unlike a block's length, a count above the capacity is not cut but shown as an empty
        // array.
        uint32_t k = v <= (uint32_t)f.size ? v : 0;
        // With the blank that precedes each field, two one-field elements 1 and 2 come out as "[2:
        // 1 | 2]".
        appendf(out, "[%lld:", k);
        for (uint32_t i = 0; i < k; i++) {
          if (i) out += " |";
          appendFields(out, f.elem, f.elemEnd, slots + slot + 1 + i * elementSlots);
        }
        out += ']';
        break;
      }
    }
    slot += nmFieldSlots(f, elementSlots);
  }
}

void appendFrame(std::string& out, const uint8_t* frame, int32_t length, bool hex) {
  // Family and id are bytes 3 and 4 and the payload starts at byte 5; with one byte behind it, a
  // frame of 10 bytes carries 10 - 6 = 4 payload bytes.
  int family = frame[3], id = frame[4];
  const char* prefix = twFamilyPrefix(family);
  const MessageDef* row = nmFindMessage(family, id);
  out += std::string(prefix ? prefix : "?") + " " + std::to_string(family) + "/" + std::to_string(id) + " ";
  if (!row) {
    out += "unknown message, " + std::to_string(length - 6) + " payload bytes";
  } else {
    static MessageRecord record;
    // The static record is shared by all frames, so it is cleared to keep one frame's values from
    // showing up in the next.
    memset(&record, 0, sizeof record);
    out += row->name;
    out += ':';
    if (nmUnpack(frame + 5, length - 6, row->format, record.slot, nullptr) < 0)
      out += " payload does not match the format \"" + std::string(row->format) + "\"";
    else
      appendFields(out, row->format, nmFormatEnd(row->format), record.slot);
  }
  out += '\n';
  if (hex) {
    out += "  ";
    appendHex(out, frame, length);
    out += '\n';
  }
}

}  // namespace

const char* twFamilyPrefix(int family) {
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    if (info.family == family) return info.prefix;
  return nullptr;
}

// Compares whole names, case included, and writes family only when a row is found.
const MessageDef* twFindByName(const char* name, int* family) {
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    for (int i = 0; i < info.count; i++)
      if (strcmp(info.rows[i].name, name) == 0) {
        *family = info.family;
        return &info.rows[i];
      }
  return nullptr;
}

// The result starts with a blank unless the format has no fields.
std::string twFormatFields(const char* format, const uint32_t* slots) {
  std::string out;
  appendFields(out, format, nmFormatEnd(format), slots);
  return out;
}

std::string twPrintStream(const std::vector<uint8_t>& bytes, bool hex) {
  std::string out;
  int32_t at = 0, count = (int32_t)bytes.size(), skipped = 0;
  // Reports a run of skipped bytes as one line, however many cuts it took, and starts the next run
  // at 0.
  auto flushSkipped = [&]() {
    if (skipped) out += "-- " + std::to_string(skipped) + " bytes skipped\n";
    skipped = 0;
  };
  // Running sums, so that each false start byte costs the same few steps.
  std::vector<uint8_t> sums(bytes.size() + 1, 0);
  // sums[i] is the sum of the first i bytes modulo 256, so a range's sum is one subtraction: bytes
  // 200, 100 give 0, 200, 44, and 44 - 200 wraps to 100.
  for (size_t i = 0; i < bytes.size(); i++) sums[i + 1] = (uint8_t)(sums[i] + bytes[i]);
  while (at < count) {
    int32_t length = 0;
    // Both pointers move by at together; the sums have to stay aligned with the bytes they cover.
    int cut = nmCutFrameSummed(bytes.data() + at, sums.data() + at, count - at, NM_STREAM_CAPACITY, &length);
    // The rest might begin a frame but does not complete one, and no more input will come.
    if (cut == NM_CUT_WAIT) break;
    if (cut == NM_CUT_FRAME) {
      // The skipped bytes stood before this frame, so their line has to come first.
      flushSkipped();
      appendFrame(out, bytes.data() + at, length, hex);
    } else {
      skipped += length;
    }
    at += length;
  }
  flushSkipped();
  // Only an incomplete tail leaves at below count; those bytes are reported apart from the skipped
  // ones.
  if (at < count) out += "-- " + std::to_string(count - at) + " bytes at the end hold no complete frame\n";
  return out;
}
