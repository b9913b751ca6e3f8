// The vertical scroll bar of a list (list box, dropped combo list, list
// view): where its parts lie, which part a point hits and where the first
// row shown goes for a press or a drag. Rows are counted in whole rows.
#pragma once
#include "platform/win/pf_commctl.h"

enum PfScrollPart { PF_SCROLL_NONE, PF_SCROLL_UP, PF_SCROLL_DOWN, PF_SCROLL_THUMB, PF_SCROLL_PAGEUP,
                    PF_SCROLL_PAGEDOWN };

// The bar is needed when rows do not all fit.
inline int pfScrollNeeded(int32_t count, int32_t page) { return page > 0 && count > page; }
// The highest first row: the last page full.
inline int32_t pfScrollMaxTop(int32_t count, int32_t page) { return count > page ? count - page : 0; }
int32_t pfScrollClamp(int32_t top, int32_t count, int32_t page);
// The bar along the right edge of the area, and its thumb.
PfRect pfScrollBarRect(PfRect area);
PfRect pfScrollThumbRect(PfRect bar, int32_t top, int32_t count, int32_t page);
PfScrollPart pfScrollHit(PfRect bar, int32_t top, int32_t count, int32_t page, PfPoint pt);
// The first row after a press on the part (a line or a page).
int32_t pfScrollStep(PfScrollPart part, int32_t top, int32_t count, int32_t page);
// The first row while the thumb is dragged with the mouse at y, grabbed
// `grab` pixels below the thumb's top.
int32_t pfScrollDrag(PfRect bar, int32_t y, int32_t grab, int32_t count, int32_t page);
// The first row that shows row `row`.
int32_t pfScrollShow(int32_t top, int32_t row, int32_t count, int32_t page);
