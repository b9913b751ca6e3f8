// The channel table, the sound libraries and the sound settings.
#include "devices/sound_channels.h"
#include "devices/sound.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "devices/sound_engine.h"
#include "devices/sound_inputs.h"
#include "devices/voice.h"
#include "core/config.h"
#include "platform/os/pf_path.h"
#include "core/steplog.h"
#include "core/console.h"

// Decides which sound each channel holds and how loud it is. sdInit fills the channels from the
// default library; sdLoadPlaneSounds later replaces them for an aircraft, with sdResolveNodeSound
// trying loose files, libraries and aliases in turn. Both finish by applying the volume settings,
// because freeing a channel clears its volumes. The library handles, the loaded aircraft type and
// the voice hold are shared in gLib, and the libraries must outlive the channels whose images lie
// inside them.
const char* const kSoundNames[SD_SOUND_NAMES] = {
    "ENGINE", "GUN",     "CANNON",  "ORD",     "EXP1",    "EXP2",    "EXP3",    "SECOND",
    "BOMB",   "ROCKET",  "GEAR",    "PING",    "STALL",   "DEATH",   "BAIL",    "SCREECH",
    "SCRAPE", "DAMAGE",  "WIND",    "BAYOPEN", "TURRENT", "FLAK1",   "FLAK2",   "FLAK3",
    "START",  "PING2",   "PING3",   "FLAPS",   "GEXCEED", "OVRSPD",  "INLINE1", "INLINE2",
    "INLINE3", "RADIAL1", "RADIAL2", "RADIAL3", "JETENG",  "30CAL1",  "30CAL2",  "50CAL1",
    "50CAL2", "20MM1",   "20MM2",   "30MM",    "30MM2",   "GROLL",   "AIRVENT", "WATRDUMP"};

// Indexed by channel; the first value is an index into kSoundNames. Channel 8 holds {12, 2, 1}:
// sound 12 is STALL, its resource id is 1012, and it loops.
const SoundChannelDef kSoundChannels[SD_CHANNELS] = {
    {0, 1, 1},  {-1, 3, 1}, {-1, 2, 1}, {-1, 3, 1}, {1, 2, 1},  {2, 2, 1},  {3, 3, 0},  {11, 2, 0},
    {12, 2, 1}, {4, 3, 0},  {5, 3, 0},  {6, 3, 0},  {4, 3, 0},  {8, 4, 0},  {9, 4, 0},  {10, 4, 0},
    {13, 4, 0}, {13, 4, 0}, {15, 4, 0}, {16, 4, 1}, {17, 3, 0}, {18, 1, 1}, {19, 3, 0}, {20, 1, 1},
    {21, 3, 0}, {22, 3, 0}, {23, 3, 0}, {24, 3, 0}, {25, 2, 0}, {26, 2, 0}, {27, 4, 1}, {28, 2, 0},
    {29, 3, 1}, {45, 3, 1}, {46, 3, 1}, {47, 3, 1}};

namespace {

enum { ALIAS_CHARS = 255, PATH_CHARS = 300 };

struct LibraryState {
  PfResLib defaultLibrary;
  PfResLib aircraftLibrary;  // the default library when the aircraft has none
  int32_t planeType;         // whose sounds are loaded, -1 none
  int32_t streamVolume;
  int32_t voiceHold;
};
// Plane type -1 keeps the first sdLoadPlaneSounds from taking its early return for an aircraft
// already loaded.
LibraryState gLib = {0, 0, -1, 0, 0};

// The channel's fixed values, as at program start.
void setTableEntry(int ch) {
  SoundNode& n = gSoundNodes[ch];
  const SoundChannelDef& d = kSoundChannels[ch];
  // Id 0 marks engines 2 to 4, which sdInit skips when loading and fills by duplication.
  n.resourceId = d.sound < 0 ? 0 : SD_FIRST_ID + d.sound;
  n.category = d.category;
  n.loop = d.loops ? -1 : 1;
}

// A name safe to put in a path: letters, digits, '_' and '-' only.
bool plainName(const char* s) {
  // Accepts 1 to 31 characters. Dots and separators are refused, so a name can't lead out of the
  // sounds folder.
  if (!s || !*s || strlen(s) > 31) return false;
  for (; *s; s++)
    if (!isalnum((unsigned char)*s) && *s != '_' && *s != '-') return false;
  return true;
}

// A loose file, when it exists (the program's paths: "\\" separates, case
// is found as on the disk).
int loadLoose(int ch, const char* path) {
  // Opened only to learn whether the file exists; sdLoadNode opens it again. Note the result: 1
  // means loaded here, while sdLoadNode reports success as 0.
  FILE* f = pfOpenFile(path, "rb");
  if (!f) return 0;
  fclose(f);
  return sdLoadNode(ch, 0, gSoundNodes[ch].resourceId, path) == 0;
}

PfResLib loadLibrary(const char* name) {
  char path[PATH_CHARS];
  snprintf(path, sizeof path, "sounds\\%s.%s", name, "DLL");
  return pfResLoad(path);
}

void freeAircraftLibrary() {
  // Both handles may be the same library, which must survive an aircraft change and be freed only
  // once, by sdShutdown.
  if (gLib.aircraftLibrary && gLib.aircraftLibrary != gLib.defaultLibrary) pfResFree(gLib.aircraftLibrary);
  gLib.aircraftLibrary = gLib.defaultLibrary;
}

}  // namespace

PfResLib sdDefaultLibrary() { return gLib.defaultLibrary; }
int32_t sdStreamVolume() { return gLib.streamVolume; }

int sdSoundIndex(const char* name) {
  for (int i = 0; i < SD_SOUND_NAMES; i++)
    if (!strcmp(kSoundNames[i], name)) return i;
  return -1;
}

int sdInit() {
  if (ssLogStep("sdInit")) return 0;  // a test drives the session's failure path
  for (int ch = 0; ch < SD_CHANNELS; ch++) setTableEntry(ch);
  // Without an output device the session still starts: the result is 1 and gSoundOn stays 0.
  if (!sdCreateDevice()) {
    gSoundOn = 0;
    return 1;
  }
  gSoundOn = 1;
  gLib.defaultLibrary = loadLibrary("SOUND");
  if (!gLib.defaultLibrary) apPrint(1, "\nhDefaultSoundLibrary load failed.");
  gLib.aircraftLibrary = 0;
  gLib.planeType = -1;
  for (int ch = 0; ch < SD_CHANNELS; ch++) {
    sdNodeDefaults(ch);
    if (gSoundNodes[ch].resourceId) sdLoadNode(ch, gLib.defaultLibrary, gSoundNodes[ch].resourceId, nullptr);
  }
  // Comes after the loading loop because a duplicate needs engine 1's buffer to exist.
  for (int ch = SC_ENGINE2; ch <= SC_ENGINE4; ch++) sdDuplicateNode(ch, SC_ENGINE1);
  SoundSettings settings;
  cfReadSound(&settings);
  sdApplyVolumes(&settings);
  return 1;
}

void sdShutdown() {
  ssLogStep("sdShutdown");
  if (!gSoundOn) return;
  gSoundOn = 0;
  // Precedes the freeing of the libraries, since kept images may point into their memory.
  sdDestroyDevice();
  freeAircraftLibrary();
  if (gLib.defaultLibrary) pfResFree(gLib.defaultLibrary);
  gLib.defaultLibrary = gLib.aircraftLibrary = 0;
  gLib.planeType = -1;
  gLib.voiceHold = 0;
  for (int ch = 0; ch < SD_CHANNELS; ch++)
    if (gSoundNodes[ch].resourceId) sdFreeNode(ch);
  vxShutdown();
}

void sdApplyVolumes(const SoundSettings* s) {
  int32_t master = s->levels[0];
  gLib.streamVolume = master * s->levels[CF_SOUND_LEVELS - 1] / 100;
  for (int ch = 0; ch < SD_CHANNELS; ch++) {
    SoundNode& n = gSoundNodes[ch];
    // Percent of a percent, rounded down: master 80 and channel level 50 give 40. Only the node
    // changes here; the mixer gets the value at the next play or update.
    n.baseVolume = n.volume = master * s->levels[1 + ch] / 100;
  }
  // Overwrites the follower's own level from the loop above, so EXP2 and EXP3 sound as loud as
  // EXP1 whatever their settings hold.
  auto follow = [](int ch, int leader) {
    gSoundNodes[ch].baseVolume = gSoundNodes[leader].baseVolume;
    gSoundNodes[ch].volume = gSoundNodes[leader].volume;
  };
  follow(SC_EXP2, SC_EXP1);
  follow(SC_EXP3, SC_EXP1);
  follow(SC_FLAK2, SC_FLAK1);
  follow(SC_FLAK3, SC_FLAK1);
  for (int ch = SC_ENGINE2; ch <= SC_ENGINE4; ch++) follow(ch, SC_ENGINE1);
}

// The first that succeeds wins:
//  1. the loose file sounds\<aircraft>\<sound>.wav;
//  2. the sound's WAV resource in the aircraft library;
//  3. an alias: the aircraft library's string of the sound's id, upper-cased,
//     naming one of the 48 sounds (else the sound itself);
//  4. the loose file sounds\<alias>.wav;
//  5. the alias's WAV resource in the default library.
int sdResolveNodeSound(const char* aircraftName, PfResLib aircraftLibrary, int ch) {
  if (ch < 0 || ch >= SD_CHANNELS) return 1;
  int32_t id = gSoundNodes[ch].resourceId;
  // Keeps the index into kSoundNames within 0 to 47 and refuses the id 0 of an unfilled engine
  // channel.
  if (id < SD_FIRST_ID || id >= SD_FIRST_ID + SD_SOUND_NAMES) return 1;
  char path[PATH_CHARS];
  if (plainName(aircraftName)) {
    snprintf(path, sizeof path, "sounds\\%s\\%s.wav", aircraftName, kSoundNames[id - SD_FIRST_ID]);
    if (loadLoose(ch, path)) return 0;
  }
  if (aircraftLibrary && sdLoadNode(ch, aircraftLibrary, id, nullptr) == 0) return 0;
  int32_t alias = id;
  char text[ALIAS_CHARS + 1];
  if (aircraftLibrary && pfLoadString(aircraftLibrary, (uint16_t)id, text, sizeof text) > 0) {
    for (char* c = text; *c; c++) *c = (char)toupper((unsigned char)*c);
    // For the gun, id 1001, a string "50cal1" becomes "50CAL1", index 39, so steps 4 and 5 look
    // for sounds\50CAL1.wav and resource 1039. The node keeps id 1001, ready for the next
    // aircraft.
    int index = sdSoundIndex(text);
    if (index >= 0) alias = SD_FIRST_ID + index;
  }
  snprintf(path, sizeof path, "sounds\\%s.wav", kSoundNames[alias - SD_FIRST_ID]);
  if (loadLoose(ch, path)) return 0;
  return sdLoadNode(ch, gLib.defaultLibrary, alias, nullptr);
}

void sdLoadPlaneSounds(int planeType) {
  if (!gSoundOn || planeType == gLib.planeType) return;
  gLib.planeType = planeType;
  freeAircraftLibrary();
  const char* name = sdPlaneName(planeType);
  PfResLib lib = plainName(name) ? loadLibrary(name) : 0;
  // With no library of its own, the aircraft runs through the same steps against the default one.
  gLib.aircraftLibrary = lib ? lib : gLib.defaultLibrary;
  for (int ch = SC_ENGINE1; ch <= SC_ENGINE4; ch++) sdFreeNode(ch);
  // Freeing a duplicate sets its id to 0 and copying gave it engine 1's, so the fixed values are
  // restored before refilling.
  for (int ch = SC_ENGINE1; ch <= SC_ENGINE4; ch++) setTableEntry(ch);
  sdResolveNodeSound(name, gLib.aircraftLibrary, SC_ENGINE1);
  for (int ch = SC_ENGINE2; ch <= SC_ENGINE4; ch++) sdDuplicateNode(ch, SC_ENGINE1);
  for (int ch = SC_ENGINE1; ch <= SC_ENGINE4; ch++) {
    sdSetFrequency(ch, 6000);
    // sdSetFrequency changes just the buffer; without this copy the next sdUpdate would apply the
    // node's old value.
    gSoundNodes[ch].frequency = 6000;
  }
  for (int ch = SC_GUN; ch < SD_CHANNELS; ch++) {
    // Clears volumes and frequency but leaves the id of a channel that is no duplicate, which the
    // next call needs.
    sdFreeNode(ch);
    sdResolveNodeSound(name, gLib.aircraftLibrary, ch);
  }
  SoundSettings settings;
  cfReadSound(&settings);
  sdApplyVolumes(&settings);
}

int sdHoldForVoice() {
  // Holds don't nest: a second call does nothing, and one resume ends the hold.
  if (!gSoundOn || gLib.voiceHold) return 0;
  gLib.voiceHold = 1;
  for (int ch = 0; ch < SD_CHANNELS; ch++) sdHoldNode(1, ch);
  return 0;
}

int sdResumeAfterVoice() {
  if (!gLib.voiceHold) return 0;
  gLib.voiceHold = 0;
  for (int ch = 0; ch < SD_CHANNELS; ch++) sdHoldNode(0, ch);
  return 0;
}
