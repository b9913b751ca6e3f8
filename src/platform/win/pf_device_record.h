// The recording device: every call made to it is kept in memory in call
// order, with the vertices of each primitive and the texels of each upload,
// so that tests can compare what was asked to be drawn. Its buffers are
// fixed; a call that no longer fits is dropped and sets the overflow flag.
// A start fails while the display fault PF_FAULT_DEVICE strikes.
#pragma once
#include "platform/win/pf_device.h"

enum PfRecordKind {
  PF_REC_START,         // args: kind, width, height, result
  PF_REC_STOP,
  PF_REC_VIEWPORT,      // args: x, y, width, height
  PF_REC_BEGIN_SCENE,
  PF_REC_END_SCENE,
  PF_REC_STATE,         // args: state, value
  PF_REC_UPLOAD,        // args: slot, width, height, format; texels first, count
  PF_REC_FREE_TEXTURE,  // args: slot
  PF_REC_DRAW,          // args: primitive type; vertices first, count
};

enum {
  PF_RECORD_ENTRIES = 4096,
  PF_RECORD_VERTICES = 16384,
  PF_RECORD_TEXELS = 256 * 1024,
};

struct PfRecordEntry {
  PfRecordKind kind;
  int32_t args[4];
  int32_t first;  // index of the first vertex or texel
  int32_t count;  // vertices or texels (uploads keep width x height, rows packed)
};

const PfDeviceBackend* pfRecordingDevice();

int32_t pfRecordCount();
// The entry of that index, or null.
const PfRecordEntry* pfRecordEntry(int32_t index);
const PfTlVertex* pfRecordVertices(const PfRecordEntry* entry);
const uint16_t* pfRecordTexels(const PfRecordEntry* entry);
// 1 once a call was dropped because a buffer was full.
int pfRecordOverflow();
// Forgets every entry and the overflow flag.
void pfRecordClear();
// The capabilities the device reports (PF_DEVICE_CAPS_...; 0 at the start).
void pfRecordSetCaps(uint32_t caps);
