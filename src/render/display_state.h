// The screen of a flight session as every subsystem reads it.
#pragma once
#include "platform/win/pf_surface.h"

#include <cstdint>

// One surface of the flip chain and its counted lock.
struct SurfaceSlot {
  PfSurface surface;     // 0 while the slot is empty
  uint8_t* lockPointer;  // non-null while locked
  int32_t lockCount;     // nesting count of grLock on this slot
  int32_t pitch;         // bytes per line reported by the slot's last lock
};

enum { GR_SLOT_FRONT = 0, GR_SLOT_BACK = 1, GR_SLOTS = 3 };  // slot 2 stays empty

struct DisplayState {
  SurfaceSlot surfaces[GR_SLOTS];
  int32_t height;  // screen height in pixels (480 or 768)
  int32_t width;   // screen width in pixels (640 or 1024)
  int32_t pitch;   // bytes per scan line of the surface locked last
};

extern DisplayState gDisplay;
