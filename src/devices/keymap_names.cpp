// The names the key map and stick map files use.
#include <algorithm>
#include <cstring>

#include "devices/keymap.h"

namespace {

// Translates between numbers and names for keys, key functions, hold-down functions and stick
// tags. Number to name is a scan for keys, whose codes have gaps, and a bounds-checked array read
// for the other three, where the position in the table is the number. Name to number goes through
// one NameIndex per table, a sorted list of positions built at the first lookup and then searched
// by bisection. Names are compared exactly; an unknown name gives -1 and an unknown number a null
// pointer.
struct KeyName {
  int32_t code;
  const char* name;
};

// Code 55, the keypad's multiply key, carries a name of its own so that its
// built-in binding can be written and read back.
const KeyName kKeyNames[] = {
    {1, "ESCAPE"},      {2, "KEY_1"},        {3, "KEY_2"},        {4, "KEY_3"},        {5, "KEY_4"},
    {6, "KEY_5"},       {7, "KEY_6"},        {8, "KEY_7"},        {9, "KEY_8"},        {10, "KEY_9"},
    {11, "KEY_0"},      {12, "MINUS"},       {13, "EQUALS"},      {14, "BACKSPACE"},   {15, "TAB"},
    {16, "KEY_Q"},      {17, "KEY_W"},       {18, "KEY_E"},       {19, "KEY_R"},       {20, "KEY_T"},
    {21, "KEY_Y"},      {22, "KEY_U"},       {23, "KEY_I"},       {24, "KEY_O"},       {25, "KEY_P"},
    {26, "LEFTSQUARE"}, {27, "RIGHTSQUARE"}, {28, "ENTER"},       {30, "KEY_A"},       {31, "KEY_S"},
    {32, "KEY_D"},      {33, "KEY_F"},       {34, "KEY_G"},       {35, "KEY_H"},       {36, "KEY_J"},
    {37, "KEY_K"},      {38, "KEY_L"},       {39, "SEMICOLON"},   {40, "QUOTE"},       {41, "TILDE"},
    {43, "BACKSLASH"},  {44, "KEY_Z"},       {45, "KEY_X"},       {46, "KEY_C"},       {47, "KEY_V"},
    {48, "KEY_B"},      {49, "KEY_N"},       {50, "KEY_M"},       {51, "COMMA"},       {52, "DOT"},
    {53, "SLASH"},      {55, "PAD_MULTIPLY"}, {57, "SPACE"},      {59, "F1"},          {60, "F2"},
    {61, "F3"},         {62, "F4"},          {63, "F5"},          {64, "F6"},          {65, "F7"},
    {66, "F8"},         {67, "F9"},          {68, "F10"},         {69, "NUMLOCK"},     {70, "SCROLL"},
    {71, "PAD_7"},      {72, "PAD_8"},       {73, "PAD_9"},       {74, "PAD_MINUS"},   {75, "PAD_4"},
    {76, "PAD_5"},      {77, "PAD_6"},       {78, "PAD_PLUS"},    {79, "PAD_1"},       {80, "PAD_2"},
    {81, "PAD_3"},      {82, "PAD_0"},       {83, "PAD_DOT"},     {87, "F11"},         {88, "F12"},
    {156, "PAD_ENTER"}, {181, "PAD_SLASH"},  {183, "PAD_ASTERICK"}, {199, "HOME"},     {200, "UPARROW"},
    {201, "PAGE_UP"},   {203, "LEFTARROW"},  {205, "RIGHTARROW"}, {207, "END"},        {208, "DOWNARROW"},
    {209, "PAGE_DOWN"}, {210, "INSERT"},     {211, "DELETE"},
};

// The position is the function id: KF_VOID is 0, and KF_JUMP_5 directly follows KF_JUMP_1. Moving
// a row renumbers functions, and too few rows would leave null pointers at the end, which the sort
// in NameIndex would hand to strcmp.
const char* const kFunctionNames[KF_COUNT] = {
    "KF_VOID", "KF_GEAR", "KF_LEFTRUDDER", "KF_RIGHTRUDDER", "KF_CENTERRUDDER", "KF_MAPTOGGLE", "KF_AUTOLEVEL",
    "KF_AUTOSPEED", "KF_AUTOANGLE", "KF_TRACKVIEW", "KF_FIXEDVIEW", "KF_THROTTLEUP", "KF_THROTTLEDOWN",
    "KF_THROTTLEFULL", "KF_THROTTLEZERO", "KF_WEP", "KF_ENGTOGGLE", "KF_SELECTENG1", "KF_SELECTENG2",
    "KF_SELECTENG3", "KF_SELECTENG4", "KF_SELECTALLENG", "KF_RAISEFLAPS", "KF_LOWERFLAPS", "KF_FLAPSUP",
    "KF_FLAPSDOWN", "KF_TALKR1", "KF_TALKR2", "KF_TALKR3", "KF_TALKR4", "KF_TOGGLEMSGWND", "KF_ICONTOGGLE",
    "KF_TEXT_BACKGND", "KF_EJECT", "KF_TOGLEPICKLE", "KF_SAVESCREEN", "KF_ZOOM_IN", "KF_ZOOM_OUT",
    "KF_MOVEMSGWND", "KF_STICK_SET_1", "KF_STICK_SET_2", "KF_STICK_SET_3", "KF_STICK_SET_4", "KF_BOMB_SIGHT",
    "KF_BAY_DOORS", "KF_CENTER_STICK", "KF_TOGGLE_CLUTTER", "KF_TOGGLE_DIVE", "KF_VIEW_RANGE", "KF_ELEVTRIMUP",
    "KF_ELEVTRIMDOWN", "KF_RUDTRIMRIGHT", "KF_RUDTRIMLEFT", "KF_GUNNERTOGGLE", "KF_FPSTOGGLE", "KF_SMOKETOGGLE",
    "KF_TOGGLEENG1", "KF_TOGGLEENG2", "KF_TOGGLEENG3", "KF_TOGGLEENG4", "KF_TOGGLEMOUSE", "KF_JUMP_1",
    "KF_JUMP_5", "KF_JUMP_6", "KF_JUMP_7", "KF_JUMP_2", "KF_JUMP_3", "KF_JUMP_4", "KF_KEYHELP",
    "KF_AILERONTRIMRIGHT", "KF_AILERONTRIMLEFT", "KF_TOGGLECLOUDS", "KF_TOGGLEHORIZON", "KF_SELECT_CELL1",
    "KF_SELECT_CELL2", "KF_SELECT_CELL3", "KF_SELECT_CELL4", "KF_SELECT_CELL5", "KF_SELECT_CELL6",
    "KF_SELECT_ALL_CELLS", "KF_DESELECT_ALL_CELLS", "KF_VENT_GAS", "KF_VENT_BALLAST", "KF_STOP_VENTING",
    "KF_EMERGENCY_BALLAST", "KF_PAUSE", "KF_LANDING_VIEW", "KF_FOSTER_MOUNT",
};

const char* const kHoldDownNames[HD_COUNT] = {
    "HD_LEFTVIEW", "HD_RIGHTVIEW", "HD_FWDVIEW", "HD_BACKVIEW", "HD_UPVIEW", "HD_BREAKS", "HD_FIREGUNS",
    "HD_FIRESPECIAL", "HD_WEAPONCYCLE", "HD_STICK_SET_1", "HD_STICK_SET_2", "HD_STICK_SET_3", "HD_STICK_SET_4",
    "HD_MIC_SWITCH", "HD_LEFTFWDVIEW", "HD_RIGHTFWDVIEW", "HD_LEFTBACKVIEW", "HD_RIGHTBACKVIEW", "HD_LEFTUPVIEW",
    "HD_RIGHTUPVIEW", "HD_FWDUPVIEW", "HD_BACKUPVIE", "HD_LEFTFWDUPVIEW", "HD_RIGHTFWDUPVIEW",
    "HD_LEFTBACKUPVIEW", "HD_RIGHTBACKUPVIEW",
};

// Positions are the tag numbers and don't follow the button numbers: BUT6 is 5, but BUT7 is 14,
// after the hat entries.
const char* const kStickTagNames[KM_STICK_TAGS] = {
    "BUT1",    "BUT2",     "BUT3",      "BUT4",       "BUT5",        "BUT6",        "HAT2_FWD",
    "HAT2_BACK", "HAT2_LEFT", "HAT2_RIGHT", "HAT_FWD", "HAT_LEFT", "HAT_BACK", "HAT_RIGHT",
    "BUT7",    "BUT8",     "HAT_LEFTUP", "HAT_RIGHTUP", "HAT_LEFTBACK", "HAT_RIGHTBACK",
};

// A table's names in name order, sorted on first use: every line of a map
// looks names up, and the names of a table share their first letters.
template <int N>
class NameIndex {
 public:
  using NameOf = const char* (*)(int32_t);
  // Sorts positions, not the names themselves, so a hit gives the table index directly. nameOf
  // must return a non-null string for 0 to N-1.
  explicit NameIndex(NameOf nameOf) : nameOf_(nameOf) {
    for (int32_t i = 0; i < N; i++) order_[i] = i;
    // The stable sort keeps equal names in index order; find relies on this to return the lowest
    // index of a duplicate name.
    std::stable_sort(order_, order_ + N, [&](int32_t a, int32_t b) { return strcmp(nameOf_(a), nameOf_(b)) < 0; });
  }
  // The lowest index of the name, or -1.
  int32_t find(const char* name) const {
    // Gives the first position whose name is not less than the one sought, which may be the end or
    // a different name; the next line rules out both.
    const int32_t* at = std::lower_bound(order_, order_ + N, name,
                                         [&](int32_t i, const char* n) { return strcmp(nameOf_(i), n) < 0; });
    return at != order_ + N && strcmp(nameOf_(*at), name) == 0 ? *at : -1;
  }

 private:
  NameOf nameOf_;
  int32_t order_[N];
};

constexpr int kKeyNameCount = (int)(sizeof kKeyNames / sizeof kKeyNames[0]);

}  // namespace

const char* kmKeyName(int32_t code) {
  // Codes are not table positions: 29 is absent, so KEY_A with code 30 sits at index 28. A code
  // without a row falls through to null.
  for (const KeyName& k : kKeyNames)
    if (k.code == code) return k.name;
  return nullptr;
}

int32_t kmFindKey(const char* name) {
  // The static index is built once, on the first call, and the later calls only search it.
  static const NameIndex<kKeyNameCount> index([](int32_t i) { return kKeyNames[i].name; });
  int32_t i = index.find(name);
  // The index has to be turned into a code: "KEY_A" is found at 28 and gives 30. The test for -1
  // comes first, since it would read before the table.
  return i < 0 ? -1 : kKeyNames[i].code;
}

// The range test precedes the array read, so any integer read from a map may be passed in.
const char* kmFunctionName(int32_t id) { return id >= 0 && id < KF_COUNT ? kFunctionNames[id] : nullptr; }
const char* kmHoldDownName(int32_t id) { return id >= 0 && id < HD_COUNT ? kHoldDownNames[id] : nullptr; }
const char* kmStickTagName(int32_t tag) { return tag >= 0 && tag < KM_STICK_TAGS ? kStickTagNames[tag] : nullptr; }
// Here the index is already the id, so it is returned unchanged. "KF_VOID" gives 0, a valid
// result, so callers must test for a negative value and not for zero.
int32_t kmFindFunction(const char* name) {
  static const NameIndex<KF_COUNT> index([](int32_t i) { return kFunctionNames[i]; });
  return index.find(name);
}
int32_t kmFindHoldDown(const char* name) {
  static const NameIndex<HD_COUNT> index([](int32_t i) { return kHoldDownNames[i]; });
  return index.find(name);
}
int32_t kmFindStickTag(const char* name) {
  static const NameIndex<KM_STICK_TAGS> index([](int32_t i) { return kStickTagNames[i]; });
  return index.find(name);
}
