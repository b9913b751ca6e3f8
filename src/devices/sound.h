// Sound as the rest of the program sees it: the session start and end, the
// sounds of an aircraft, one small function per sound event and the
// per-frame sound step. Every event returns at once while sound is off (no
// output device could be opened at session start).
#pragma once
#include <cstdint>

struct SoundSettings;

// Session start (always non-zero) and end.
int sdInit();
void sdShutdown();
// The sounds of an aircraft type, at the start of each flight.
void sdLoadPlaneSounds(int planeType);
// The volumes of the sound settings (after reading them or after the sound
// setup page changed them).
void sdApplyVolumes(const SoundSettings* settings);
// All channels held silent while a remote player's voice plays; 0.
int sdHoldForVoice();
int sdResumeAfterVoice();

// The per-frame step: voice playback, engines, wind, belly scrape, queued
// hit sounds, voice sending.
void sdFrame();

// Events. "Start" plays a channel that is not playing, "stop" stops one that
// is, "play" restarts it.
int sdGunStart();  // the playing state or the play result
void sdGunStop();
void sdCannonStart();
void sdCannonStop();
void sdAirVentStart();
void sdAirVentStop();
void sdWaterDumpStart();
void sdWaterDumpStop();
void sdTurretStart();
void sdTurretStop();
void sdBellyScrapeStart();
void sdBellyScrapeStop();
void sdWindStart();
void sdWindStop();
void sdGroundRollStart();
void sdGroundRollStop();
void sdPlayBombBay();
void sdPlayDeath();
void sdPlayGear();
void sdPlayBail();
void sdPlayGearTouch();
void sdPlayDamage();
void sdPlayEngineStart();
void sdOverStressStart();
void sdOverStressStop();
void sdFlapsStart();
void sdFlapsStop();
// Level in percent of the base volume (at most 100; below 0 silent).
void sdStallLevel(int level);
void sdStallStop();
void sdOverSpeedLevel(int level);
void sdOverSpeedStop();
// The ground-roll sound at a speed in mph; 0 or less stops it.
void sdGroundRollSpeed(int mph);
// Positions are relative to the listener; only the pan follows from them.
void sdPlayFlakAt(const int32_t position[3]);
void sdPlayExplosionAt(const int32_t position[3]);
// Hit sounds of kind 0..2, played one per queue per frame (at most 60 wait).
void sdQueueHit(int kind);
void sdClearHits();
void sdPlayIndex(int channel);
void sdPlayNode(int channel);
void sdEnginesStop();
void sdWindLevel(int level);
void sdBellyScrapeLevel(int level);
void sdPlayEngine();
void sdPlayOrd();
void sdPlaySecondaryExplosion();
void sdPlayBombDrop();
void sdPlayRocketLaunch();
void sdNoSound();
void sdNoSound2();
void sdNoSound3();
