#include "core/statevar.h"

#include "core/alloc.h"

#include <cstring>

// Callbacks are kept as indices into one table of code addresses (index 0 is
// "none"); a callback, once seen, keeps its index for the life of the program.
typedef void (*SvAnyFn)();
enum { kSvMaxCallbacks = 128, kSvMaxLinks = 1024 };
static SvAnyFn sCallbacks[kSvMaxCallbacks];
static int32_t sCallbackCount = 1;

// Group links: a variable's next word names the link of the following member.
// Each link records its variable and its group, so a damaged list ends early
// instead of running into another group or round in a circle.
struct SvLink {
  StateVar* var;
  StateVarGroup* group;
  int32_t nextFree;
};
static SvLink sLinks[kSvMaxLinks];  // link 0 is never used: it ends a list
static int32_t sLinksUsed = 1;
static int32_t sFreeLink = 0;

static int32_t callbackIndex(SvAnyFn fn) {
  if (!fn) return 0;
  for (int32_t i = 1; i < sCallbackCount; i++)
    if (sCallbacks[i] == fn) return i;
  if (sCallbackCount == kSvMaxCallbacks) utFatal("Too many state variable callbacks");
  sCallbacks[sCallbackCount] = fn;
  return sCallbackCount++;
}

static SvAnyFn callbackAt(int32_t index) {
  return index > 0 && index < sCallbackCount ? sCallbacks[index] : nullptr;
}

template <typename Fn>
static Fn swapCallback(int32_t* word, Fn fn) {
  Fn old = reinterpret_cast<Fn>(callbackAt(*word));
  *word = callbackIndex(reinterpret_cast<SvAnyFn>(fn));
  return old;
}

static int32_t wrapAdd(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
static int32_t wrapSub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }

// Asks the validate callback, then makes the change and tells the on-change callback.
static int commit(StateVar* var, int32_t c) {
  SvValidateFn validate = reinterpret_cast<SvValidateFn>(callbackAt(var->validate));
  if (validate && !validate(var, c)) return -1;
  var->previous = var->value;
  var->changed = 1;
  var->value = c;
  SvChangeFn onChange = reinterpret_cast<SvChangeFn>(callbackAt(var->onChange));
  if (onChange) onChange(var, c);
  return 0;
}

// The common path of every setter.
static int offer(StateVar* var, int32_t c) {
  if (c == var->value) return 0;
  if (c < var->minimum || c > var->maximum) return -1;
  return commit(var, c);
}

int svSet(StateVar* var, int32_t v) { return offer(var, v); }

int svSetClamped(StateVar* var, int32_t v) {
  if (v > var->maximum)
    v = var->maximum;
  else if (v < var->minimum)
    v = var->minimum;
  return offer(var, v);
}

int svToggle(StateVar* var) { return offer(var, var->value == 0 ? 1 : 0); }

int svStepUp(StateVar* var, int32_t d) {
  int32_t c = wrapAdd(var->value, d);
  if (c > var->maximum) c = var->maximum;
  return offer(var, c);
}

int svStepDown(StateVar* var, int32_t d) {
  int32_t c = wrapSub(var->value, d);
  if (c < var->minimum) c = var->minimum;
  return offer(var, c);
}

int svStepWrap(StateVar* var, int32_t d) {
  int32_t c = wrapAdd(var->value, d);
  if (c > var->maximum) c = var->minimum;
  if (c < var->minimum) c = var->maximum;
  SvFilterFn filter = reinterpret_cast<SvFilterFn>(callbackAt(var->filter));
  if (filter) c = filter(var, c);
  return offer(var, c);
}

int svSetToMax(StateVar* var) {
  if (var->maximum < var->minimum) return -1;
  return offer(var, var->maximum);
}

int svSetToMin(StateVar* var) {
  if (var->minimum > var->maximum) return -1;
  return offer(var, var->minimum);
}

int svReset(StateVar* var) {
  offer(var, var->defaultValue);
  return 0;
}

int svSetMin(StateVar* var, int32_t m) {
  var->minimum = m;
  if (var->defaultValue < m) var->defaultValue = m;
  if (var->value < m && m <= var->maximum) commit(var, m);
  return 0;
}

int svSetMax(StateVar* var, int32_t m) {
  var->maximum = m;
  if (var->defaultValue > m) var->defaultValue = m;
  if (var->value > m && m >= var->minimum) commit(var, m);
  return 0;
}

int svSetRange(StateVar* var, int32_t defaultValue, int32_t minimum, int32_t maximum) {
  if (maximum < minimum) return -1;
  var->defaultValue = defaultValue;
  var->minimum = minimum;
  var->maximum = maximum;
  if (var->defaultValue < minimum)
    var->defaultValue = minimum;
  else if (var->defaultValue > maximum)
    var->defaultValue = maximum;
  return 0;
}

SvValidateFn svSetValidate(StateVar* var, SvValidateFn fn) { return swapCallback(&var->validate, fn); }
SvFilterFn svSetFilter(StateVar* var, SvFilterFn fn) { return swapCallback(&var->filter, fn); }
SvChangeFn svSetOnChange(StateVar* var, SvChangeFn fn) { return swapCallback(&var->onChange, fn); }

void svClearChanged(StateVar* var) { var->changed = 0; }

StateVarGroup* svNewGroup(const char* name) {
  StateVarGroup* group = (StateVarGroup*)utAlloc((int32_t)sizeof(StateVarGroup));
  if (!group) return nullptr;
  if (name) strncpy(group->name, name, sizeof group->name - 1);
  return group;
}

int svAddToGroup(StateVarGroup* group, StateVar* var) {
  if (!group || !var) return -1;
  int32_t link = sFreeLink;
  if (link)
    sFreeLink = sLinks[link].nextFree;
  else if (sLinksUsed < kSvMaxLinks)
    link = sLinksUsed++;
  else
    utFatal("Too many grouped state variables");
  sLinks[link] = {var, group, 0};
  var->next = group->head;
  group->head = link;
  group->members++;
  return 0;
}

// The variable of a link of this group, or null when the link is not one.
static StateVar* memberAt(const StateVarGroup* group, int32_t link) {
  if (link <= 0 || link >= sLinksUsed || sLinks[link].group != group) return nullptr;
  return sLinks[link].var;
}

int svResetGroup(StateVarGroup* group) {
  if (!group) return 0;
  int32_t link = group->head;
  for (int32_t n = 0; n < group->members; n++) {
    StateVar* var = memberAt(group, link);
    if (!var) break;
    link = var->next;
    svReset(var);
  }
  return 0;
}

int svFreeGroup(StateVarGroup* group) {
  if (!group) return 0;
  for (int32_t link = 1; link < sLinksUsed; link++) {
    if (sLinks[link].group != group) continue;
    sLinks[link].var->next = 0;
    sLinks[link] = {nullptr, nullptr, sFreeLink};
    sFreeLink = link;
  }
  utFree(group);
  return 0;
}
