// The flight model's values for the sound step and force feedback: the
// readers the devices call through their flight link (devices/sound_inputs.h).
#pragma once

struct SoundFlightLink;

// The flight's readers, to hand to sdSetFlightLink.
const SoundFlightLink* fmSoundFlightLink();
