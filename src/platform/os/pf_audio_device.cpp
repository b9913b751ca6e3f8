// The system side of sound output: one SDL audio stream whose callback pulls
// the mixer, unless pulled mode leaves the pulling to the caller.
#include "platform/os/pf_audio.h"
#include "platform/os/pf_mixer_internal.h"

#include <SDL.h>

namespace {

struct AudioDevice {
  bool open;
  bool pulled;
  SDL_AudioDeviceID id;
};
AudioDevice gAudio;

void SDLCALL feed(void*, Uint8* stream, int len) {
  pfAudioPull((int16_t*)stream, len / 4);
}

}  // namespace

void pfAudioSetPulled(int on) { gAudio.pulled = on != 0; }

int pfAudioOpen() {
  if (gAudio.open) return 1;
  if (!gAudio.pulled) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{}, have{};
    want.freq = PF_AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = feed;
    gAudio.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (gAudio.id == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return 0;
    }
    SDL_PauseAudioDevice(gAudio.id, 0);
  }
  gAudio.open = true;
  return 1;
}

void pfAudioClose() {
  if (!gAudio.open) return;
  if (gAudio.id) {
    SDL_CloseAudioDevice(gAudio.id);  // no callback runs after this
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gAudio.id = 0;
  }
  gAudio.open = false;
  pfMixerReset();
  if (!gAudio.pulled) {
    int16_t drain[2];
    pfAudioPull(drain, 0);  // the device is gone: apply the releases here
  }
}

int pfAudioIsOpen() { return gAudio.open; }
