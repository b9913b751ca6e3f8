// Drawing into device contexts: copies between surfaces, fills, rectangles,
// lines and single pixels, each clipped to its surface.
#include "platform/win/pf_gdi_pool.h"

#include <cstdlib>
#include <cstring>

namespace {

// A copy of w x h pixels from (sx, sy) of one surface to (x, y) of another,
// cut to both; false when nothing is left.
struct Span {
  int32_t x, y, w, h, sx, sy;
};

bool clipCopy(Span* s, const PfPixels& dst, const PfPixels& src) {
  // Cuts one axis. Both starts move by the same lead, so pixels stay paired. With x = -5, sx = 2,
  // w = 20, a target 100 wide and a source 10 wide, the lead is 5, giving x = 0, sx = 7, w = 15;
  // the source's right edge then cuts w to 3.
  auto cut = [](int32_t* a, int32_t* b, int32_t* len, int32_t limitA, int32_t limitB) {
    int32_t lead = 0;
    if (*a < 0) lead = -*a;
    if (*b < 0 && -*b > lead) lead = -*b;
    *a += lead, *b += lead, *len -= lead;
    if (*a + *len > limitA) *len = limitA - *a;
    if (*b + *len > limitB) *len = limitB - *b;
  };
  cut(&s->x, &s->sx, &s->w, dst.width, src.width);
  cut(&s->y, &s->sy, &s->h, dst.height, src.height);
  // A start beyond the far edge has made the length negative by now, so it is refused here along
  // with empty and negative sizes.
  return s->w > 0 && s->h > 0;
}

// Rows run bottom-up when the copy moves down within one surface.
template <typename RowOp>
void eachRow(const Span& s, const PfPixels& dst, const PfPixels& src, RowOp op) {
  // Copying row 0 to row 1 from the top would overwrite row 1 before it is read as a source.
  // Overlap within a row is left to the row operation.
  bool up = dst.px == src.px && s.sy < s.y;
  for (int32_t i = 0; i < s.h; i++) {
    int32_t row = up ? s.h - 1 - i : i;
    op(dst.px + (size_t)(s.y + row) * dst.pitch + s.x, src.px + (size_t)(s.sy + row) * src.pitch + s.sx);
  }
}

// Right and bottom are exclusive. An empty or inverted rectangle gives false, which fill relies on
// to draw nothing.
bool clipRect(PfRect* r, const PfPixels& p) {
  if (r->left < 0) r->left = 0;
  if (r->top < 0) r->top = 0;
  if (r->right > p.width) r->right = p.width;
  if (r->bottom > p.height) r->bottom = p.height;
  return r->left < r->right && r->top < r->bottom;
}

void fill(const PfPixels& p, PfRect r, uint32_t rgb) {
  if (!clipRect(&r, p)) return;
  // The first row pixel by pixel, the others copied from it.
  uint32_t* first = p.px + (size_t)r.top * p.pitch + r.left;
  size_t width = (size_t)(r.right - r.left);
  for (size_t x = 0; x < width; x++) first[x] = rgb;
  for (int32_t y = r.top + 1; y < r.bottom; y++) memcpy(p.px + (size_t)y * p.pitch + r.left, first, width * 4);
}

// The brush or pen of the context as a colour to draw with; false when hollow or bad.
bool solidColor(PfGdiObj object, uint32_t* rgb, int32_t* width) {
  const PfGdiRec* o = pfGdiRecord(object);
  if (!o || o->hollow || o->kind == PF_GDI_FONT) return false;
  *rgb = o->rgb;
  if (width) *width = o->width > 1 ? o->width : 1;
  return true;
}

}  // namespace

int pfBitBlt(PfDC dst, int32_t x, int32_t y, int32_t w, int32_t h, PfDC src, int32_t sx, int32_t sy, uint32_t rop) {
  PfPixels d, s;
  // Only an unknown operation or a bad context fails; a copy clipped away entirely still returns
  // 1.
  if ((rop != SRCCOPY && rop != SRCPAINT) || !pfDcRecord(dst) || !pfDcRecord(src)) return 0;
  if (!pfDcSurface(dst, &d) || !pfDcSurface(src, &s)) return 1;  // a context without a bitmap draws nothing
  Span span = {x, y, w, h, sx, sy};
  if (!clipCopy(&span, d, s)) return 1;
  if (rop == SRCCOPY)
    eachRow(span, d, s, [&](uint32_t* to, const uint32_t* from) { memmove(to, from, (size_t)span.w * 4); });
  else
    eachRow(span, d, s, [&](uint32_t* to, const uint32_t* from) {
      // Black source pixels leave the target as it was, and other colours merge bit by bit:
      // 0x0000FF over 0x00FF00 gives 0x00FFFF.
      for (int32_t i = 0; i < span.w; i++) to[i] |= from[i];
    });
  return 1;
}

int pfTransparentBlt(PfDC dst, int32_t x, int32_t y, int32_t w, int32_t h, PfDC src, int32_t sx, int32_t sy,
                     uint32_t key) {
  PfPixels d, s;
  if (!pfDcRecord(dst) || !pfDcRecord(src)) return 0;
  if (!pfDcSurface(dst, &d) || !pfDcSurface(src, &s)) return 1;
  Span span = {x, y, w, h, sx, sy};
  if (!clipCopy(&span, d, s)) return 1;
  // Pixels are kept as 0x00RRGGBB, so a key with its top byte set would match none of them.
  key &= 0xFFFFFF;
  eachRow(span, d, s, [&](uint32_t* to, const uint32_t* from) {
    for (int32_t i = 0; i < span.w; i++)
      if (from[i] != key) to[i] = from[i];
  });
  return 1;
}

int pfFillRect(PfDC dc, const PfRect* rect, PfGdiObj brush) {
  PfPixels p;
  uint32_t rgb;
  if (!rect || !pfDcRecord(dc)) return 0;
  const PfGdiRec* o = pfGdiRecord(brush);
  if (!o || o->kind != PF_GDI_BRUSH) return 0;
  // Uses the brush passed in, not the one selected into the context. A hollow brush fills nothing,
  // and the call still succeeds.
  if (pfDcSurface(dc, &p) && solidColor(brush, &rgb, nullptr)) fill(p, *rect, rgb);
  return 1;
}

int pfRectangle(PfDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const PfDcRec* d = pfDcRecord(dc);
  PfPixels p;
  if (!d) return 0;
  if (!pfDcSurface(dc, &p)) return 1;
  uint32_t rgb;
  int32_t width;
  int32_t inset = 0;
  if (solidColor(d->pen, &rgb, &width)) {
    // The border lies inside the rectangle, so the interior shrinks by the pen's width on each
    // side. From 10 to 20 with a pen of 1, the border takes columns 10 and 19 and the brush 11 to
    // 18. With a hollow pen the inset stays 0 and the brush covers the whole rectangle.
    inset = width;
    fill(p, PfRect{left, top, right, top + width}, rgb);
    fill(p, PfRect{left, bottom - width, right, bottom}, rgb);
    fill(p, PfRect{left, top, left + width, bottom}, rgb);
    fill(p, PfRect{right - width, top, right, bottom}, rgb);
  }
  if (solidColor(d->brush, &rgb, nullptr)) fill(p, PfRect{left + inset, top + inset, right - inset, bottom - inset}, rgb);
  return 1;
}

int pfMoveTo(PfDC dc, int32_t x, int32_t y) {
  PfDcRec* d = pfDcRecord(dc);
  if (!d) return 0;
  d->penAt = PfPoint{x, y};
  return 1;
}

int pfLineTo(PfDC dc, int32_t x, int32_t y) {
  PfDcRec* d = pfDcRecord(dc);
  if (!d) return 0;
  PfPixels p;
  uint32_t rgb;
  int32_t width;
  PfPoint from = d->penAt;
  // The position moves before the checks below, so the next line starts here even when this one
  // draws nothing.
  d->penAt = PfPoint{x, y};
  if (!pfDcSurface(dc, &p) || !solidColor(d->pen, &rgb, &width)) return 1;
  // Bresenham's line, the end point left out; a wide pen draws squares.
  int32_t dx = abs(x - from.x), dy = -abs(y - from.y);
  // From (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the loop draws (0,0), (1,0) and
  // (2,1), then stops on reaching (3,1).
  int32_t stepX = from.x < x ? 1 : -1, stepY = from.y < y ? 1 : -1, err = dx + dy;
  // A width of 3 gives half = 1 and covers one pixel either side of the point; a width of 2 gives
  // 0 and reaches only right and down.
  int32_t cx = from.x, cy = from.y, half = (width - 1) / 2;
  while (cx != x || cy != y) {
    fill(p, PfRect{cx - half, cy - half, cx - half + width, cy - half + width}, rgb);
    // Taken once, so that both tests judge the error as it was before this step.
    int32_t e2 = 2 * err;
    if (e2 >= dy) err += dy, cx += stepX;
    if (e2 <= dx) err += dx, cy += stepY;
  }
  return 1;
}

uint32_t pfGetPixel(PfDC dc, int32_t x, int32_t y) {
  PfPixels p;
  if (!pfDcSurface(dc, &p) || x < 0 || y < 0 || x >= p.width || y >= p.height) return CLR_INVALID;
  return p.px[(size_t)y * p.pitch + x];
}

uint32_t pfSetPixel(PfDC dc, int32_t x, int32_t y, uint32_t rgb) {
  PfPixels p;
  if (!pfDcSurface(dc, &p) || x < 0 || y < 0 || x >= p.width || y >= p.height) return CLR_INVALID;
  p.px[(size_t)y * p.pitch + x] = rgb & 0xFFFFFF;
  return rgb & 0xFFFFFF;
}
