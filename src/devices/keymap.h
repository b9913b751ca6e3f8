// Key map and stick map: which key (with which modifier) starts which key
// function, which keys serve as hold-down keys, and what each stick button
// and hat direction of the four stick sets does. Both files are plain text in
// the settings folder ("keymap.asc", "win95.asc"); without them the built-in
// defaults hold.
#pragma once
#include <cstdint>

// Key functions; the id is the index of the name in kmFunctionName.
enum KeyFunction : int32_t {
  KF_VOID, KF_GEAR, KF_LEFTRUDDER, KF_RIGHTRUDDER, KF_CENTERRUDDER, KF_MAPTOGGLE, KF_AUTOLEVEL, KF_AUTOSPEED,
  KF_AUTOANGLE, KF_TRACKVIEW, KF_FIXEDVIEW, KF_THROTTLEUP, KF_THROTTLEDOWN, KF_THROTTLEFULL, KF_THROTTLEZERO,
  KF_WEP, KF_ENGTOGGLE, KF_SELECTENG1, KF_SELECTENG2, KF_SELECTENG3, KF_SELECTENG4, KF_SELECTALLENG,
  KF_RAISEFLAPS, KF_LOWERFLAPS, KF_FLAPSUP, KF_FLAPSDOWN, KF_TALKR1, KF_TALKR2, KF_TALKR3, KF_TALKR4,
  KF_TOGGLEMSGWND, KF_ICONTOGGLE, KF_TEXT_BACKGND, KF_EJECT, KF_TOGLEPICKLE, KF_SAVESCREEN, KF_ZOOM_IN,
  KF_ZOOM_OUT, KF_MOVEMSGWND, KF_STICK_SET_1, KF_STICK_SET_2, KF_STICK_SET_3, KF_STICK_SET_4, KF_BOMB_SIGHT,
  KF_BAY_DOORS, KF_CENTER_STICK, KF_TOGGLE_CLUTTER, KF_TOGGLE_DIVE, KF_VIEW_RANGE, KF_ELEVTRIMUP,
  KF_ELEVTRIMDOWN, KF_RUDTRIMRIGHT, KF_RUDTRIMLEFT, KF_GUNNERTOGGLE, KF_FPSTOGGLE, KF_SMOKETOGGLE,
  KF_TOGGLEENG1, KF_TOGGLEENG2, KF_TOGGLEENG3, KF_TOGGLEENG4, KF_TOGGLEMOUSE, KF_JUMP_1, KF_JUMP_5, KF_JUMP_6,
  KF_JUMP_7, KF_JUMP_2, KF_JUMP_3, KF_JUMP_4, KF_KEYHELP, KF_AILERONTRIMRIGHT, KF_AILERONTRIMLEFT,
  KF_TOGGLECLOUDS, KF_TOGGLEHORIZON, KF_SELECT_CELL1, KF_SELECT_CELL2, KF_SELECT_CELL3, KF_SELECT_CELL4,
  KF_SELECT_CELL5, KF_SELECT_CELL6, KF_SELECT_ALL_CELLS, KF_DESELECT_ALL_CELLS, KF_VENT_GAS, KF_VENT_BALLAST,
  KF_STOP_VENTING, KF_EMERGENCY_BALLAST, KF_PAUSE, KF_LANDING_VIEW, KF_FOSTER_MOUNT,
  KF_COUNT
};

// Hold-down keys, tested while held; the index into the hold-down table.
enum HoldDown : int32_t {
  HD_LEFTVIEW, HD_RIGHTVIEW, HD_FWDVIEW, HD_BACKVIEW, HD_UPVIEW, HD_BREAKS, HD_FIREGUNS, HD_FIRESPECIAL,
  HD_WEAPONCYCLE, HD_STICK_SET_1, HD_STICK_SET_2, HD_STICK_SET_3, HD_STICK_SET_4, HD_MIC_SWITCH,
  HD_LEFTFWDVIEW, HD_RIGHTFWDVIEW, HD_LEFTBACKVIEW, HD_RIGHTBACKVIEW, HD_LEFTUPVIEW, HD_RIGHTUPVIEW,
  HD_FWDUPVIEW, HD_BACKUPVIE, HD_LEFTFWDUPVIEW, HD_RIGHTFWDUPVIEW, HD_LEFTBACKUPVIEW, HD_RIGHTBACKUPVIEW,
  HD_COUNT
};

// Modifier slots of a binding.
enum KeySlot : int32_t { KM_PLAIN, KM_SHIFT, KM_CTRL, KM_ALT, KM_SLOTS };

enum {
  KM_KEYS = 256,         // key codes 0..255
  KM_STICK_SETS = 4,
  KM_STICK_TAGS = 20,    // stick functions: bit i of the stick's button mask
  KM_STICK_KEYS = 4,
};

// What a stick function does while its bit is set.
enum StickAction : int32_t { SA_HOLD = 0, SA_STROKE = 1 };

struct StickEntry {
  int32_t stroke;                  // SA_HOLD or SA_STROKE
  int32_t keys[KM_STICK_KEYS];     // key codes, 0 = none
};

struct KeyMap {
  uint8_t bindings[KM_KEYS][KM_SLOTS];  // key function ids
  int32_t holdDown[HD_COUNT];           // key codes, 0 = none
  StickEntry stickSets[KM_STICK_SETS][KM_STICK_TAGS];
  int32_t stickySelect;
};
extern KeyMap gKeyMap;

// The built-in bindings, hold-down keys and stick sets.
void kmResetDefaults();

// Names in the files: a key code's (null when the code has none), a key
// function's, a hold-down's and a stick function's; each lookup is exact
// (upper case) and answers -1 for an unknown name.
const char* kmKeyName(int32_t code);
const char* kmFunctionName(int32_t id);
const char* kmHoldDownName(int32_t id);
const char* kmStickTagName(int32_t tag);
int32_t kmFindKey(const char* name);
int32_t kmFindFunction(const char* name);
int32_t kmFindHoldDown(const char* name);
int32_t kmFindStickTag(const char* name);

// Problems found while reading a file go to this sink, one message a line
// with the file's line number (default: the standard output).
void kmSetReportSink(void (*sink)(const char* message));

// Reads a key map from the settings folder over the tables. A line
// "FUNCTION," without a key leaves the function unbound. The number of lines
// reported; -1 when the file cannot be opened (the tables stay as they are).
int kmLoadKeyMap(const char* name);
// Writes the bindings and hold-down keys; 0, or -1 (the old file stays).
int kmSaveKeyMap(const char* name);
// The function bound to a key event (code with KB_SHIFT, KB_CTRL, KB_ALT):
// Shift before Alt before Ctrl.
int32_t kmLookupKey(int32_t event);
// Binds a function to a key and modifier slot, as a key map line does; a code
// outside 0..255, a slot outside 0..3 or an unknown function changes nothing
// and answers -1.
int kmBind(int32_t code, int32_t slot, int32_t function);
// The function's key as the mapper shows it ("KEY_G", "KEY_1,SHIFT"), or an
// empty text when it has none. out needs 24 bytes.
void kmKeyText(int32_t function, char* out, int size);
// The same from a copy of the bindings (a mapper's working copy).
void kmBindingText(const uint8_t (*bindings)[KM_SLOTS], int32_t function, char* out, int size);

// Reads a stick map over the stick sets; as kmLoadKeyMap.
int kmLoadStickMap(const char* name);
// Writes the stick sets; 0, or -1 (the old file stays).
int kmSaveStickMap(const char* name);
