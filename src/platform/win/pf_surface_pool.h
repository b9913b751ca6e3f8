// The surface pool shared by the surface files of the platform layer (not for
// use outside src/platform/).
#pragma once
#include "platform/win/pf_surface.h"

struct PfSurfaceRec {
  PfSurface handle;  // 0 while the slot is free
  int32_t width, height, pitch;
  PfPixelFormat format;
  uint8_t* pixels;
  int32_t lockCount;
  uint8_t lost;
  uint8_t role;  // PF_ROLE_...
  uint32_t* palette;  // 256 entries, 8-bit surfaces only
  int32_t nextFree;
};

enum { PF_ROLE_PLAIN, PF_ROLE_FRONT, PF_ROLE_BACK };

// The record of a live surface, or null.
PfSurfaceRec* pfSurfaceRecord(PfSurface surface);
// Bytes per pixel of a format, 0 for an unknown one.
int32_t pfFormatBytes(PfPixelFormat format);
// The live surface of a role (front or back), or null.
PfSurfaceRec* pfFindRole(int role);
// Frees every surface.
void pfReleaseAllSurfaces();
// A new surface record with cleared pixels; null on failure.
PfSurfaceRec* pfNewSurface(int32_t width, int32_t height, PfPixelFormat format, int role);
// Frees one record and its memory.
void pfFreeSurface(PfSurfaceRec* rec);
// 1 when the busy fault strikes or the surface is locked.
int pfSurfaceBusy(const PfSurfaceRec* rec);
