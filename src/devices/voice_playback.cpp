/*
 * Streams 8-bit voice samples through a ring of sound buffers. sdVoiceQueue appends to the buffer
 * at the write index, creating it on first use, while sdVoiceFrame compares the play cursor with
 * the fill count to play, stop or move on. Both share gVoice, and each index steps on once its
 * buffer is filled past the switch mark. sdVoiceReleaseBuffers puts the ring back to its starting
 * state.
 */
#include "devices/voice_playback.h"

#include "devices/sound_engine.h"
#include "platform/os/pf_audio.h"

namespace {

struct VoicePlayBuffers {
  PfSound buffer[VP_BUFFERS];
  // Bytes queued in each buffer, which is also the offset of the next write.
  int32_t fill[VP_BUFFERS];
  int32_t writeIndex, playIndex;
  int32_t playing;
};
VoicePlayBuffers gVoice;

}  // namespace

int32_t sdVoiceFill(int b) { return b >= 0 && b < VP_BUFFERS ? gVoice.fill[b] : 0; }
int sdVoiceWriteIndex() { return gVoice.writeIndex; }
int sdVoicePlayIndex() { return gVoice.playIndex; }

int sdVoiceQueue(const uint8_t* pcm, int32_t n) {
  if (!sdHasDevice() || n < 0 || n > VP_SWITCH_BYTES) return -1;
  int w = gVoice.writeIndex;
  if (!gVoice.buffer[w]) {
    PfWaveFormat f{1, 1, VP_RATE, VP_RATE, 1, 8};
    gVoice.buffer[w] = pfSoundCreate(&f, VP_BUFFER_BYTES);
    if (!gVoice.buffer[w]) return -2;
    pfSoundSetPosition(gVoice.buffer[w], 0);
    gVoice.fill[w] = 0;
  }
  // The fill count is at most 80,000 before a write of at most 80,000, so
  // every write lies within the 160,000 bytes.
  if (n) pfSoundWrite(gVoice.buffer[w], (uint32_t)gVoice.fill[w], pcm, (uint32_t)n);
  gVoice.fill[w] += n;
  // Exactly 80,000 bytes stay in this buffer; 80,001 move the writer on, with the next fill count
  // starting at 0.
  if (gVoice.fill[w] > VP_SWITCH_BYTES) {
    gVoice.writeIndex = (w + 1) % VP_BUFFERS;
    gVoice.fill[gVoice.writeIndex] = 0;
  }
  return 0;
}

int sdVoicePlay(const uint8_t* pcm, int32_t n) { return sdVoiceQueue(pcm, n); }

void sdVoiceFrame() {
  if (!sdHasDevice()) return;
  int p = gVoice.playIndex;
  PfSound b = gVoice.buffer[p];
  if (!b) return;
  uint32_t cursor = 0;
  pfSoundStatus(b, &cursor);
  int32_t fill = gVoice.fill[p];
  if (fill == 0) {
    pfSoundStop(b);
    gVoice.playing = 0;
  } else if ((int32_t)cursor < fill) {
    pfSoundPlay(b, 0);
    gVoice.playing = 1;
  } else if ((int32_t)cursor > fill) {
    // The cursor has run past the queued data. Parking it at the fill makes samples queued later
    // start at their first byte.
    pfSoundStop(b);
    pfSoundSetPosition(b, (uint32_t)fill);
    gVoice.playing = 0;
    if (fill > VP_SWITCH_BYTES) {
      gVoice.fill[p] = 0;
      pfSoundSetPosition(b, 0);
      gVoice.playIndex = (p + 1) % VP_BUFFERS;
      PfSound next = gVoice.buffer[gVoice.playIndex];
      if (next) {
        pfSoundSetPosition(next, 0);
        if (gVoice.fill[gVoice.playIndex] > 0) {
          pfSoundPlay(next, 0);
          gVoice.playing = 1;
        }
      }
    }
  }
}

void sdVoiceReleaseBuffers() {
  for (int i = 0; i < VP_BUFFERS; i++) {
    if (gVoice.buffer[i]) pfSoundRelease(gVoice.buffer[i]);
    gVoice.buffer[i] = 0;
    gVoice.fill[i] = 0;
  }
  gVoice.writeIndex = gVoice.playIndex = gVoice.playing = 0;
}
