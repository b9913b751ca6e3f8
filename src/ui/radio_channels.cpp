// The four radios and the colours of their channels.
#include "core/config.h"
#include "ui/radio.h"

// The same defaults as radio.cfg's, which every session start reads.
int32_t gRadioChannels[CM_RADIOS] = {101, 100, 110, 100};
int32_t gCurrentRadio;
int32_t gIgnoreList[CM_IGNORES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                   -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void cmSelectRadio(int32_t radio) {
  if (radio >= 0 && radio < CM_RADIOS) gCurrentRadio = radio;
}

int32_t cmGetRadioChannel(int32_t radio) { return radio >= 0 && radio < CM_RADIOS ? gRadioChannels[radio] : -1; }

void cmSetRadioChannel(int32_t radio, int32_t channel) {
  if (radio >= 0 && radio < CM_RADIOS) gRadioChannels[radio] = channel;
}

int32_t cmChannelColor(int32_t channel) {
  // The country channels take the countries' colours (table entries 15..18).
  if (channel >= 1 && channel <= 99) return 13;
  if (channel == 100) return 4;
  if (channel >= 101 && channel <= 104) return 15 + (channel - 101);
  if (channel == 110) return 2;
  if (channel == 111) return 12;
  if (channel == 201) return 6;
  if (channel == 202) return 11;
  return 5;
}

void cmResetRadio() {
  RadioConfig defaults;
  cfDefaultRadio(&defaults);
  for (int i = 0; i < CM_RADIOS; i++) gRadioChannels[i] = defaults.channels[i];
  gCurrentRadio = 0;
  for (int32_t& entry : gIgnoreList) entry = CM_FREE_IGNORE;
}
