// Playback of decoded voice: three streaming 8 kHz buffers filled in turn.
#pragma once
#include <cstdint>

enum {
  VP_BUFFERS = 3,
  VP_BUFFER_BYTES = 160000,
  VP_SWITCH_BYTES = 80000,  // a buffer filled past this hands over to the next
  VP_RATE = 8000,
};

// Queues n samples of 8-bit PCM: 0, -1 (no device, or n above 80,000), -2
// (the buffer could not be made).
int sdVoiceQueue(const uint8_t* pcm, int32_t n);
int sdVoicePlay(const uint8_t* pcm, int32_t n);
// Advances playback once a frame.
void sdVoiceFrame();
// Releases the three buffers (the device is going).
void sdVoiceReleaseBuffers();

// For tests: the fill count of a buffer, and the write and play indices.
int32_t sdVoiceFill(int buffer);
int sdVoiceWriteIndex();
int sdVoicePlayIndex();
