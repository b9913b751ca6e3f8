// The root of the AI classes. Every AI object answers its class number; the
// rest of the program reaches AI objects only through plain functions.
#pragma once

// Class numbers answered by Kind().
enum AiKind {
  kAiSentinel = -1,
  kAiValue = 0,       // vectors, records and other value classes
  kAiPtrArray = 1,
  kAiPlaneModel = 2,
  kAiNamed = 3,
  kAiPilot = 4,
  kAiFlight = 5,
  kAiDronePilot = 6,
  kAiPlayerPilot = 7,
};

class AiObject {
 public:
  virtual ~AiObject() = default;
  virtual int Kind() const { return kAiValue; }
};
