// The sound events that touch one channel.
#include <algorithm>

#include "devices/sound.h"
#include "devices/sound_channels.h"
#include "devices/sound_engine.h"
#include "core/steplog.h"

namespace {

// A channel that is already sounding is left alone, so a caller may repeat the call without
// restarting the sound. Gives 0 with sound off, 1 when already playing, else what sdPlay returns.
int start(int ch) {
  if (!gSoundOn) return 0;
  if (sdIsPlaying(ch)) return 1;
  return sdPlay(ch);
}

void stop(int ch) {
  if (gSoundOn && sdIsPlaying(ch)) sdStop(ch);
}

void play(int ch) {
  if (gSoundOn) sdPlay(ch);
}

// Reads the volume stored in the node, so a channel turned down to 0 there is not started at all.
void playIfAudible(int ch) {
  if (gSoundOn && gSoundNodes[ch].volume > 0) sdPlay(ch);
}

// A level in percent of the channel's base volume.
void level(int ch, int lvl) {
  if (!gSoundOn) return;
  lvl = std::min(lvl, 100);
  SoundNode& n = gSoundNodes[ch];
  // Negative levels count as 0; level 50 on a base volume of 80 gives 50 * 80 / 100 = 40. Level 0
  // does not stop the channel, which is left to the stop calls.
  n.volume = (lvl < 0 ? 0 : lvl * n.baseVolume) / 100;
  if (sdIsPlaying(ch)) sdUpdate(ch);
  else sdPlay(ch);
}

}  // namespace

int sdGunStart() { return start(SC_GUN); }
void sdGunStop() { stop(SC_GUN); }
void sdCannonStart() { start(SC_CANNON); }
void sdCannonStop() { stop(SC_CANNON); }
void sdAirVentStart() { start(SC_AIRVENT); }
void sdAirVentStop() { stop(SC_AIRVENT); }
void sdWaterDumpStart() { start(SC_WATRDUMP); }
void sdWaterDumpStop() { stop(SC_WATRDUMP); }
void sdTurretStart() { start(SC_TURRET); }
void sdTurretStop() { stop(SC_TURRET); }
void sdBellyScrapeStart() { start(SC_SCRAPE); }
void sdBellyScrapeStop() { stop(SC_SCRAPE); }
void sdWindStart() { start(SC_WIND); }
void sdWindStop() { stop(SC_WIND); }
void sdGroundRollStart() { start(SC_GROLL); }
void sdGroundRollStop() { stop(SC_GROLL); }
// Goes through start, not play, so a second call while the sound runs does not begin it again.
void sdPlayBombBay() { start(SC_BAYOPEN); }
void sdPlayDeath() { play(SC_DEATH); }
void sdPlayGear() { play(SC_GEAR); }
void sdPlayBail() { play(SC_BAIL); }
void sdPlayGearTouch() { play(SC_SCREECH); }
void sdPlayDamage() { play(SC_DAMAGE); }
void sdPlayEngineStart() {
  ssLogStep("sdPlayEngineStart");
  playIfAudible(SC_START);
}
void sdOverStressStart() { playIfAudible(SC_GEXCEED); }
void sdOverStressStop() { stop(SC_GEXCEED); }
void sdFlapsStart() { playIfAudible(SC_FLAPS); }
void sdFlapsStop() { stop(SC_FLAPS); }
void sdStallLevel(int lvl) { level(SC_STALL, lvl); }
void sdStallStop() { stop(SC_STALL); }
void sdOverSpeedLevel(int lvl) { level(SC_OVRSPD, lvl); }
void sdOverSpeedStop() { stop(SC_OVRSPD); }

void sdGroundRollSpeed(int speed) {
  if (!gSoundOn) return;
  speed = std::clamp(speed, 0, 150);
  if (speed == 0) {
    stop(SC_GROLL);
    return;
  }
  if (sdIsPlaying(SC_GROLL)) sdUpdate(SC_GROLL);
  else sdPlay(SC_GROLL);
  // Maps 1..150 to 5622..22050 Hz; speed 50 gives 100 * 22050 / 200 = 11025.
  int32_t hz = (speed + 50) * 22050 / 200;
  sdSetFrequency(SC_GROLL, hz);
  gSoundNodes[SC_GROLL].frequency = hz;
}

// The channel comes from the caller here, not from a constant, so it is checked against
// SD_CHANNELS before sdPlay gets it.
void sdPlayNode(int ch) {
  if (gSoundOn && ch >= 0 && ch < SD_CHANNELS) sdPlay(ch);
}

void sdPlayEngine() { play(SC_ENGINE1); }
void sdPlayOrd() { play(SC_ORD); }
void sdPlaySecondaryExplosion() { play(SC_SECONDARY); }
void sdPlayBombDrop() { play(SC_BOMB); }
void sdPlayRocketLaunch() { play(SC_ROCKET); }
void sdNoSound() {}
void sdNoSound2() {}
void sdNoSound3() {}
