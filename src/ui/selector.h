// The plane selector sheet, captioned "PLANE SELECTOR": between flights the
// player chooses the aircraft with its loadout and fuel, the field to start
// from and, offline, the practice mission. Its pages only submit dot
// commands (".plane", ".ord", ".conv", ".fuel", ".mov", ".country"); the
// local interpreter or the server carries them out. Offline the sheet is
// modal and its Fly button submits ".fly".
#pragma once
#include <cstdint>

// feOpenPlaneSelector(start page) is declared in ui/ui.h.

// The offline practice mission as the Game page sets it.
struct SelectorGame {
  int32_t missionType;   // 0..4
  int32_t timeLimitOn;
  int32_t timeLimit;     // minutes, 0..60
  int32_t wingmen;       // 0..3
  int32_t level;         // 0..2
};
extern SelectorGame gSelectorGame;
void feResetSelector();

enum SelectorDialog : uint16_t { FE_DLG_PLANE = 113, FE_DLG_FIELD = 112, FE_DLG_GAME = 124 };
enum { FE_OFFLINE_PAGES = 3 };

// The arena's enabled-planes table, one entry per aircraft type (0..63):
// every type is enabled until the arena says otherwise. An index outside
// 0..63 is ignored (and reads as enabled).
enum { FE_PLANE_TYPES = 64 };
void feSetPlaneEnabled(int32_t index, int32_t flag);
int feIsPlaneEnabled(int32_t index);

// Where the Field page's map looks from: the middle of the box round every
// field's first spawn point (fields without one left out), at a height that
// shows the box's larger side through the map's 90-degree view with a
// quarter to spare. 1, or 0 when no field has a spawn point.
struct FeMapPlace {
  int32_t x, z, height;
};
int feMapPlace(FeMapPlace* out);
