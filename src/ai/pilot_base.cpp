/*
 * Holds what the computer-flown pilots share: the maneuver stack, time step, skills and log.
 * SetManeuver empties the stack and pushes one entry; further entries can be pushed on top of it.
 * RunStack hands the entries to the subclass's RunManeuver from the top down and pops those that
 * come back done. top and topEntry describe the same entry and are changed together, with -1 and
 * null for an empty stack.
 */
#include "ai/pilot_base.h"

#include <cstdarg>
#include <cstring>

// Indexed by maneuver id, so the order must follow the ids: 39 is TAXI, and 40, LAST, is the upper
// clamp.
static const char* const kManeuverNames[kManeuverLast + 1] = {
    "FIRST",        "STRAIGHT_AND_LEVEL", "STANDARD_TURN", "CLIMB",          "DESCEND",        "BREAK_TURN",
    "HARD_TURN",    "IMMELMAN",           "SPLIT_S",       "INVERT",         "EXTEND",         "JINK",
    "ENGAGE",       "ALIGN",              "RQ_EVADE",      "RQ_ENGAGE",      "FQ_ENGAGE",      "PURSUIT",
    "GUN_ATTACK",   "NAVIGATE",           "FORMATION",     "PULLUP",         "LEVEL_ROLL",     "PITCHED_ROLL",
    "WINGOVER",     "LEVEL_BOMB",         "INTERCEPT",     "CLIMBING_TURN",  "DESCENDING_TURN", "SNAP_ROLL",
    "CHANDELLE",    "AIRSHOW",            "AILERON_ROLL",  "EVADE",          "ZOOM",           "BARREL_ROLL",
    "SPIRAL_DIVE",  "TAKEOFF",            "LAND",          "TAXI",           "LAST",
};

const char* aiManeuverName(int id) {
  if (id < kManeuverFirst) id = kManeuverFirst;
  if (id > kManeuverLast) id = kManeuverLast;
  return kManeuverNames[id];
}

PilotBase::PilotBase() {
  for (int32_t& s : skill) s = 100;
}

PilotBase::~PilotBase() { CloseLog(); }

void PilotBase::Reset() {
  mode = 0;
  dt = inverseDt = elapsed = 0;
  active = 1;
  status = "NOTHING";
  contacts.Clear();
  top = -1;
  topEntry = nullptr;
  Log("----------%s------------", name);
}

void PilotBase::SetTimeStep(double step) {
  dt = (float)step;
  // The small addend keeps a step of 0 from dividing by zero; a step of 0.02 gives about 49.98
  // instead of 50.
  inverseDt = 1.0f / (dt + 0.00001f);
  elapsed += dt;
}

void PilotBase::Destroy() { Log("Destroy"); }

ManeuverEntry* PilotBase::push(int id, int32_t param0, const float* params, int count) {
  if (top >= kStackDepth - 1) return nullptr;
  ManeuverEntry& e = stack[++top];
  e.maneuver = id;
  e.level = top;
  e.param0 = param0;
  // Values start at param[1]; parameters past count stay as the entry last held them.
  for (int i = 0; i < count; i++) e.param[1 + i] = params[i];
  e.phase = 0;
  e.done = 0;
  topEntry = &e;
  DumpStack();
  return &e;
}

ManeuverEntry* PilotBase::PushManeuver(int id, int32_t param0, float p1, float p2, float p3) {
  const float p[3] = {p1, p2, p3};
  return push(id, param0, p, 3);
}

ManeuverEntry* PilotBase::PushManeuver8(int id, int32_t param0, float p1, float p2, float p3, float p4, float p5,
                                        float p6) {
  const float p[6] = {p1, p2, p3, p4, p5, p6};
  return push(id, param0, p, 6);
}

ManeuverEntry* PilotBase::PopManeuver() {
  if (top >= 0) top--;
  topEntry = top >= 0 ? &stack[top] : nullptr;
  DumpStack();
  return topEntry;
}

// Entries 0 to level stay, so -1 empties the stack. level must not be below -1: popping stops at
// -1 and the loop would not end.
ManeuverEntry* PilotBase::PopToLevel(int level) {
  while (top > level) PopManeuver();
  return topEntry;
}

void PilotBase::ClearStack() {
  top = -1;
  topEntry = nullptr;
  Log("Maneuver Stack Cleared");
}

void PilotBase::RunStack() {
  if (top < 0) return;
  // The index only goes down, so an entry pushed above i during the loop first runs on a later
  // call.
  for (int i = top; i >= 0; i--) {
    // Pops during the loop leave lower entries to visit; an entry above the
    // top now was popped and does not run.
    if (i > top) continue;
    ManeuverEntry* e = &stack[i];
    RunManeuver(e);
    // With three entries and entry 1 done, PopToLevel(0) removes entries 1 and 2. The i <= top
    // test skips an entry that already popped itself.
    if (e->done && !(e->param0 & kManeuverKeep) && i <= top) PopToLevel(i - 1);
  }
}

void PilotBase::DumpStack() {
  if (!log_.IsOpen()) return;
  Log("----   Maneuver Stack   ----");
  for (int i = 0; i <= top; i++) {
    const ManeuverEntry& e = stack[i];
    Log("%d: %s(%02d)  %lu  %5.3f %5.3f %5.3f %d", i, aiManeuverName(e.maneuver), e.phase,
        (unsigned long)(uint32_t)e.param0, e.param[1], e.param[2], e.param[3], e.level);
  }
  Log("---- End Maneuver Stack ----");
}

const char* PilotBase::StackText() {
  statusBuffer[0] = 0;
  size_t used = 0;
  for (int i = 0; i <= top; i++) {
    int n = snprintf(statusBuffer + used, sizeof statusBuffer - used, "%s%s(%02d)", i ? ":" : "",
                     aiManeuverName(stack[i].maneuver), stack[i].phase);
    // snprintf returns the length it wanted, so this catches an entry that was cut; the buffer
    // still ends in a zero.
    if (n < 0 || (size_t)n >= sizeof statusBuffer - used) break;
    used += n;
  }
  return statusBuffer;
}

void PilotBase::SetManeuver(int id, int32_t param0, float p1, float p2, float p3) {
  // Checked before the stack is cleared, so a bad id leaves the current maneuvers in place.
  if (id <= kManeuverFirst || id >= kManeuverLast) {
    Log("Invalid Maneuver Passed: %d", id);
    return;
  }
  ClearStack();
  PushManeuver(id, param0, p1, p2, p3);
  Log("Setting Maneuver To: %s", aiManeuverName(id));
}

void PilotBase::SetManeuverArgs(int id, int32_t param0, float p1, float p2, float p3, float p4, float p5, float p6) {
  if (id <= kManeuverFirst || id >= kManeuverLast) {
    Log("Invalid Maneuver Passed: %d", id);
    return;
  }
  ClearStack();
  PushManeuver8(id, param0, p1, p2, p3, p4, p5, p6);
  Log("Setting Maneuver To: %s", aiManeuverName(id));
}

void PilotBase::SetName(const char* text) {
  memset(name, 0, sizeof name);
  if (text) strncpy(name, text, sizeof name - 1);
}

int PilotBase::OpenLog() { return log_.Open(name); }

void PilotBase::CloseLog() { log_.Close(); }

void PilotBase::Log(const char* format, ...) {
  if (!log_.IsOpen()) return;
  va_list args;
  va_start(args, format);
  log_.WriteV(format, args);
  va_end(args);
}

int PilotBase::SetSkill(int value, int index) {
  if (value < 1) value = 1;
  if (value > 100) value = 100;
  if (index < 0) return 0;
  // An index past the end stores nothing yet still answers the count; only a negative one answers
  // 0. An override of SkillCount must not exceed kSkillCount, the array's size.
  if (index < SkillCount()) skill[index] = value;
  return SkillCount();
}

int PilotBase::GetSkill(int index) const { return index >= 0 && index < SkillCount() ? skill[index] : 0; }
