// Which sound goes into which channel: the 48 sound names, the channel
// table, the sound libraries (the default one and one per aircraft type,
// each overridable by loose WAVE files and aliased through its string
// table) and the volumes of the sound settings.
#pragma once
#include <cstdint>

#include "platform/res/pf_resource.h"

enum {
  SD_SOUND_NAMES = 48,
  SD_FIRST_ID = 1000,  // a sound's resource id: 1000 + its index in the names
};

// Channels by role.
enum SoundChannel {
  SC_ENGINE1 = 0, SC_ENGINE2, SC_ENGINE3, SC_ENGINE4, SC_GUN, SC_CANNON, SC_ORD, SC_PING, SC_STALL,
  SC_EXP1, SC_EXP2, SC_EXP3, SC_SECONDARY, SC_BOMB, SC_ROCKET, SC_GEAR, SC_DEATH, SC_BAIL, SC_SCREECH,
  SC_SCRAPE, SC_DAMAGE, SC_WIND, SC_BAYOPEN, SC_TURRET, SC_FLAK1, SC_FLAK2, SC_FLAK3, SC_START,
  SC_PING2, SC_PING3, SC_FLAPS, SC_GEXCEED, SC_OVRSPD, SC_GROLL, SC_AIRVENT, SC_WATRDUMP,
};

extern const char* const kSoundNames[SD_SOUND_NAMES];

// The channel table's fixed values of a channel: sound index (-1: filled by
// duplicating channel 0), category and whether it loops.
struct SoundChannelDef {
  int8_t sound;
  int8_t category;
  int8_t loops;
};
extern const SoundChannelDef kSoundChannels[36];

// The index of a sound name (compared exactly), or -1.
int sdSoundIndex(const char* name);

// Resolves one channel (see the five steps in sound_channels.cpp): 0 when a
// sound was loaded.
int sdResolveNodeSound(const char* aircraftName, PfResLib aircraftLibrary, int ch);
PfResLib sdDefaultLibrary();
// The stream volume (percent), for a raw-sample player.
int32_t sdStreamVolume();
