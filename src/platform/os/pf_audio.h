// Sound output: a mixer of our own on one SDL audio stream. Sounds are
// buffers of 8- or 16-bit PCM (mono or stereo, any rate) with a volume in
// hundredths of a decibel (0 full, -10000 silent), a pan in hundredths of a
// decibel (positive quietens the left side, negative the right) and a
// playback frequency; each plays once or loops.
//
// The game thread calls every pfSound* function; the mixer runs on the audio
// thread (or on whoever calls pfAudioPull). The two meet only in a command
// queue taken under a short lock and in per-buffer atomics the mixer
// publishes (play cursor, playing flag), so no word is shared unguarded.
#pragma once
#include <cstdint>

enum {
  PF_AUDIO_RATE = 44100,    // output frames a second, stereo
  PF_SOUND_SLOTS = 64,      // buffers that can exist at once
  PF_VOLUME_SILENT = -10000,
  PF_PAN_LIMIT = 10000,
  PF_FREQUENCY_MIN = 100,
  PF_FREQUENCY_MAX = 100000,
};

// The format of a buffer: the 16 bytes of a PCM WAVEFORMAT.
struct PfWaveFormat {
  uint16_t tag;  // 1: PCM
  uint16_t channels;
  uint32_t rate;
  uint32_t bytesPerSecond;
  uint16_t blockAlign;
  uint16_t bits;
};
static_assert(sizeof(PfWaveFormat) == 16, "PfWaveFormat is a 16-byte WAVEFORMAT");

typedef int32_t PfSound;  // 0: none

// Opens the output: 1, or 0 when no audio device can be opened. While pulled
// mode is on, no device is opened and the caller pulls the mix itself.
int pfAudioOpen();
// Closes the output; every buffer is released.
void pfAudioClose();
int pfAudioIsOpen();
// Pulled mode (tests, benchmarks): pfAudioOpen opens no system device.
void pfAudioSetPulled(int on);
// Mixes the next frames of output (interleaved stereo, left first) on the
// calling thread. Only one thread may pull at a time; with a system device
// open, its audio thread is that thread.
void pfAudioPull(int16_t* stereo, int frames);
// Mixes into floats (-1..1 per full-scale sample), for measurements.
void pfAudioPullFloat(float* stereo, int frames);

// A buffer of the format and size in bytes (PCM only, 1 or 2 channels, 8 or
// 16 bits, rate 100..100000), silent (128 for 8-bit data); 0 when the format
// is refused or every slot is in use. Stopped, at position 0, full volume,
// centre pan, the format's own rate.
PfSound pfSoundCreate(const PfWaveFormat* format, uint32_t bytes);
// A second buffer playing the same data with its own position and controls.
PfSound pfSoundDuplicate(PfSound source);
void pfSoundRelease(PfSound sound);
// Copies n bytes in at offset (cut at the buffer's end); 1, or 0 for a bad
// buffer or an offset past the end.
int pfSoundWrite(PfSound sound, uint32_t offset, const void* data, uint32_t n);
// Each answers 1, or 0 for a bad buffer. Play starts at the current position.
int pfSoundPlay(PfSound sound, int loop);
int pfSoundStop(PfSound sound);
int pfSoundSetPosition(PfSound sound, uint32_t bytes);
// Clamped to -10000..0, -10000..10000 and 100..100000; a frequency of 0 is
// the format's own rate.
int pfSoundSetVolume(PfSound sound, int32_t hundredthsDb);
int pfSoundSetPan(PfSound sound, int32_t hundredthsDb);
int pfSoundSetFrequency(PfSound sound, uint32_t hz);
// 1 playing, 0 stopped, -1 bad buffer; the play cursor in bytes (a one-shot
// buffer that reached its end stops at position 0).
int pfSoundStatus(PfSound sound, uint32_t* position);
uint32_t pfSoundSize(PfSound sound);

// The gains the mixer gives a volume and a pan (left, right), for tests.
double pfVolumeGain(int32_t hundredthsDb);
void pfPanGains(int32_t pan, double* left, double* right);
