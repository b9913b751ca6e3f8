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
  int32_t talking;            // push-to-talk is on
  int32_t gunTrigger, ordnanceTrigger;  // as handed to the weapons this frame
  int32_t groundCover;        // ground cover shown
  int32_t editFocus;          // the keyboard focus was in an edit control last frame
};
extern FlightInputState gFlightInput;

// Back to the program-start state.
void fcResetFlightInput();
// The viewing range index (0..4, else 0) and the terrain detail it gives;
// the first argument is not used.
void fcSetViewRange(int32_t ignored, int32_t index);
// The commands of every key, in or out of flight: 1 when handled.
int fcKeyCommand(int32_t function);
// The commands of a pilot in his aircraft: 1 when handled.
int fcAircraftKeyCommand(int32_t function);
// A key function from the message console window: fcKeyCommand, then while
// flying the pilot's commands. 1 when handled.
int fcConsoleKeyCommand(int32_t function);
// The commands of a gunner: 1 when handled.
int fcGunnerKeyCommand(int32_t function);

// What the keys ask of the floors above the flight (the message console,
// the radio tuner, the key reference, the command line, the frame rate, the
// keyboard focus) goes through the flight's imports (flight_imports.h).

// The gun and ordnance triggers from the held keys, handed to the weapons.
void fcTriggers();
// Push-to-talk (online): the talk key starts and stops the microphone.
void fcPushToTalk();

// The view index of the held view keys (1 forward, 2 left, 4 back, 8 right,
// 16 up and their combinations).
int fcHoldDownViews();
