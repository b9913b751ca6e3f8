// View 1 shown inside a page of the plane selector: the aircraft preview of
// the Plane page and the arena map of the Field page. The page's sheet is a
// window of its own, so the view is drawn into a render port of its size at
// the display's top left corner and the picture read back into a bitmap the
// page paints. Only one page shows the view at a time.
#pragma once
#include "platform/win/pf_winmsg.h"

#include <cstdint>


// Gives view 1 a port of width x height (kept within the display): 1, or 0
// without a display or a camera for the view.
int feViewOpen(int32_t width, int32_t height);
// Takes the port away and frees the picture; nothing when none is open.
void feViewClose();
int feViewIsOpen();
// Draws view 1 and reads its pixels into the picture: 1, or 0 when the
// device keeps no pixels (the picture stays black).
int feViewDraw();
// Paints the picture with its top left corner at (x, y) of the context.
void feViewPaint(PfDC dc, int32_t x, int32_t y);
// The display point of a point of the picture (what the map's pick takes).
void feViewToDisplay(int32_t x, int32_t y, int32_t* displayX, int32_t* displayY);
