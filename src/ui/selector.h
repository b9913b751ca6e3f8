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
