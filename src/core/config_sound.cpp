// sound.cfg: the volume levels of the sound settings.
#include "core/config.h"

#include "core/config_io.h"

// The labels of the levels: the master level, the sound channels in channel
// order, and none for the stream level.
static const char* const kSoundLabels[CF_SOUND_LEVELS] = {
    "Master Vol %", "Engine #1",     "Engine #2",     "Engine #3",    "Engine #4",   "Gun1",
    "Gun2",         "Cannon",        "Hit Sound",     "Stall",        "Explosion1",  "Explosion2",
    "Explosion3",   "Secondary Exp", "Bomb Drop",     "Rocket Launch", "Gear",       "Death",
    "Bail",         "Gear Touch",    "Belly Scrape",  "Damage",       "Wind",        "BombBay",
    "Turret",       "Flak1",         "Flak2",         "Flak3",        "Eng Start",   "2nd Hit Snd",
    "3rd Hit Snd",  "Flaps",         "OverStress",    "OverSpeed",    "Ground Roll", "Air Vent",
    "Water Dump",   nullptr};

void cfReadSound(SoundSettings* out) {
  for (int i = 0; i < CF_SOUND_LEVELS; i++) {
    out->labels[i] = kSoundLabels[i];
    out->levels[i] = 50;
  }
  FILE* file = cfOpen("sound.cfg", "rb");
  if (!file) {
    out->levels[0] = 75;
    return;
  }
  for (int32_t& level : out->levels) cfReadInt(file, &level);
  fclose(file);
}

int cfWriteSound(const SoundSettings* in) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "sound.cfg") != 0) return -1;
  for (int32_t level : in->levels) fprintf(writer.file, "%d\n", level);
  return cfEndWrite(&writer);
}
