// Showing the flip chain's pages in the flight window. A page comes from the
// 3D device's frame when the device keeps pixels (read back once per flip),
// else, and whenever the CPU drew into the back buffer since the last flip
// (the start picture), from the 5:6:5 back surface itself. The page shown
// goes to the main window, scaled there with its aspect kept; the front
// surface catches up with a page from the device only when it is locked
// (screenshots), so a frame costs one read-back and no conversion.
#pragma once
#include <cstdint>

enum { GR_MAX_FRAME_PIXELS = 1024 * 768 };

// Shows the next page: PF_SURFACE_OK, or the failure of the flip or the
// read-back (then nothing new is shown).
int grPresentNextPage();
// The frame shown last as 0x00RRGGBB words, rows top-down (width x height
// of gDisplay), or null before the first.
const uint32_t* grShownFrame();
// The back buffer was locked for the CPU: the next flip shows it.
void grNoteBackDrawn();
// Called with the front surface's pixels at its first lock: copies the page
// shown last into them when it came from the 3D device.
void grCatchUpFront(uint8_t* pixels, int32_t pitch);
// Forgets the pages (the display was released).
void grResetPresent();
