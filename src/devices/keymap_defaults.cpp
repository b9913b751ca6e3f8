// The built-in key bindings, hold-down keys and stick sets.
#include <cstring>

#include "devices/keymap.h"

KeyMap gKeyMap;

namespace {

struct Binding {
  uint8_t code, slot, function;
};

enum : uint8_t { N = KM_PLAIN, S = KM_SHIFT, C = KM_CTRL, A = KM_ALT };

// Each row fills one cell: {2, S, KF_SELECTENG1} sets bindings[2][KM_SHIFT]. A function appears in
// one row only, the same rule kmBind keeps, so a new row must not repeat one.
const Binding kBindings[] = {
    {2, N, KF_THROTTLEZERO},  {2, S, KF_SELECTENG1},    {2, C, KF_SELECT_CELL1},  {2, A, KF_TOGGLEENG1},
    {3, N, KF_JUMP_2},        {3, S, KF_SELECTENG2},    {3, C, KF_SELECT_CELL2},  {3, A, KF_TOGGLEENG2},
    {4, N, KF_JUMP_3},        {4, S, KF_SELECTENG3},    {4, C, KF_SELECT_CELL3},  {4, A, KF_TOGGLEENG3},
    {5, N, KF_JUMP_4},        {5, S, KF_SELECTENG4},    {5, C, KF_SELECT_CELL4},  {5, A, KF_TOGGLEENG4},
    {6, N, KF_JUMP_5},        {6, C, KF_SELECT_CELL5},  {7, N, KF_JUMP_6},        {7, C, KF_SELECT_CELL6},
    {8, N, KF_JUMP_7},        {11, N, KF_THROTTLEFULL}, {12, N, KF_THROTTLEDOWN}, {13, N, KF_THROTTLEUP},
    {15, N, KF_TOGGLEMSGWND}, {16, N, KF_LOWERFLAPS},   {16, S, KF_FLAPSDOWN},    {17, N, KF_RAISEFLAPS},
    {17, S, KF_FLAPSUP},      {18, N, KF_ENGTOGGLE},    {18, S, KF_SELECTALLENG}, {19, A, KF_VIEW_RANGE},
    {20, N, KF_GUNNERTOGGLE}, {21, N, KF_BOMB_SIGHT},   {22, N, KF_LANDING_VIEW}, {23, N, KF_ELEVTRIMDOWN},
    {24, N, KF_BAY_DOORS},    {25, A, KF_FPSTOGGLE},    {26, N, KF_ZOOM_IN},      {27, N, KF_ZOOM_OUT},
    {28, N, KF_EJECT},        {30, N, KF_LEFTRUDDER},   {31, N, KF_CENTERRUDDER}, {31, A, KF_SAVESCREEN},
    {32, N, KF_RIGHTRUDDER},  {34, N, KF_GEAR},         {35, A, KF_TOGGLEHORIZON}, {36, N, KF_RUDTRIMLEFT},
    {37, N, KF_ELEVTRIMUP},   {37, A, KF_TOGGLECLOUDS}, {38, N, KF_RUDTRIMRIGHT}, {43, N, KF_FOSTER_MOUNT},
    {45, N, KF_AUTOLEVEL},    {45, S, KF_AUTOSPEED},    {45, C, KF_AUTOANGLE},    {47, N, KF_TOGGLE_DIVE},
    {47, A, KF_TRACKVIEW},    {50, N, KF_AILERONTRIMLEFT}, {50, A, KF_TOGGLEMOUSE}, {51, N, KF_AILERONTRIMRIGHT},
    {53, N, KF_TALKR1},       {53, S, KF_TALKR2},       {53, C, KF_TALKR3},       {53, A, KF_TALKR4},
    {55, N, KF_STOP_VENTING}, {57, N, KF_JUMP_1},       {59, N, KF_MAPTOGGLE},    {60, N, KF_ICONTOGGLE},
    {61, N, KF_MOVEMSGWND},   {62, N, KF_KEYHELP},      {63, N, KF_STICK_SET_1},  {64, N, KF_STICK_SET_2},
    {65, N, KF_STICK_SET_3},  {66, N, KF_STICK_SET_4},  {67, N, KF_TOGLEPICKLE},  {68, N, KF_WEP},
    {74, N, KF_VENT_GAS},     {78, N, KF_VENT_BALLAST}, {78, S, KF_EMERGENCY_BALLAST}, {82, N, KF_SELECT_ALL_CELLS},
    {83, N, KF_DESELECT_ALL_CELLS}, {87, N, KF_TOGGLE_CLUTTER}, {88, N, KF_CENTER_STICK},
};
// Adding or removing a row means changing this count too.
static_assert(sizeof kBindings / sizeof kBindings[0] == 83, "83 built-in bindings");

// The order is that of HoldDown: 75 is HD_LEFTVIEW, 77 HD_RIGHTVIEW. Only the first 18 have a key;
// the rest, from HD_LEFTUPVIEW on, are zero-filled, which means none.
const int32_t kHoldDownKeys[HD_COUNT] = {75, 77, 72, 80, 76, 57, 33, 48, 14, 63, 64, 65, 66, 210, 71, 73, 79, 81};

// Keypad keys of the hat entries.
enum : int32_t { PAD_7 = 71, PAD_8 = 72, PAD_9 = 73, PAD_4 = 75, PAD_5 = 76, PAD_6 = 77, PAD_1 = 79, PAD_2 = 80,
                 PAD_3 = 81, KEY_F = 33, KEY_B = 48 };

// Sets only the first two keys; the other two stay 0 from the memset in kmResetDefaults. A b of 0
// means no second key.
void hold(StickEntry& e, int32_t a, int32_t b = 0) {
  e.stroke = SA_HOLD;
  e.keys[0] = a;
  e.keys[1] = b;
}

}  // namespace

void kmResetDefaults() {
  // Clears first, because the tables list only what is set: cells without a row become KF_VOID,
  // stick functions without a hold call have no key, and stickySelect is off.
  memset(&gKeyMap, 0, sizeof gKeyMap);
  for (const Binding& b : kBindings) gKeyMap.bindings[b.code][b.slot] = b.function;
  memcpy(gKeyMap.holdDown, kHoldDownKeys, sizeof kHoldDownKeys);
  for (int32_t set = 0; set < KM_STICK_SETS; set++) {
    StickEntry* s = gKeyMap.stickSets[set];
    hold(s[0], KEY_F);
    hold(s[1], KEY_B);
    // Two keys held at once: 72 is also HD_FWDVIEW and 76 HD_UPVIEW, so hat forward asks for both.
    hold(s[6], PAD_8, PAD_5);
    hold(s[10], PAD_8, PAD_5);
    hold(s[7], PAD_4);
    hold(s[8], PAD_2);
    hold(s[9], PAD_6);
    hold(s[11], PAD_4);
    hold(s[12], PAD_2);
    hold(s[13], PAD_6);
    // Sets 3 and 4 swap left and right on the diagonals: bit 16, hat angle 31500, holds keypad 7
    // in sets 1 and 2 but keypad 9 in sets 3 and 4.
    bool mirrored = set >= 2;
    hold(s[16], mirrored ? PAD_9 : PAD_7);
    hold(s[17], mirrored ? PAD_7 : PAD_9);
    hold(s[18], mirrored ? PAD_3 : PAD_1);
    hold(s[19], mirrored ? PAD_1 : PAD_3);
  }
}

// The defaults hold from program start.
namespace {
// Runs during static initialisation; a file loaded later writes over these tables.
const struct KeyMapAtStart {
  KeyMapAtStart() { kmResetDefaults(); }
} sDefaultsAtStart;
}  // namespace
