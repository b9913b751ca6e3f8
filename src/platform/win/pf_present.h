// Presenting pixels in a window: a frame of 0x00RRGGBB pixels becomes the
// whole client area of a top-level window on the screen.
#pragma once
#include "platform/win/pf_winmsg.h"

// Shows a frame of 0x00RRGGBB pixels (rows top-down, pitch in pixels) as the
// whole client area of a top-level window: scaled with its aspect kept and
// black bars, or 1:1 when sizes match. 0, or -1 when the window has no
// system window (headless) or the arguments are bad. The headless back end
// keeps a copy of the last frame for tests (pfLastPresented); a back end with
// system windows keeps one only after pfKeepPresented(1).
int pfPresentPixels(PfWindow window, const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch);
// Whether frames shown in system windows are also kept for pfLastPresented.
void pfKeepPresented(int keep);
// 1 when a frame shown now would be kept (the back end has no system
// windows, or pfKeepPresented(1) was asked).
int pfPresentKeeps();
// The last frame kept by pfPresentPixels for this window, or null.
const uint32_t* pfLastPresented(PfWindow window, int32_t* width, int32_t* height);
