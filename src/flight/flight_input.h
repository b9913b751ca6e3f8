// Flight input: the stick and the keyboard turned into flight controls once a
// frame, and the key commands of the key map's functions.
#pragma once
#include <cstdint>

struct FlightInputState {
  uint32_t prevStickButtons;  // the stick's buttons in the last frame, for press edges
  int32_t keyboardRudder;     // -1000..1000 in steps of 100
  int32_t stickSet;           // 0..3
  int32_t prevWeaponCycle;
  int32_t lastKeyTimeMs;
  int32_t screenshotCount, lastScreenshotMs;
  int32_t lastViewIndex;
  int32_t zoom;               // cockpit zoom, 10..100
  int32_t viewRange;          // 0..4
  int32_t paused;
  int32_t wheelBrakesHeld;
};
extern FlightInputState gFlightInput;

// Back to the program-start state.
void fcResetFlightInput();
// The commands of every key, in or out of flight: 1 when handled.
int fcKeyCommand(int32_t function);
// The commands of a pilot in his aircraft: 1 when handled.
int fcAircraftKeyCommand(int32_t function);
// A key function from the message console window: fcKeyCommand, then while
// flying the pilot's commands. 1 when handled.
int fcConsoleKeyCommand(int32_t function);
// What the keys reach of the interface above the flight: the radio on which
// typed lines go out (0..3) with the radio tuner, the console's size and
// edge, the key reference. Null entries do nothing.
struct FcInterfaceKeys {
  void (*selectRadio)(int32_t radio);
  void (*toggleConsoleSize)();
  void (*toggleConsoleExtra)();
  void (*openKeyReference)();
};
void fcSetInterfaceKeys(const FcInterfaceKeys* keys);
// The view index of the held view keys (1 forward, 2 left, 4 back, 8 right,
// 16 up and their combinations).
int fcHoldDownViews();
