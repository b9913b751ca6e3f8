// Between the mixer and the audio device.
#pragma once

// Releases every buffer (the device is closing).
void pfMixerReset();
