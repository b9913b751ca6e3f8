// The sound engine: the output device and the 36 static sound channels. Each
// channel keeps its sound's RIFF/WAVE image, plays it from a buffer of its
// own and remembers volume, frequency, pan and whether it should be playing,
// so the device can be given up (while the microphone is open) and rebuilt
// from the kept images.
#pragma once
#include <cstdint>

#include "platform/os/pf_audio.h"
#include "platform/res/pf_resource.h"

enum {
  SD_CHANNELS = 36,
  SD_NONE = -1,            // no channel
  SD_LOOSE_FILE = -1,      // source of a sound read from a loose file
  SD_DEFAULT_HZ = 22050,
  SD_DEFAULT_VOLUME = 100,
  SD_PAN_REACH = 640,      // the largest pan a position gives
};

// One sound channel; every field 32-bit. Links and handles are indices.
struct SoundNode {
  int32_t resourceId;     // 1000 + index in the sound names; 0: filled by duplicating
  int32_t category;       // 1..4
  int32_t loop;           // negative: loops; positive: plays once
  int32_t baseVolume;     // percent
  int32_t baseFrequency;  // Hz
  int32_t playing;        // 1 after a play request, 0 after a stop
  int32_t frequency;      // Hz; 0: the sound's own rate
  int32_t volume;         // percent, applied by the next play or update
  int32_t pan;            // hundredths of a decibel
  int32_t duplicate;      // 1 when the buffer duplicates another channel's
  int32_t held;           // 1 while held silent for incoming voice
  int32_t image;          // the kept image: 1 + the channel that owns it, 0 none
  int32_t source;         // resource library, or SD_LOOSE_FILE
  int32_t next, previous; // loaded-channel list: 1 + a channel, 0 none; previous -1: the list head
  PfSound buffer;         // 0: none
  int32_t formatOffset;   // where the format and samples lie in the image
  int32_t samplesOffset;
  int32_t sampleBytes;
};
static_assert(sizeof(SoundNode) == 19 * 4, "a channel is 19 words");

extern SoundNode gSoundNodes[SD_CHANNELS];
extern int32_t gSoundOn;

// Device.
int sdCreateDevice();   // 1 or 0
void sdReleaseDevice();
int sdRecreateDevice(); // 0, or -1 (a device exists, or none could be made)
int sdDestroyDevice();  // 1
int sdHasDevice();

// Channels (0..35).
int sdLoadNode(int ch, PfResLib library, int32_t resourceId, const char* path);  // 0, 1, -1 no device
void sdNodeDefaults(int ch);
int sdDuplicateNode(int target, int source);  // 0, -1 no device
void sdFreeNode(int ch);
int sdIsPlaying(int ch);
int sdPlay(int ch);
int sdStop(int ch);
int sdSetFrequency(int ch, int32_t hz);
int sdUpdate(int ch);
int sdSetPan(const int32_t position[3], int ch);
int sdPlayAt(const int32_t position[3], int ch);
void sdHoldNode(int hold, int ch);
// The loaded-channel list's first channel, or SD_NONE.
int sdFirstLoaded();

// The conversions of volume and position.
int32_t sdVolumeToDb(int32_t percent);
int32_t sdPanFromPosition(const int32_t position[3]);
