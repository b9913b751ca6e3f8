// The surface pool: creation, locks, loss and restore, palettes.
#include "platform/win/pf_surface_pool.h"

#include "platform/os/pf_mem.h"

#include <cstring>

static PfSurfaceRec gSurfaces[PF_MAX_SURFACES];
// Head of the free list, which runs through nextFree by slot number; -1 ends it.
static int32_t gFirstFree = -1;
static int gPoolReady;
static uint32_t gGeneration = 1;
static PfSurfaceRec* gRoles[3];  // the primary's front and back by role

// A handle is the slot number + 1 in its low 12 bits and a generation above,
// so a handle kept after its surface was freed names nothing.
enum { SLOT_BITS = 12 };
static_assert(PF_MAX_SURFACES < (1 << SLOT_BITS), "slot numbers fit their bits");

static void preparePool() {
  if (gPoolReady) return;
  // Filling from the last slot down leaves slot 0 at the head, so slots are first handed out in
  // ascending order.
  for (int32_t i = PF_MAX_SURFACES - 1; i >= 0; i--) {
    gSurfaces[i].nextFree = gFirstFree;
    gFirstFree = i;
  }
  gPoolReady = 1;
}

PfSurfaceRec* pfSurfaceRecord(PfSurface surface) {
  // The slot part is stored plus one, so a part of 0 wraps to a huge unsigned number here and
  // fails the range check below.
  uint32_t slot = (surface & ((1u << SLOT_BITS) - 1)) - 1;
  if (surface == 0 || slot >= PF_MAX_SURFACES) return nullptr;
  PfSurfaceRec* rec = &gSurfaces[slot];
  // A free slot holds handle 0 and a reused one holds a newer generation, so an old handle matches
  // neither.
  return rec->handle == surface ? rec : nullptr;
}

int32_t pfFormatBytes(PfPixelFormat format) {
  switch (format) {
    case PF_PIXELS_INDEX8: return 1;
    case PF_PIXELS_565:
    case PF_PIXELS_1555:
    case PF_PIXELS_4444: return 2;
  }
  return 0;
}

PfSurfaceRec* pfNewSurface(int32_t width, int32_t height, PfPixelFormat format, int role) {
  preparePool();
  int32_t bytes = pfFormatBytes(format);
  if (!pfDisplayOpen() || bytes == 0 || width <= 0 || height <= 0 || width > PF_MAX_SURFACE_SIDE ||
      height > PF_MAX_SURFACE_SIDE || gFirstFree < 0)
    return nullptr;
  // Lines are padded to 32 bytes, as display memory often is: callers must
  // step by the pitch, not by the width.
  int32_t pitch = (width * bytes + 31) & ~31;
  // Both buffers are obtained before a slot is taken, so running out of memory leaves the pool and
  // the free list as they were. A 5:6:5 line of 10 pixels needs 20 bytes and gets a pitch of 32.
  uint8_t* pixels = (uint8_t*)pfCommit((size_t)pitch * (size_t)height);
  uint32_t* palette = format == PF_PIXELS_INDEX8 ? (uint32_t*)pfCommit(256 * sizeof(uint32_t)) : nullptr;
  if (!pixels || (format == PF_PIXELS_INDEX8 && !palette)) {
    pfRelease(pixels);
    pfRelease(palette);
    return nullptr;
  }
  int32_t slot = gFirstFree;
  PfSurfaceRec* rec = &gSurfaces[slot];
  gFirstFree = rec->nextFree;
  // The generation has the 20 bits above the slot number and wraps from 0xFFFFF to 1. The first
  // surface of a run gets generation 2 in slot 0, so its handle is 0x2001.
  gGeneration = (gGeneration + 1) & ((1u << (32 - SLOT_BITS)) - 1);
  if (gGeneration == 0) gGeneration = 1;
  *rec = PfSurfaceRec{};
  rec->handle = gGeneration << SLOT_BITS | (uint32_t)(slot + 1);
  rec->width = width;
  rec->height = height;
  rec->pitch = pitch;
  rec->format = format;
  rec->pixels = pixels;
  rec->palette = palette;
  rec->role = (uint8_t)role;
  rec->nextFree = -1;
  // The record's address can be kept because records never move within the static array.
  if (role != PF_ROLE_PLAIN) gRoles[role] = rec;
  return rec;
}

// Takes a live record, whatever its lock count; pixel pointers handed out by earlier locks end
// here. The role entry must be cleared before the record is wiped, because the wipe also resets
// the role. The slot goes to the head of the list and is the next one reused.
void pfFreeSurface(PfSurfaceRec* rec) {
  pfRelease(rec->pixels);
  pfRelease(rec->palette);
  int32_t slot = (int32_t)(rec - gSurfaces);
  if (rec->role != PF_ROLE_PLAIN) gRoles[rec->role] = nullptr;
  *rec = PfSurfaceRec{};
  rec->nextFree = gFirstFree;
  gFirstFree = slot;
}

PfSurfaceRec* pfFindRole(int role) { return role == PF_ROLE_PLAIN ? nullptr : gRoles[role]; }

void pfReleaseAllSurfaces() {
  for (PfSurfaceRec& rec : gSurfaces)
    if (rec.handle) pfFreeSurface(&rec);
}

PfSurface pfCreateSurface(int32_t width, int32_t height, PfPixelFormat format) {
  PfSurfaceRec* rec = pfNewSurface(width, height, format, PF_ROLE_PLAIN);
  return rec ? rec->handle : 0;
}

int pfReleaseSurface(PfSurface surface) {
  PfSurfaceRec* rec = pfSurfaceRecord(surface);
  // The back buffer is refused because it goes together with the front, which frees it below.
  if (!rec || rec->role == PF_ROLE_BACK) return PF_SURFACE_INVALID;
  if (rec->role == PF_ROLE_FRONT) {
    PfSurfaceRec* back = pfFindRole(PF_ROLE_BACK);
    if (back) pfFreeSurface(back);
  }
  pfFreeSurface(rec);
  return PF_SURFACE_OK;
}

int pfSurfaceInfo(PfSurface surface, PfSurfaceInfo* out) {
  // Indexed by the PfPixelFormat value: row 0 belongs to no format, and row 1 is the 8-bit format,
  // whose pixels are palette indices and have no masks.
  static const struct {
    uint32_t red, green, blue, alpha;
  } kMasks[] = {{0, 0, 0, 0},
                {0, 0, 0, 0},
                {0xF800, 0x07E0, 0x001F, 0},
                {0x7C00, 0x03E0, 0x001F, 0x8000},
                {0x0F00, 0x00F0, 0x000F, 0xF000}};
  const PfSurfaceRec* rec = pfSurfaceRecord(surface);
  if (!rec) return PF_SURFACE_INVALID;
  const auto& m = kMasks[rec->format];
  *out = PfSurfaceInfo{rec->width, rec->height, rec->pitch, pfFormatBytes(rec->format), rec->format,
                       m.red, m.green, m.blue, m.alpha};
  return PF_SURFACE_OK;
}

// The lock count is tested first, so a locked surface does not use up one of the fault's counted
// strikes.
int pfSurfaceBusy(const PfSurfaceRec* rec) { return rec->lockCount > 0 || pfTakeDisplayFault(PF_FAULT_BUSY); }

// A surface that is already locked can be locked again; only the injected fault answers busy here.
// On failure *pitch is left unset, so callers must check the result before using it.
int pfLockSurface(PfSurface surface, uint8_t** pixels, int32_t* pitch) {
  *pixels = nullptr;
  PfSurfaceRec* rec = pfSurfaceRecord(surface);
  if (!rec) return PF_SURFACE_INVALID;
  if (rec->lost) return PF_SURFACE_LOST;
  if (pfTakeDisplayFault(PF_FAULT_BUSY)) return PF_SURFACE_BUSY;
  rec->lockCount++;
  *pixels = rec->pixels;
  *pitch = rec->pitch;
  return PF_SURFACE_OK;
}

int pfUnlockSurface(PfSurface surface) {
  PfSurfaceRec* rec = pfSurfaceRecord(surface);
  if (!rec) return PF_SURFACE_INVALID;
  if (rec->lockCount == 0) return PF_SURFACE_NOT_LOCKED;
  // The lost flag is not looked at, so a surface lost while locked can still be unlocked, which
  // pfRestoreSurface requires first.
  rec->lockCount--;
  return PF_SURFACE_OK;
}

int32_t pfSurfaceLockCount(PfSurface surface) {
  const PfSurfaceRec* rec = pfSurfaceRecord(surface);
  return rec ? rec->lockCount : 0;
}

int pfIsSurfaceLost(PfSurface surface) {
  const PfSurfaceRec* rec = pfSurfaceRecord(surface);
  if (!rec) return PF_SURFACE_INVALID;
  return rec->lost ? PF_SURFACE_LOST : PF_SURFACE_OK;
}

int pfRestoreSurface(PfSurface surface) {
  PfSurfaceRec* rec = pfSurfaceRecord(surface);
  if (!rec) return PF_SURFACE_INVALID;
  if (rec->lockCount > 0) return PF_SURFACE_BUSY;
  // Only a lost surface is cleared; restoring one that is not lost keeps its picture. The buffer
  // and the palette stay the same ones throughout.
  if (rec->lost) memset(rec->pixels, 0, (size_t)rec->pitch * (size_t)rec->height);
  rec->lost = 0;
  return PF_SURFACE_OK;
}

// Loss is only a flag: memory, lock counts and handles all stay.
void pfLoseSurfaces() {
  for (PfSurfaceRec& rec : gSurfaces)
    if (rec.handle) rec.lost = 1;
}

static int paletteRange(PfSurface surface, int first, int count, uint32_t** entries) {
  PfSurfaceRec* rec = pfSurfaceRecord(surface);
  // Comparing with 256 - count avoids the overflow that first + count could have. First 250 with
  // count 6 passes, with count 7 it fails; a count of 0 is allowed even at first 256.
  if (!rec || !rec->palette || first < 0 || count < 0 || first > 256 - count) return PF_SURFACE_INVALID;
  *entries = rec->palette + first;
  return PF_SURFACE_OK;
}

int pfSetSurfacePalette(PfSurface surface, int first, int count, const uint32_t* colors) {
  uint32_t* entries;
  int result = paletteRange(surface, first, count, &entries);
  // The top byte is dropped, so entries always read back as 0x00RRGGBB.
  if (result == PF_SURFACE_OK)
    for (int i = 0; i < count; i++) entries[i] = colors[i] & 0xFFFFFF;
  return result;
}

int pfGetSurfacePalette(PfSurface surface, int first, int count, uint32_t* colors) {
  uint32_t* entries;
  int result = paletteRange(surface, first, count, &entries);
  if (result == PF_SURFACE_OK) memcpy(colors, entries, (size_t)count * sizeof(uint32_t));
  return result;
}
