// Colour fills and copies between surfaces.
#include "platform/win/pf_surface_pool.h"

#include <cstring>

// Cuts r to 0..width x 0..height; false when nothing is left.
static bool clipRect(PfRect* r, int32_t width, int32_t height) {
  if (r->left < 0) r->left = 0;
  if (r->top < 0) r->top = 0;
  if (r->right > width) r->right = width;
  if (r->bottom > height) r->bottom = height;
  return r->left < r->right && r->top < r->bottom;
}

// The state every drawing operation needs of a surface.
static int usable(const PfSurfaceRec* rec) {
  if (!rec) return PF_SURFACE_INVALID;
  if (rec->lost) return PF_SURFACE_LOST;
  if (pfSurfaceBusy(rec)) return PF_SURFACE_BUSY;
  return PF_SURFACE_OK;
}

int pfFillSurface(PfSurface surface, const PfRect* rect, uint32_t pixel) {
  PfSurfaceRec* rec = pfSurfaceRecord(surface);
  int state = usable(rec);
  if (state != PF_SURFACE_OK) return state;
  PfRect r = rect ? *rect : PfRect{0, 0, rec->width, rec->height};
  if (!clipRect(&r, rec->width, rec->height)) return PF_SURFACE_OK;
  int32_t bytes = pfFormatBytes(rec->format);
  for (int32_t y = r.top; y < r.bottom; y++) {
    uint8_t* line = rec->pixels + (size_t)y * (size_t)rec->pitch + (size_t)r.left * (size_t)bytes;
    if (bytes == 1) {
      memset(line, (int)(pixel & 0xFF), (size_t)(r.right - r.left));
    } else {
      uint16_t value = (uint16_t)pixel;
      for (int32_t x = 0; x < r.right - r.left; x++) memcpy(line + 2 * x, &value, 2);
    }
  }
  return PF_SURFACE_OK;
}

int pfBlitSurface(PfSurface dest, int32_t x, int32_t y, PfSurface source, const PfRect* sourceRect) {
  PfSurfaceRec* d = pfSurfaceRecord(dest);
  PfSurfaceRec* s = pfSurfaceRecord(source);
  int state = usable(d);
  if (state == PF_SURFACE_OK && s != d) state = usable(s);
  if (state != PF_SURFACE_OK) return state;
  if (d->format != s->format) return PF_SURFACE_INVALID;
  PfRect r = sourceRect ? *sourceRect : PfRect{0, 0, s->width, s->height};
  // Clip against the source, then against the destination at x, y.
  int32_t dx = x - r.left, dy = y - r.top;
  if (!clipRect(&r, s->width, s->height)) return PF_SURFACE_OK;
  PfRect target = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  if (!clipRect(&target, d->width, d->height)) return PF_SURFACE_OK;
  int32_t bytes = pfFormatBytes(d->format);
  size_t rowBytes = (size_t)(target.right - target.left) * (size_t)bytes;
  int32_t rows = target.bottom - target.top;
  // Copying within one surface downward goes bottom-up, so no line is
  // overwritten before it is read.
  bool upward = s == d && dy > 0;
  for (int32_t i = 0; i < rows; i++) {
    int32_t row = upward ? rows - 1 - i : i;
    const uint8_t* from = s->pixels + (size_t)(target.top + row - dy) * (size_t)s->pitch +
                          (size_t)(target.left - dx) * (size_t)bytes;
    uint8_t* to = d->pixels + (size_t)(target.top + row) * (size_t)d->pitch + (size_t)target.left * (size_t)bytes;
    memmove(to, from, rowBytes);
  }
  return PF_SURFACE_OK;
}
