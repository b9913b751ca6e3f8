/*
 * Does the arithmetic of a vertical scroll bar without storing anything: the caller passes in the
 * bar, the first row, the row count and the page each time. Painting and hit testing share one
 * thumb rectangle, so what is drawn is what a press hits. New first rows end in the same clamp.
 */
#include "platform/win/pf_scroll.h"

namespace {

// The pixels the thumb's top can travel between the arrows; 0 when the bar is too short.
int32_t track(PfRect bar) {
  int32_t t = bar.bottom - bar.top - 2 * PF_SCROLL_ARROW - PF_SCROLL_THUMB_LENGTH;
  return t > 0 ? t : 0;
}

}  // namespace

int32_t pfScrollClamp(int32_t top, int32_t count, int32_t page) {
  int32_t most = pfScrollMaxTop(count, page);
  return top < 0 ? 0 : top > most ? most : top;
}

PfRect pfScrollBarRect(PfRect area) {
  return PfRect{area.right - PF_SCROLL_WIDTH, area.top, area.right, area.bottom};
}

PfRect pfScrollThumbRect(PfRect bar, int32_t top, int32_t count, int32_t page) {
  int32_t most = pfScrollMaxTop(count, page);
  // The product is taken in 64 bits, since track times row can exceed 32.
  int32_t y = bar.top + PF_SCROLL_ARROW + (most > 0 ? (int32_t)((int64_t)track(bar) * top / most) : 0);
  return PfRect{bar.left, y, bar.right, y + PF_SCROLL_THUMB_LENGTH};
}

PfScrollPart pfScrollHit(PfRect bar, int32_t top, int32_t count, int32_t page, PfPoint pt) {
  if (pt.x < bar.left || pt.x >= bar.right || pt.y < bar.top || pt.y >= bar.bottom) return PF_SCROLL_NONE;
  // Arrows are tested before the thumb, so they win where a short bar makes them overlap.
  if (pt.y < bar.top + PF_SCROLL_ARROW) return PF_SCROLL_UP;
  if (pt.y >= bar.bottom - PF_SCROLL_ARROW) return PF_SCROLL_DOWN;
  PfRect thumb = pfScrollThumbRect(bar, top, count, page);
  if (pt.y < thumb.top) return PF_SCROLL_PAGEUP;
  if (pt.y >= thumb.bottom) return PF_SCROLL_PAGEDOWN;
  return PF_SCROLL_THUMB;
}

int32_t pfScrollStep(PfScrollPart part, int32_t top, int32_t count, int32_t page) {
  // One row of the old page stays in view: a page of 10 moves 9.
  int32_t pageStep = page > 1 ? page - 1 : 1;
  switch (part) {
    case PF_SCROLL_UP: top -= 1; break;
    case PF_SCROLL_DOWN: top += 1; break;
    case PF_SCROLL_PAGEUP: top -= pageStep; break;
    case PF_SCROLL_PAGEDOWN: top += pageStep; break;
    default: break;
  }
  return pfScrollClamp(top, count, page);
}

int32_t pfScrollDrag(PfRect bar, int32_t y, int32_t grab, int32_t count, int32_t page) {
  int32_t t = track(bar), most = pfScrollMaxTop(count, page);
  if (t <= 0) return 0;
  int32_t offset = y - grab - bar.top - PF_SCROLL_ARROW;
  // To the nearest row.
  return pfScrollClamp((int32_t)(((int64_t)offset * most + t / 2) / t), count, page);
}

int32_t pfScrollShow(int32_t top, int32_t row, int32_t count, int32_t page) {
  if (row < top) top = row;
  // With top 0 and page 10, row 12 gives top 3, making it the last row shown.
  if (page > 0 && row >= top + page) top = row - page + 1;
  return pfScrollClamp(top, count, page);
}
