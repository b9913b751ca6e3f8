// Brushes, pens and fonts: a fixed pool of objects with a free list, and the
// stock objects, which are never freed. Each object's handle carries its kind.
#include "platform/os/pf_font.h"
#include "platform/win/pf_gdi_pool.h"

namespace {

enum { STOCK_COUNT = DEFAULT_FONT + 1, DEFAULT_FONT_HEIGHT = 14 };

struct ObjectSlot {
  PfGdiObj handle;  // 0 while free
  PfGdiRec rec;
};

ObjectSlot gObjects[PF_MAX_GDI_OBJECTS];
int32_t gLinks[PF_MAX_GDI_OBJECTS];
PfHandlePool gPool = {gLinks, PF_MAX_GDI_OBJECTS, -1, 0, 0};

// Indexed by stock number and kept outside the pool. Numbers without an object stay PF_GDI_NONE,
// which both lookups refuse.
PfGdiRec gStock[STOCK_COUNT];
bool gStockReady;

void stockInit() {
  if (gStockReady) return;
  // The last field is -1 because pfGdiFontFace takes any value from 0 up as a face already open.
  for (PfGdiRec& r : gStock) r = PfGdiRec{PF_GDI_NONE, 0, 0, 0, 0, -1};
  gStock[WHITE_BRUSH] = PfGdiRec{PF_GDI_BRUSH, 0xFFFFFF, 0, 0, 0, -1};
  gStock[GRAY_BRUSH] = PfGdiRec{PF_GDI_BRUSH, 0x808080, 0, 0, 0, -1};
  gStock[BLACK_BRUSH] = PfGdiRec{PF_GDI_BRUSH, 0x000000, 0, 0, 0, -1};
  gStock[NULL_BRUSH] = PfGdiRec{PF_GDI_BRUSH, 0, 0, 1, 0, -1};
  gStock[WHITE_PEN] = PfGdiRec{PF_GDI_PEN, 0xFFFFFF, 1, 0, 0, -1};
  gStock[BLACK_PEN] = PfGdiRec{PF_GDI_PEN, 0x000000, 1, 0, 0, -1};
  gStock[NULL_PEN] = PfGdiRec{PF_GDI_PEN, 0, 1, 1, 0, -1};
  gStock[DEFAULT_FONT] = PfGdiRec{PF_GDI_FONT, 0, DEFAULT_FONT_HEIGHT, 0, 0, -1};
  gStockReady = true;
}

// Returns 0 when the pool is full. The record is copied into the slot together with its handle,
// which pfGdiRecord later compares.
PfGdiObj allocate(const PfGdiRec& rec) {
  PfHandleKind kind = rec.kind == PF_GDI_BRUSH ? PF_HANDLE_BRUSH
                      : rec.kind == PF_GDI_PEN ? PF_HANDLE_PEN
                                               : PF_HANDLE_FONT;
  uint32_t handle;
  int32_t slot = pfPoolTake(&gPool, kind, &handle);
  if (slot < 0) return 0;
  gObjects[slot] = ObjectSlot{handle, rec};
  return handle;
}

}  // namespace

PfGdiRec* pfGdiRecord(PfGdiObj object) {
  if (pfHandleKind(object) == PF_HANDLE_STOCK) {
    uint32_t which = object - pfStockHandle(0);
    stockInit();
    return which < STOCK_COUNT && gStock[which].kind != PF_GDI_NONE ? &gStock[which] : nullptr;
  }
  int32_t slot = pfPoolSlot(&gPool, object);
  // A freed slot holds handle 0, and an object of 0 gets slot -1, so neither finds a record.
  return slot >= 0 && gObjects[slot].handle == object ? &gObjects[slot].rec : nullptr;
}

PfGdiObj pfGetStockObject(int which) {
  stockInit();
  if (which < 0 || which >= STOCK_COUNT || gStock[which].kind == PF_GDI_NONE) return 0;
  return pfStockHandle((uint32_t)which);
}

PfGdiObj pfCreateSolidBrush(uint32_t rgb) { return allocate(PfGdiRec{PF_GDI_BRUSH, rgb & 0xFFFFFF, 0, 0, 0, -1}); }

PfGdiObj pfCreatePen(int32_t width, uint32_t rgb) {
  return allocate(PfGdiRec{PF_GDI_PEN, rgb & 0xFFFFFF, width > 1 ? width : 1, 0, 0, -1});
}

// The height goes into the record's width field. No face is opened yet, so a nonzero handle does
// not promise that pfGdiFontFace will succeed.
PfGdiObj pfCreateFont(int32_t pixelHeight, int32_t bold) {
  if (pixelHeight <= 0) return 0;
  return allocate(PfGdiRec{PF_GDI_FONT, 0, pixelHeight, 0, bold != 0, -1});
}

// Bitmaps go to their own delete function, and stock objects are refused. Contexts that have the
// object selected keep its old handle, which then finds no record: a deleted brush or pen draws
// nothing, and text falls back to the default font.
int pfDeleteObject(PfGdiObj object) {
  if (pfHandleKind(object) == PF_HANDLE_BITMAP) return pfDeleteBitmap(object);
  if (pfHandleKind(object) == PF_HANDLE_STOCK) return 0;
  PfGdiRec* r = pfGdiRecord(object);
  if (!r) return 0;
  // Must come before the slot is cleared, since the face number is kept only there. A font that
  // was never used has no face to close.
  if (r->kind == PF_GDI_FONT && r->font >= 0) pfFontClose(r->font);
  int32_t slot = pfPoolSlot(&gPool, object);
  gObjects[slot] = ObjectSlot{};
  pfPoolGive(&gPool, slot);
  return 1;
}

int pfGdiFontFace(PfGdiObj font) {
  PfGdiRec* r = pfGdiRecord(font);
  if (!r || r->kind != PF_GDI_FONT) return -1;
  // The face is kept in the record for later calls. A failed open leaves the field negative, so
  // the next call tries again.
  if (r->font < 0) r->font = pfFontOpen(r->width, r->bold);
  return r->font;
}
