// The sound engine's device and channel operations.
#include "devices/sound_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "devices/sound_wave.h"
#include "devices/voice_playback.h"
#include "platform/os/pf_path.h"
#include "core/alloc.h"
#include "core/console.h"

// Runs the sound channels over a single output device. Each channel has a node with its state and
// a mixer buffer; the WAVE image behind it is kept apart, so sdReleaseDevice can drop the buffers
// and sdRecreateDevice can rebuild them by walking the list of loaded channels. A duplicate shares
// its source's image and never frees it. Play requests are recorded in the node even while a
// channel is held or the device is gone, which lets looping sounds resume later.
SoundNode gSoundNodes[SD_CHANNELS];
int32_t gSoundOn;

namespace {

enum { LIST_HEAD = -1, MAX_FILE_BYTES = 16 << 20 };

// The kept image of a channel that owns one: a block read from a loose file
// (owned) or the bytes of a resource (owned by its library).
struct KeptImage {
  uint8_t* owned;
  // Equals owned for a loose file. For a resource owned stays null, so sdFreeNode won't free the
  // library's memory.
  const uint8_t* bytes;
  uint32_t size;
};

struct EngineState {
  int32_t device;  // the output is open
  int32_t head;    // first loaded channel, SD_NONE
  KeptImage images[SD_CHANNELS];
};
EngineState gEngine = {0, SD_NONE, {}};

bool validChannel(int ch) { return ch >= 0 && ch < SD_CHANNELS; }

// Links hold 1 + a channel (0: none); a first channel's previous is LIST_HEAD.
void link(int ch) {
  SoundNode& n = gSoundNodes[ch];
  // An empty list has head -1, giving next 0, the end mark. Linking 0 and then 4 leaves node 4
  // with next 1 and previous -1, and node 0 with previous 5.
  n.next = gEngine.head + 1;
  n.previous = LIST_HEAD;
  if (gEngine.head != SD_NONE) gSoundNodes[gEngine.head].previous = ch + 1;
  gEngine.head = ch;
}

// Works because a first channel carries -1 and the others at least 1, so 0 is left for unlinked.
bool linked(int ch) { return gSoundNodes[ch].previous != 0; }

void unlink(int ch) {
  SoundNode& n = gSoundNodes[ch];
  if (!linked(ch)) return;
  if (n.previous == LIST_HEAD) gEngine.head = n.next - 1;
  else gSoundNodes[n.previous - 1].next = n.next;
  // Also hands LIST_HEAD on to the successor when the first channel is removed.
  if (n.next) gSoundNodes[n.next - 1].previous = n.previous;
  n.next = n.previous = 0;
}

const KeptImage* imageOf(const SoundNode& n) {
  // Goes by n.image and not the channel's own number, so a duplicate finds its source's image. The
  // result is null once that owner has been freed.
  return n.image >= 1 && n.image <= SD_CHANNELS && gEngine.images[n.image - 1].bytes ? &gEngine.images[n.image - 1]
                                                                                     : nullptr;
}

// A buffer holding the channel's kept samples; 0 when the image has none or
// the mixer refuses them.
PfSound makeBuffer(SoundNode& n) {
  const KeptImage* img = imageOf(n);
  if (!img) return 0;
  const uint8_t *fmt, *samples;
  uint32_t length;
  if (!sdParseWave(img->bytes, img->size, &fmt, &samples, &length) || length == 0) return 0;
  // Kept as offsets from the start of the image, not as pointers.
  n.formatOffset = (int32_t)(fmt - img->bytes);
  n.samplesOffset = (int32_t)(samples - img->bytes);
  n.sampleBytes = (int32_t)length;
  PfWaveFormat format{};
  memcpy(&format, fmt, 14);  // a 14-byte WAVEFORMAT carries no sample size
  // The chunk's little-endian length field ends right before the format data; its low 16 bits are
  // enough here.
  uint32_t fmtLength = fmt[-4] | fmt[-3] << 8;
  if (fmtLength >= 16) memcpy(&format.bits, fmt + 14, 2);
  else if (format.channels) format.bits = (uint16_t)(8 * format.blockAlign / format.channels);
  PfSound s = pfSoundCreate(&format, length);
  if (s) pfSoundWrite(s, 0, samples, length);
  return s;
}

void releaseBuffer(SoundNode& n) {
  if (n.buffer) {
    pfSoundStop(n.buffer);
    pfSoundRelease(n.buffer);
  }
  n.buffer = 0;
}

}  // namespace

int sdHasDevice() { return gEngine.device; }
int sdFirstLoaded() { return gEngine.head; }

int32_t sdVolumeToDb(int32_t percent) {
  if (percent <= 0) return PF_VOLUME_SILENT;
  // Each halving costs 1000: 100 gives 0, 50 gives -1000, 25 gives -2000. Zero is handled above
  // because its logarithm is infinite, and values over 100 are clamped to 0.
  double db = 1000.0 * std::log2(percent / 100.0);
  return std::clamp<int32_t>((int32_t)std::trunc(db), PF_VOLUME_SILENT, 0);
}

int32_t sdPanFromPosition(const int32_t p[3]) {
  // Squares are taken in double, since 32-bit products would overflow for distant positions.
  double len = std::sqrt((double)p[0] * p[0] + (double)p[1] * p[1] + (double)p[2] * p[2]);
  int64_t n = (int64_t)len;
  if (n == 0) return 0;
  // The sideways share of the distance, scaled to 640: (300, 0, 400) has length 500 and gives 384.
  int64_t pan = (int64_t)p[0] * SD_PAN_REACH / n;
  return (int32_t)std::clamp<int64_t>(pan, -PF_PAN_LIMIT, PF_PAN_LIMIT);
}

int sdCreateDevice() {
  if (!gEngine.device) gEngine.device = pfAudioOpen();
  return gEngine.device;
}

void sdReleaseDevice() {
  for (int ch = 0; ch < SD_CHANNELS; ch++) {
    SoundNode& n = gSoundNodes[ch];
    if (n.buffer) releaseBuffer(n);
    // One-shot sounds are forgotten, while loops keep their flag so that sdRecreateDevice can
    // restart them.
    if (n.loop >= 0) n.playing = 0;
  }
  sdVoiceReleaseBuffers();
  if (gEngine.device) pfAudioClose();
  gEngine.device = 0;
}

int sdRecreateDevice() {
  if (gEngine.device) return -1;
  if (!sdCreateDevice()) {
    apPrint(1, "\nDirect sound primary  failed");
    return -1;
  }
  for (int ch = gEngine.head; ch != SD_NONE; ch = gSoundNodes[ch].next - 1) {
    SoundNode& n = gSoundNodes[ch];
    // Duplicates get a separate buffer here, built from the shared image. A channel that fails
    // stays in the list without a buffer.
    n.buffer = makeBuffer(n);
    if (!n.buffer) {
      apPrint(1, "\nCreate sound failed");
      continue;
    }
    if (n.loop < 0 && n.playing) {
      sdPlay(ch);
      sdUpdate(ch);
    }
  }
  return 0;
}

int sdDestroyDevice() {
  // Runs first, while the device is open; sdFreeNode then only has images and state left to clear.
  sdReleaseDevice();
  while (gEngine.head != SD_NONE) sdFreeNode(gEngine.head);
  return 1;
}

void sdNodeDefaults(int ch) {
  if (!validChannel(ch)) return;
  SoundNode& n = gSoundNodes[ch];
  n.baseFrequency = n.frequency = SD_DEFAULT_HZ;
  n.baseVolume = n.volume = SD_DEFAULT_VOLUME;
  n.pan = 0;
}

int sdLoadNode(int ch, PfResLib library, int32_t resourceId, const char* path) {
  if (!gEngine.device) return -1;
  if (!validChannel(ch)) return 1;
  SoundNode& n = gSoundNodes[ch];
  KeptImage& img = gEngine.images[ch];
  // Clears volumes, frequency and pan too, so a caller that reloads a channel must set them again
  // afterwards.
  if (linked(ch) || n.image) sdFreeNode(ch);
  img = KeptImage{};
  if (path) {
    FILE* f = pfOpenFile(path, "rb");
    if (!f) return 1;
    long size = (fseek(f, 0, SEEK_END) == 0) ? ftell(f) : -1;
    if (size > 0 && size <= MAX_FILE_BYTES && fseek(f, 0, SEEK_SET) == 0) {
      img.owned = (uint8_t*)utAlloc((int32_t)size);
      if (img.owned && fread(img.owned, 1, (size_t)size, f) == (size_t)size) {
        img.bytes = img.owned;
        img.size = (uint32_t)size;
      }
    }
    fclose(f);
    n.source = SD_LOOSE_FILE;
  } else {
    PfResource res = pfResFind(library, pfResNamed("WAV"), pfResNum((uint16_t)resourceId));
    // The bytes stay in the library, which must remain loaded as long as this channel keeps them.
    img.bytes = res ? (const uint8_t*)pfResLock(library, res) : nullptr;
    img.size = res ? pfResSize(library, res) : 0;
    n.source = (int32_t)library;
  }
  n.image = img.bytes ? ch + 1 : 0;
  // Reached after a short read: the block is freed and the missing image makes makeBuffer fail
  // below.
  if (!img.bytes && img.owned) {
    utFree(img.owned);
    img.owned = nullptr;
  }
  n.buffer = makeBuffer(n);
  if (!n.buffer) {
    sdFreeNode(ch);
    return 1;
  }
  link(ch);
  n.playing = n.held = 0;
  return 0;
}

int sdDuplicateNode(int target, int source) {
  if (!gEngine.device) return -1;
  if (!validChannel(target) || !validChannel(source) || target == source) return -1;
  if (linked(target)) sdFreeNode(target);
  SoundNode& t = gSoundNodes[target];
  // Copies the whole node, including the image number, volumes and playing state; links and buffer
  // are then replaced, as two channels must not share either.
  t = gSoundNodes[source];
  t.duplicate = 1;
  t.next = t.previous = 0;
  link(target);
  t.buffer = gSoundNodes[source].buffer ? pfSoundDuplicate(gSoundNodes[source].buffer) : 0;
  return 0;
}

void sdFreeNode(int ch) {
  if (!validChannel(ch)) return;
  SoundNode& n = gSoundNodes[ch];
  unlink(ch);
  if (n.duplicate) {
    // Returns the channel to its unfilled state; the image belongs to the source and is left
    // alone.
    n.resourceId = 0;
  } else {
    KeptImage& img = gEngine.images[ch];
    if (img.owned) utFree(img.owned);
    img = KeptImage{};
  }
  n.image = 0;
  n.source = 0;
  if (gEngine.device) releaseBuffer(n);
  n.buffer = 0;
  n.baseVolume = n.baseFrequency = n.playing = n.frequency = n.volume = n.pan = n.duplicate = n.held = 0;
  n.formatOffset = n.samplesOffset = n.sampleBytes = 0;
}

int sdIsPlaying(int ch) {
  if (!validChannel(ch) || !gEngine.device) return 0;
  SoundNode& n = gSoundNodes[ch];
  if (!n.playing) return 0;
  // A loop's flag is its state, but a one-shot ends by itself, so the mixer is asked and the flag
  // cleared once it has finished.
  if (n.loop < 0) return n.playing;
  if (n.buffer && pfSoundStatus(n.buffer, nullptr) == 1) return 1;
  n.playing = 0;
  return 0;
}

int sdPlay(int ch) {
  if (!validChannel(ch)) return 0;
  SoundNode& n = gSoundNodes[ch];
  // Only notes the request. A one-shot asked for during a hold is therefore played when the hold
  // ends.
  if (n.held || (!gEngine.device && n.loop < 0)) {
    n.playing = 1;
    return 0;
  }
  n.playing = 1;
  if (!n.buffer) return 0;
  pfSoundSetVolume(n.buffer, sdVolumeToDb(n.volume));
  pfSoundSetPosition(n.buffer, 0);
  pfSoundPlay(n.buffer, n.loop < 0);
  return 1;
}

int sdStop(int ch) {
  if (!validChannel(ch)) return 0;
  SoundNode& n = gSoundNodes[ch];
  int was = n.playing;
  n.playing = 0;
  if (n.buffer) pfSoundStop(n.buffer);
  // The flag may still be 1 for a one-shot that has run out, unless sdIsPlaying was called since.
  return was;
}

int sdSetFrequency(int ch, int32_t hz) {
  if (!validChannel(ch) || !gEngine.device || !gSoundNodes[ch].buffer) return 0;
  pfSoundSetFrequency(gSoundNodes[ch].buffer, (uint32_t)std::max(hz, 0));
  return 1;
}

int sdUpdate(int ch) {
  if (!gEngine.device) return -1;
  if (!validChannel(ch) || !gSoundNodes[ch].buffer) return 0;
  SoundNode& n = gSoundNodes[ch];
  pfSoundSetVolume(n.buffer, sdVolumeToDb(n.volume));
  if (n.frequency > 0) pfSoundSetFrequency(n.buffer, (uint32_t)n.frequency + 1);
  // The buffer was just set one hertz higher, so this call always brings it a changed value;
  // frequency 0 skips that step.
  pfSoundSetFrequency(n.buffer, (uint32_t)std::max(n.frequency, 0));
  return 1;
}

int sdSetPan(const int32_t position[3], int ch) {
  if (!gEngine.device || !validChannel(ch)) return 0;
  SoundNode& n = gSoundNodes[ch];
  n.pan = sdPanFromPosition(position);
  if (n.buffer) pfSoundSetPan(n.buffer, n.pan);
  return 1;
}

int sdPlayAt(const int32_t position[3], int ch) {
  if (!gEngine.device) return -1;
  if (!validChannel(ch) || !gSoundNodes[ch].buffer) return 0;
  sdSetPan(position, ch);
  return sdPlay(ch);
}

void sdHoldNode(int hold, int ch) {
  if (!validChannel(ch)) return;
  SoundNode& n = gSoundNodes[ch];
  if ((n.held != 0) == (hold != 0)) return;
  if (hold) {
    n.held = 1;
    if (n.playing) {
      if (n.buffer) pfSoundStop(n.buffer);
      // A one-shot cut off by the hold is dropped, while a loop keeps its flag and starts again
      // from the beginning on release.
      if (n.loop >= 0) n.playing = 0;
    }
  } else {
    // Must be cleared before sdPlay, which would otherwise just record the request.
    n.held = 0;
    if (n.playing) sdPlay(ch);
  }
}
