// Relative mouse motion for steering with the mouse: while it is on, the
// display holds the pointer in the window and the motions are counted
// instead of moving it; the reader takes what has come since its last read.
#pragma once
#include <cstdint>

// On (1) or off (0); on a real display the pointer is grabbed and hidden.
void pfMouseSetRelative(int on);
int pfMouseRelative();
// A motion in pixels (the display's back end; tests).
void pfMouseAddMotion(int32_t dx, int32_t dy);
// The motion since the last call; zero when nothing moved.
void pfMouseTakeMotion(int32_t* dx, int32_t* dy);
