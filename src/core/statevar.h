// Bounded state variables: integer settings with a default, a range, the
// previous value, a changed flag and optional validate, filter and on-change
// callbacks, collected in named groups that reset to their defaults at once.
//
// Setters return 0 when the value was set or already equal, -1 when the
// candidate lies outside [minimum, maximum] or the validate callback refused it.
#pragma once
#include <cstdint>

struct StateVar;

// Non-zero to accept the candidate.
typedef int (*SvValidateFn)(StateVar* var, int32_t candidate);
// The candidate to use in place of the given one (svStepWrap only).
typedef int32_t (*SvFilterFn)(StateVar* var, int32_t candidate);
// Told of every change after it is made; the result is ignored.
typedef int (*SvChangeFn)(StateVar* var, int32_t value);

// Every field is a 32-bit word, so the variable embeds in fixed-size records.
// The callbacks and the group link are small indices kept by this module; set
// them only through the sv operations. A zero-filled variable has no callbacks.
struct StateVar {
  int32_t defaultValue;
  int32_t minimum;
  int32_t maximum;
  int32_t spare[3];  // never touched here; the owner may keep data in them
  int32_t value;     // a static instance starts at 0 until reset or set
  int32_t previous;  // the value before the last change
  int32_t changed;   // 1 after every change, until svClearChanged
  int32_t validate;
  int32_t filter;
  int32_t onChange;
  int32_t next;  // the group's next member, 0 at the end of the list
};
static_assert(sizeof(StateVar) == 52, "StateVar is thirteen 32-bit words");

// A named list of variables, most recently added first.
struct StateVarGroup {
  char name[256];
  int32_t head;     // link of the first member, 0 when empty
  int32_t members;  // how many links the group holds
};
static_assert(sizeof(StateVarGroup) == 264, "StateVarGroup is 264 bytes");

int svSet(StateVar* var, int32_t v);
// v brought into [minimum, maximum] first.
int svSetClamped(StateVar* var, int32_t v);
// 1 when the value is 0, else 0.
int svToggle(StateVar* var);
// value + d, lowered to the maximum when above it.
int svStepUp(StateVar* var, int32_t d);
// value - d, raised to the minimum when below it.
int svStepDown(StateVar* var, int32_t d);
// value + d; past the maximum it becomes the minimum, below the minimum the
// maximum; then the filter callback, when set, replaces it.
int svStepWrap(StateVar* var, int32_t d);
// -1 also when the range is empty (maximum below minimum).
int svSetToMax(StateVar* var);
int svSetToMin(StateVar* var);
// Sets the default; always 0 (a refused or out-of-range default leaves the value).
int svReset(StateVar* var);
// Raises the minimum (and a lower default) to m, then the value when it is
// below m and m is within the maximum; always 0.
int svSetMin(StateVar* var, int32_t m);
// Lowers the maximum (and a higher default) to m, then the value when it is
// above m and m is within the minimum; always 0.
int svSetMax(StateVar* var, int32_t m);
// -1 when maximum < minimum (nothing changes); else stores the three and
// brings the default into the range. The value is not touched.
int svSetRange(StateVar* var, int32_t defaultValue, int32_t minimum, int32_t maximum);

// Each installs a callback (null for none) and returns the previous one.
SvValidateFn svSetValidate(StateVar* var, SvValidateFn fn);
SvFilterFn svSetFilter(StateVar* var, SvFilterFn fn);
SvChangeFn svSetOnChange(StateVar* var, SvChangeFn fn);

void svClearChanged(StateVar* var);

// A new empty group from utAlloc (name copied, at most 255 characters), or
// null when memory runs out.
StateVarGroup* svNewGroup(const char* name);
// Puts the variable at the head of the group's list: 0, or -1 for no group.
int svAddToGroup(StateVarGroup* group, StateVar* var);
// svReset for every member, from the head: 0.
int svResetGroup(StateVarGroup* group);
// Clears every member's link and frees the group; the variables stay. 0.
int svFreeGroup(StateVarGroup* group);
