// The start picture of a session: an RLE8 bitmap of the title library drawn
// into the back buffer and shown while the session loads.
#pragma once
#include "platform/res/pf_resource.h"

// Draws bitmap id of the library into the back buffer and flips it to the
// front. 0 when shown; -1 when the bitmap is missing, not RLE8-compressed or
// damaged, or the back buffer cannot be locked (then nothing is drawn).
int grDrawResourceBitmap(PfResLib library, uint16_t id);
