// The brain under every computer-flown pilot: a name, a log, sixteen skill
// values, its contacts and a stack of up to sixteen maneuvers that runs from
// the top down every update.
#pragma once
#include <cstdint>

#include "ai/ai_containers.h"
#include "ai/pilot_log.h"

constexpr int kStackDepth = 16;
constexpr int kSkillCount = 16;
constexpr int kManeuverFirst = 0;
constexpr int kManeuverLast = 40;
constexpr int kManeuverTaxi = 39;

// param0 bits of a maneuver entry.
constexpr int32_t kManeuverDirection = 1;  // the maneuver's angles are taken positive
constexpr int32_t kManeuverKeep = 2;       // a done entry stays on the stack

// One entry of the maneuver stack.
struct ManeuverEntry {
  int32_t maneuver = 0;
  int32_t phase = 0;
  int32_t done = 0;
  int32_t level = 0;
  int32_t param0 = 0;
  // Parameters 1..6: floats as a maneuver reads them (working storage too).
  float param[7] = {};  // param[1]..param[6]; param[0] unused
  int DirectionFlag() const { return param0 & kManeuverDirection; }
};

// The maneuver's name; ids below 0 read as "FIRST", above 40 as "LAST".
const char* aiManeuverName(int id);

class PilotBase : public AiObject {
 public:
  PilotBase();
  ~PilotBase() override;
  PilotBase(const PilotBase&) = delete;
  PilotBase& operator=(const PilotBase&) = delete;

  virtual void Reset();
  virtual void SetTimeStep(double dt);
  virtual void Destroy();
  virtual int IsActive() const { return active; }
  virtual int SkillCount() const { return kSkillCount; }
  // Replaces the stack by one entry; an id outside 1..39 is logged and ignored.
  virtual void SetManeuver(int id, int32_t param0, float p1, float p2, float p3);
  virtual void SetManeuverArgs(int id, int32_t param0, float p1, float p2, float p3, float p4, float p5, float p6);
  // One step of one entry.
  virtual void RunManeuver(ManeuverEntry* entry) = 0;
  // 1 for the pilot that stands for the player.
  virtual int IsPlayer() const { return 0; }

  // Pushes an entry: null, and nothing changes, when the stack is full.
  ManeuverEntry* PushManeuver(int id, int32_t param0, float p1, float p2, float p3);
  ManeuverEntry* PushManeuver8(int id, int32_t param0, float p1, float p2, float p3, float p4, float p5, float p6);
  ManeuverEntry* PopManeuver();
  ManeuverEntry* PopToLevel(int level);
  void ClearStack();
  // Runs every entry from the top down once; a done entry without the keep
  // bit is popped with everything above it.
  void RunStack();
  void DumpStack();
  // "NAME(phase)" of every entry from the bottom, joined by ':'.
  const char* StackText();

  void SetName(const char* name);
  const char* Name() const { return name; }
  int OpenLog();
  void CloseLog();
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const PilotLog& LogFile() const { return log_; }

  int SetSkill(int value, int index);
  int GetSkill(int index) const;

  void AddContact(int32_t id) { contacts.Add(id); }
  void RemoveContact(int32_t id) { contacts.Remove(id); }
  void ClearContacts() { contacts.Clear(); }

  int Top() const { return top; }
  ManeuverEntry* TopEntry() const { return topEntry; }
  ManeuverEntry* Entry(int index) { return index < 0 || index >= kStackDepth ? nullptr : &stack[index]; }

  int32_t id = -1;
  int32_t registryIndex = -1;
  int32_t side = 0;
  int32_t active = 1;
  const char* status = "NOTHING";
  int32_t mode = 0;
  float dt = 0, inverseDt = 0, elapsed = 0;
  TargetList contacts;
  int32_t skill[kSkillCount];

 protected:
  char name[16] = {};
  char statusBuffer[512] = {};
  ManeuverEntry stack[kStackDepth];
  int32_t top = -1;
  ManeuverEntry* topEntry = nullptr;
  PilotLog log_;

 private:
  ManeuverEntry* push(int id, int32_t param0, const float* params, int count);
};
