// The plane selector sheet, captioned "PLANE SELECTOR": between flights the
// player chooses the aircraft with its loadout and fuel, the field to start
// from and, offline, the practice mission. Its pages only submit dot
// commands (".plane", ".ord", ".conv", ".fuel", ".mov", ".country"); the
// local interpreter or the server carries them out. Offline the sheet is
// modal and its Fly button submits ".fly".
#pragma once
#include "net/frontend_records.h"

#include <cstdint>

// feOpenPlaneSelector(start page) is declared in ui/ui.h.

// The offline practice mission the Game page sets is the offline game's
// (ai/offline.h). Back to the start: the sheet closed, the mission's
// settings as they began.
void feResetSelector();

enum SelectorDialog : uint16_t { FE_DLG_PLANE = 113, FE_DLG_FIELD = 112, FE_DLG_GAME = 124 };
enum { FE_OFFLINE_PAGES = 3 };

// The arena's enabled-planes table (feSetPlaneEnabled, feIsPlaneEnabled) is
// kept with the server's other answers.
enum { FE_PLANE_TYPES = FE_MAX_PLANES };

// Where the Field page's map looks from: the middle of the box round every
// field's first spawn point (fields without one left out), at a height that
// shows the box's larger side through the map's 90-degree view with a
// quarter to spare. 1, or 0 when no field has a spawn point.
struct FeMapPlace {
  int32_t x, z, height;
};
int feMapPlace(FeMapPlace* out);
// The network game's sheet: the modeless overlay sheet of the Plane, Field,
// Pilot, Gunner and Score pages, lying below the menu panel. Opening it while
// it exists does nothing.
enum SelectorOnlineDialog : uint16_t { FE_DLG_PILOT = 130, FE_DLG_GUNNER = 129, FE_DLG_SCORE = 132 };
enum { FE_ONLINE_PAGES = 5, FE_PAGE_PILOT = 2, FE_PAGE_GUNNER = 3, FE_PAGE_SCORE = 4 };
void feOpenOnlineSelector(int32_t startPage);
// Destroys the sheet when it exists.
void feCloseSelector();
// The sheet's window, or 0 while it is closed.
uint32_t feSelectorWindow();
// The server's answers (net/frontend_records.h): a notification handed to
// the open sheet, and the plane settings passed on to the next flight.
void feNotifySelector(uint32_t notification);
void feApplyPlaneSettings(int32_t plane, int32_t fuelPercent, int32_t loadout);
