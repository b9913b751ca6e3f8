// Start and release of the flight display: the adapter (chosen once and
// remembered in Video.cfg), the screen mode, the flip chain with its pixel
// format, and the 3D device on it.
#pragma once
#include "platform/win/pf_surface.h"

#include <cstdint>

enum {
  GR_ERR_STARTED = -1,  // already started, or no adapter chosen
  GR_ERR_NO_DEVICE = -2,  // the display device could not be opened
  GR_ERR_MODE = -3,       // the screen mode was refused (dialog 122 told the player)
  GR_ERR_SURFACES = -4,   // the flip chain could not be made
  GR_ERR_3D_DEVICE = -5,  // the 3D device could not be started on the flip chain
  GR_MAX_ADAPTER_ROWS = 10,
  GR_DEVICE_DIALOG = 121,  // chooses the adapter: list 1016, OK, Cancel
  GR_DEVICE_LIST = 1016,
  GR_MODE_DIALOG = 122,  // the screen mode could not be set: OK, Cancel
};

// Starts the display at width x height (32-bit colour when asked and
// possible, else 16) with the device option for the 3D device: 0, or
// GR_ERR_... with everything released again (nothing touched for
// GR_ERR_STARTED).
int grInit(int32_t width, int32_t height, int32_t want32bit, int32_t option);
// Releases the 3D device, the surfaces and the device: 1 when the step code
// is 0, else 0; 0 when not started.
int grRelease(int32_t stepCode);
// Releases the display when it is started; safe at any time.
int grShutdown();
// 1 between a start and its release.
int grStarted();
// The adapters' names into rows of PF_ADAPTER_NAME characters, at most
// capacity of them: the number filled.
int32_t grListDevices(char (*rows)[PF_ADAPTER_NAME], int32_t capacity);
