// The back end over a real display: top-level windows become system windows,
// and keyboard, mouse and focus events become the window system's input.
#pragma once

// Opens the display and makes this the back end; 0, or -1 when no display
// can be opened (the reason goes to the debug output).
int pfSdlStart();
// Closes every system window and the display; the headless back end follows.
void pfSdlStop();
