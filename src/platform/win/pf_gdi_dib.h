// Turning a device-independent bitmap's bytes into 32-bit pixels (platform
// layer only; pfDibInfo in pf_gdi.h checks them).
#pragma once
#include "platform/win/pf_gdi_pool.h"

// Fills `to` (the bitmap's width and height) with the bitmap's pixels, top row
// first; 1, or 0 when the bytes are not a well-formed bitmap of that size.
int pfDibDecode(const uint8_t* dib, uint32_t size, PfPixels* to);
