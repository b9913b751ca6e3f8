// What the devices need of the floors above them: the sound step and force
// feedback read the player's aircraft from the flight, and the voice
// family's talk requests reach the TALK window of the interface. One table,
// filled by the program once at start (src/shell/links.cpp); every entry is
// set there.
#pragma once
#include <cstdint>

struct SoundFlightInputs;

struct DevicesImports {
  // The flight's values for this frame's sound step (devices/sound_inputs.h).
  void (*readFlight)(SoundFlightInputs* out);
  // The directory name of an aircraft type, or null.
  const char* (*planeName)(int planeType);
  // The player's aircraft: its engine count (1..4) and failure category (0
  // monoplane, 1 biplane).
  int (*engineCount)();
  int (*failureCategory)();
  // The TALK window: a player asking to talk, whether it opens by itself on
  // a request, opening it, its waiting mark, and its partner and request lists.
  void (*addTalkRequest)(int32_t player);
  int (*talkAutoOpen)();
  int (*openTalkWindow)();
  void (*setTalkWaiting)(int waiting);
  void (*addTalkPartner)(int32_t player);
  void (*removeTalkRequest)(int32_t player);
  void (*removeTalkPartner)(int32_t player);
};

// Copies the table (the program's wiring and tests call it).
void dvSetImports(const DevicesImports* imports);
// The table in force.
extern DevicesImports gDevicesImports;
