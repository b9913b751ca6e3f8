// Counted access to the pixels of the flip chain's surfaces, the page flip
// and the screenshot. Locks and unlocks come in pairs; nested locks share
// one lock of the surface.
#pragma once
#include <cstdint>

enum { GR_LOCK_TRIES = 64 };  // attempts on a lost or busy surface before giving up

// The slot's pixels, or null (empty slot, or the surface stayed lost or busy
// for GR_LOCK_TRIES attempts, or another failure). Sets the slot's and
// gDisplay's pitch.
uint8_t* grLock(int32_t slot);
// The counted unlock: does nothing for a slot that is not locked.
void grUnlock(int32_t slot);
uint8_t* grLockBack();
void grUnlockBack();
// Shows the next page in the flight window (display_present.h); the
// platform's result (PF_SURFACE_...).
int grFlip();
// Writes the front surface (the page shown last) as a 16-bit BMP: 0, or -1
// when it cannot be locked or written.
int grSaveScreenshot(const char* fileName);
// The report text of a failed display call with the calling step's label
// ("" for success); the 3D client shows it nowhere.
const char* grReportError(int result, const char* label);
