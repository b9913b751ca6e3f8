/*
 * Implements a drawing back end that logs calls in fixed arrays instead of drawing. Logged calls
 * claim their entry through addEntry; uploads and draws then append texels or vertices to a shared
 * pool, and the entry keeps the index of its first item and the count. A call that does not fit is
 * left out whole while later, smaller ones may still be kept, so a record with the overflow flag
 * set can have gaps. Clearing resets only the counters, so entry pointers taken earlier then show
 * whatever is recorded next.
 */
#include "platform/win/pf_device_record.h"

#include "platform/win/pf_surface.h"

static PfRecordEntry gEntries[PF_RECORD_ENTRIES];
static PfTlVertex gVertices[PF_RECORD_VERTICES];
static uint16_t gTexels[PF_RECORD_TEXELS];
static int32_t gEntryCount, gVertexCount, gTexelCount;
static int gOverflow;
static uint32_t gCaps;

// The next entry, or null (and the overflow flag) when the record is full
// or its data of dataCount items does not fit beside the used ones.
static PfRecordEntry* addEntry(PfRecordKind kind, int32_t used, int32_t dataCount, int32_t limit) {
  // Callers pass a dataCount of -1 to force a refusal. Comparing with limit - used, not used +
  // dataCount, keeps a huge count from overflowing the sum.
  if (gEntryCount >= PF_RECORD_ENTRIES || dataCount < 0 || dataCount > limit - used) {
    gOverflow = 1;
    return nullptr;
  }
  PfRecordEntry* e = &gEntries[gEntryCount++];
  *e = PfRecordEntry{kind, {0, 0, 0, 0}, used, dataCount};
  return e;
}

static void addSimple(PfRecordKind kind, int32_t a0 = 0, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0) {
  PfRecordEntry* e = addEntry(kind, 0, 0, 0);
  if (e) {
    e->args[0] = a0, e->args[1] = a1, e->args[2] = a2, e->args[3] = a3;
    e->first = 0;
  }
}

static int recStart(PfDeviceKind kind, int32_t width, int32_t height) {
  int result = pfTakeDisplayFault(PF_FAULT_DEVICE) ? PF_DISPLAY_FAILED : PF_SURFACE_OK;
  // A refused start is logged too, with its result in the fourth argument.
  addSimple(PF_REC_START, kind, width, height, result);
  return result;
}

static void recStop() { addSimple(PF_REC_STOP); }
static uint32_t recCaps() { return gCaps; }
static void recViewport(int32_t x, int32_t y, int32_t w, int32_t h) { addSimple(PF_REC_VIEWPORT, x, y, w, h); }
static void recBeginScene() { addSimple(PF_REC_BEGIN_SCENE); }
static void recEndScene() { addSimple(PF_REC_END_SCENE); }
static void recSetState(uint32_t state, uint32_t value) { addSimple(PF_REC_STATE, (int32_t)state, (int32_t)value); }

static int recUpload(int32_t slot, int32_t width, int32_t height, PfTexelFormat format, const uint16_t* texels,
                     int32_t pitch) {
  if (width <= 0 || height <= 0 || !texels || pitch < width * 2) return -1;
  int64_t count = (int64_t)width * height;
  // The count is tested in 64 bits before it is narrowed: 65536 x 65536 would narrow to 0 and seem
  // to fit.
  PfRecordEntry* e = addEntry(PF_REC_UPLOAD, gTexelCount, count > PF_RECORD_TEXELS ? -1 : (int32_t)count,
                              PF_RECORD_TEXELS);
  if (!e) return 0;  // the device took it; only the record is short
  e->args[0] = slot, e->args[1] = width, e->args[2] = height, e->args[3] = format;
  const uint8_t* row = (const uint8_t*)texels;
  // The pitch is in bytes, so rows are stepped through a byte pointer; padding after width texels
  // is not stored.
  for (int32_t y = 0; y < height; y++, row += pitch) {
    const uint16_t* src = (const uint16_t*)row;
    for (int32_t x = 0; x < width; x++) gTexels[gTexelCount++] = src[x];
  }
  return 0;
}

static void recFreeTexture(int32_t slot) { addSimple(PF_REC_FREE_TEXTURE, slot); }

static void recDraw(PfPrimitive type, const PfTlVertex* vertices, int32_t count) {
  // Null vertices become a count of -1, which drops the draw and sets the overflow flag.
  PfRecordEntry* e = addEntry(PF_REC_DRAW, gVertexCount, vertices ? count : -1, PF_RECORD_VERTICES);
  if (!e) return;
  e->args[0] = type;
  for (int32_t i = 0; i < count; i++) gVertices[gVertexCount++] = vertices[i];
}

static const PfDeviceBackend kRecording = {
    "recording", recStart,    recStop,       recCaps,   recViewport, recBeginScene, recEndScene,
    recSetState, recUpload,   recFreeTexture, recDraw,       nullptr,
};

const PfDeviceBackend* pfRecordingDevice() { return &kRecording; }

int32_t pfRecordCount() { return gEntryCount; }

const PfRecordEntry* pfRecordEntry(int32_t index) {
  return index >= 0 && index < gEntryCount ? &gEntries[index] : nullptr;
}

const PfTlVertex* pfRecordVertices(const PfRecordEntry* entry) {
  return entry && entry->kind == PF_REC_DRAW ? &gVertices[entry->first] : nullptr;
}

const uint16_t* pfRecordTexels(const PfRecordEntry* entry) {
  return entry && entry->kind == PF_REC_UPLOAD ? &gTexels[entry->first] : nullptr;
}

int pfRecordOverflow() { return gOverflow; }

// The capabilities set with pfRecordSetCaps outlast a clear.
void pfRecordClear() { gEntryCount = gVertexCount = gTexelCount = gOverflow = 0; }

void pfRecordSetCaps(uint32_t caps) { gCaps = caps; }
