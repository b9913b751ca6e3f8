// The mixer: the game thread's side keeps what it last asked of each buffer
// and queues commands; the mixing side applies the queue at the start of each
// pull, mixes, and publishes each buffer's cursor and playing flag.
#include "platform/os/pf_audio.h"
#include "platform/os/pf_mixer_internal.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Shared ownership lets duplicates play the same samples without a copy; the bytes are freed when
// the last voice or command holding them lets go.
typedef std::shared_ptr<std::vector<uint8_t>> Data;

enum Op : uint8_t { OP_CREATE, OP_DUPLICATE, OP_RELEASE, OP_WRITE, OP_PLAY, OP_STOP, OP_POSITION,
                    OP_VOLUME, OP_PAN, OP_FREQUENCY };

struct Command {
  Op op;
  int32_t slot;
  int32_t a;  // source slot, offset, loop flag, position, volume, pan, frequency
  PfWaveFormat format;
  Data data;  // created data, or the bytes to write
};

// What the game thread knows of a buffer.
struct GameSlot {
  bool used;
  PfWaveFormat format;
  uint32_t size;
  bool playing;
  uint32_t position;
  uint32_t sent;  // commands sent that change the cursor or the playing flag
};

// What the mixing side publishes of a buffer.
struct Published {
  std::atomic<uint32_t> position{0};
  std::atomic<int32_t> playing{0};
  std::atomic<uint32_t> applied{0};  // commands applied, as counted in GameSlot::sent
};

// The mixing side's buffer.
struct Voice {
  Data data;
  PfWaveFormat format;
  uint32_t frames;
  bool playing, loop;
  double cursor;  // frames
  float gain;
  float left, right;
  uint32_t frequency;  // 0: the format's rate
  uint32_t applied;
};

// The sound calls use game, the pull uses voices, working and mix; the two sides meet only in the
// locked queue and the atomics of published. Slot 0 stays unused because 0 is the failure result
// of creating a sound.
struct Mixer {
  GameSlot game[PF_SOUND_SLOTS + 1];
  Published published[PF_SOUND_SLOTS + 1];
  std::mutex queueLock;
  std::vector<Command> queue;    // guarded by queueLock
  std::vector<Command> working;  // the mixing side's
  Voice voices[PF_SOUND_SLOTS + 1];
  std::vector<float> mix;
};

Mixer& mixer() {
  static Mixer* m = new Mixer();  // lives for the program: the audio thread may outlive statics
  return *m;
}

bool validSlot(PfSound s) { return s >= 1 && s <= PF_SOUND_SLOTS && mixer().game[s].used; }

void send(Command&& c) {
  Mixer& m = mixer();
  std::lock_guard<std::mutex> hold(m.queueLock);
  m.queue.push_back(std::move(c));
}

// A command that changes the cursor or the playing flag.
void sendTracked(PfSound s, Op op, int32_t a) {
  GameSlot& g = mixer().game[s];
  // Neither this count nor the voice's applied count is cleared when a slot is reused. They are
  // equal only once the mixing side has caught up with the tracked commands, which is what
  // pfSoundStatus tests.
  g.sent++;
  Command c{op, s, a, {}, nullptr};
  send(std::move(c));
}

bool gainsSilent(const Voice& v) { return v.gain == 0.0f || (v.left == 0.0f && v.right == 0.0f); }

// A silent voice still moves on: its cursor advances as if it were heard.
void skipVoice(Voice& v, int frames) {
  uint32_t rate = v.frequency ? v.frequency : v.format.rate;
  // At half the output rate, 512 output frames move the cursor on by 256.
  double cursor = v.cursor + frames * (double)rate / (double)PF_AUDIO_RATE;
  if (cursor >= v.frames) {
    if (!v.loop) {
      v.playing = false;
      cursor = 0;
    } else {
      // A remainder rather than one subtraction, since a short loop can be passed several times in
      // one pull.
      cursor = std::fmod(cursor, (double)v.frames);
    }
  }
  v.cursor = cursor;
}

void applyVolume(Voice& v, int32_t db) { v.gain = (float)pfVolumeGain(db); }

void applyPan(Voice& v, int32_t pan) {
  double l, r;
  pfPanGains(pan, &l, &r);
  v.left = (float)l;
  v.right = (float)r;
}

// Leaves applied alone: clearing it would put the slot out of step with GameSlot::sent for good.
void resetVoice(Voice& v) {
  v.data.reset();
  v.frames = 0;
  v.playing = v.loop = false;
  v.cursor = 0;
  v.gain = v.left = v.right = 1.0f;
  v.frequency = 0;
}

void apply(Command& c) {
  Mixer& m = mixer();
  Voice& v = m.voices[c.slot];
  switch (c.op) {
    case OP_CREATE:
      resetVoice(v);
      v.data = std::move(c.data);
      v.format = c.format;
      // Whole frames only: 10 bytes at 4 bytes a frame make 2 frames, and the last 2 bytes are
      // never played.
      v.frames = (uint32_t)(v.data->size() / c.format.blockAlign);
      break;
    case OP_DUPLICATE: {
      const Voice& src = m.voices[c.a];
      // The target was a free slot and the source a used one, so they differ and this reset cannot
      // wipe the source.
      resetVoice(v);
      v.data = src.data;
      v.format = src.format;
      v.frames = src.frames;
      v.gain = src.gain;
      v.left = src.left;
      v.right = src.right;
      v.frequency = src.frequency;
      break;
    }
    case OP_RELEASE:
      resetVoice(v);
      break;
    case OP_WRITE:
      // The samples may be shared, so bytes written through one sound are heard in its duplicates
      // as well.
      if (v.data && (size_t)c.a < v.data->size()) {
        size_t n = std::min(c.data->size(), v.data->size() - (size_t)c.a);
        memcpy(v.data->data() + c.a, c.data->data(), n);
      }
      break;
    case OP_PLAY:
      // The cursor is not touched, so playing after a stop carries on from where it stood.
      v.playing = v.frames > 0;
      v.loop = c.a != 0;
      v.applied++;
      break;
    case OP_STOP:
      v.playing = false;
      v.applied++;
      break;
    case OP_POSITION:
      if (!v.data) break;
      v.cursor = std::min<uint32_t>((uint32_t)c.a / v.format.blockAlign, v.frames);
      v.applied++;
      break;
    case OP_VOLUME: applyVolume(v, c.a); break;
    case OP_PAN: applyPan(v, c.a); break;
    case OP_FREQUENCY: v.frequency = (uint32_t)c.a; break;
  }
}

// One sample of channel ch (0 or 1) of frame i as -1..1.
template <int Bits, int Channels>
inline float sampleAt(const uint8_t* data, uint32_t i, int ch) {
  // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
  if (Bits == 8) return ((int)data[(size_t)i * Channels + ch] - 128) * (1.0f / 128.0f);
  int16_t s;
  memcpy(&s, data + ((size_t)i * Channels + ch) * 2, 2);
  return s * (1.0f / 32768.0f);
}

// Mixes frames of the voice into out with linear interpolation; the cursor
// is a 32.32 fixed-point frame position.
template <int Bits, int Channels>
void mixFormat(Voice& v, float* out, int frames, double step) {
  const uint8_t* data = v.data->data();
  const uint64_t end = (uint64_t)v.frames << 32;
  // The upper 32 bits count frames and the lower 32 the fraction, so a step of 0.5 becomes
  // 2147483648. Creation limits a sound to 64 MiB, so its frame count shifted up by 32 still fits
  // 64 bits.
  const uint64_t inc = (uint64_t)(step * 4294967296.0);
  uint64_t pos = (uint64_t)(v.cursor * 4294967296.0);
  const float gl = v.gain * v.left, gr = v.gain * v.right;
  for (int f = 0; f < frames; f++) {
    uint32_t i = (uint32_t)(pos >> 32);
    // The cast drops the whole frames and keeps the fraction: at position 1.5, i is 1 and t is
    // 0.5, halfway between frames 1 and 2.
    float t = (float)(uint32_t)pos * (1.0f / 4294967296.0f);
    // The last frame blends towards frame 0 in a loop, and towards itself otherwise, so no sample
    // past the end is used as its neighbour.
    uint32_t j = i + 1 < v.frames ? i + 1 : (v.loop ? 0 : i);
    float l0 = sampleAt<Bits, Channels>(data, i, 0), l1 = sampleAt<Bits, Channels>(data, j, 0);
    float l = l0 + (l1 - l0) * t;
    float r = l;
    if (Channels == 2) {
      float r0 = sampleAt<Bits, Channels>(data, i, 1), r1 = sampleAt<Bits, Channels>(data, j, 1);
      r = r0 + (r1 - r0) * t;
    }
    // Adds to what earlier voices left, so the buffer must be cleared before the first voice is
    // mixed.
    out[2 * f] += l * gl;
    out[2 * f + 1] += r * gr;
    pos += inc;
    if (pos >= end) {
      if (!v.loop) {
        v.playing = false;
        pos = 0;
        break;
      }
      pos %= end;
    }
  }
  v.cursor = (double)pos / 4294967296.0;
}

void mixVoice(Voice& v, float* out, int frames) {
  if (!v.playing || v.frames == 0 || gainsSilent(v)) {
    if (v.playing && v.frames) skipVoice(v, frames);
    return;
  }
  uint32_t rate = v.frequency ? v.frequency : v.format.rate;
  double step = (double)rate / (double)PF_AUDIO_RATE;
  bool stereo = v.format.channels == 2;
  // The format is chosen once per voice here, which keeps these tests out of the per-sample loop.
  if (v.format.bits == 8) stereo ? mixFormat<8, 2>(v, out, frames, step) : mixFormat<8, 1>(v, out, frames, step);
  else stereo ? mixFormat<16, 2>(v, out, frames, step) : mixFormat<16, 1>(v, out, frames, step);
}

}  // namespace

double pfVolumeGain(int32_t db) {
  // db is in hundredths of a decibel: -2000 gives 10^-1, or 0.1. Values of 0 and above give 1, so
  // a sound is never amplified.
  if (db <= PF_VOLUME_SILENT) return 0.0;
  if (db >= 0) return 1.0;
  return std::pow(10.0, db / 2000.0);
}

void pfPanGains(int32_t pan, double* left, double* right) {
  // Panning only turns down the opposite side: a pan of 2000 to the right leaves right at 1 and
  // takes left to 0.1.
  pan = std::clamp<int32_t>(pan, -PF_PAN_LIMIT, PF_PAN_LIMIT);
  *left = pan > 0 ? pfVolumeGain(-pan) : 1.0;
  *right = pan < 0 ? pfVolumeGain(pan) : 1.0;
}

PfSound pfSoundCreate(const PfWaveFormat* f, uint32_t bytes) {
  // The 64 MiB limit also keeps every byte offset and position within the int32_t that a command
  // carries.
  if (!f || f->tag != 1 || (f->channels != 1 && f->channels != 2) || (f->bits != 8 && f->bits != 16) ||
      f->rate < PF_FREQUENCY_MIN || f->rate > PF_FREQUENCY_MAX || bytes == 0 || bytes > (64u << 20))
    return 0;
  Mixer& m = mixer();
  for (PfSound s = 1; s <= PF_SOUND_SLOTS; s++) {
    GameSlot& g = m.game[s];
    if (g.used) continue;
    PfWaveFormat format = *f;
    // Worked out from channels and bits, ignoring the caller's own fields: 2 channels of 16 bits
    // give 4 bytes a frame.
    format.blockAlign = (uint16_t)(f->channels * f->bits / 8);
    format.bytesPerSecond = f->rate * format.blockAlign;
    g.used = true;
    g.format = format;
    g.size = bytes;
    g.playing = false;
    g.position = 0;
    // Filled with silence, which is 128 for unsigned 8-bit samples and 0 for 16-bit ones.
    Data data = std::make_shared<std::vector<uint8_t>>(bytes, f->bits == 8 ? 128 : 0);
    send(Command{OP_CREATE, s, 0, format, std::move(data)});
    // This stop makes the counts differ until the mixing side has taken up the new sound; until
    // then pfSoundStatus answers from the fresh fields and not from what the slot's former sound
    // published.
    sendTracked(s, OP_STOP, 0);
    return s;
  }
  return 0;
}

PfSound pfSoundDuplicate(PfSound source) {
  if (!validSlot(source)) return 0;
  Mixer& m = mixer();
  for (PfSound s = 1; s <= PF_SOUND_SLOTS; s++) {
    GameSlot& g = m.game[s];
    if (g.used) continue;
    // The copy below would bring the source's count along. If this slot had sent 7 and the source
    // 3, its count would no longer match the 7 applied.
    uint32_t sent = g.sent;
    g = m.game[source];
    g.sent = sent;
    g.playing = false;
    g.position = 0;
    // Volume, pan and frequency are copied when this command is applied, so changes queued earlier
    // for the source are included.
    send(Command{OP_DUPLICATE, s, source, {}, nullptr});
    sendTracked(s, OP_STOP, 0);
    return s;
  }
  return 0;
}

void pfSoundRelease(PfSound s) {
  if (!validSlot(s)) return;
  // The slot can be given out again at once: the queue keeps its order, so this release is applied
  // before a later create.
  mixer().game[s].used = false;
  sendTracked(s, OP_STOP, 0);
  send(Command{OP_RELEASE, s, 0, {}, nullptr});
}

int pfSoundWrite(PfSound s, uint32_t offset, const void* data, uint32_t n) {
  if (!validSlot(s) || offset >= mixer().game[s].size || (!data && n)) return 0;
  // A write past the end is cut short, not refused: 200 bytes at offset 900 of a 1000-byte sound
  // store 100.
  n = std::min(n, mixer().game[s].size - offset);
  const uint8_t* p = (const uint8_t*)data;
  // The bytes are copied now, so the caller may reuse its buffer before the next pull.
  send(Command{OP_WRITE, s, (int32_t)offset, {}, std::make_shared<std::vector<uint8_t>>(p, p + n)});
  return 1;
}

int pfSoundPlay(PfSound s, int loop) {
  if (!validSlot(s)) return 0;
  mixer().game[s].playing = true;
  sendTracked(s, OP_PLAY, loop != 0);
  return 1;
}

int pfSoundStop(PfSound s) {
  if (!validSlot(s)) return 0;
  GameSlot& g = mixer().game[s];
  uint32_t position;
  // Asked before the stop is counted: afterwards the counts differ and the published cursor would
  // be passed over for an older one.
  pfSoundStatus(s, &position);
  g.position = position;
  g.playing = false;
  sendTracked(s, OP_STOP, 0);
  return 1;
}

int pfSoundSetPosition(PfSound s, uint32_t bytes) {
  if (!validSlot(s)) return 0;
  GameSlot& g = mixer().game[s];
  pfSoundStatus(s, &g.position);  // brings the playing flag up to date
  bytes = std::min(bytes, g.size);
  g.position = bytes - bytes % g.format.blockAlign;
  sendTracked(s, OP_POSITION, (int32_t)g.position);
  return 1;
}

int pfSoundSetVolume(PfSound s, int32_t db) {
  if (!validSlot(s)) return 0;
  // Not tracked, as volume moves neither the cursor nor the playing flag.
  send(Command{OP_VOLUME, s, std::clamp<int32_t>(db, PF_VOLUME_SILENT, 0), {}, nullptr});
  return 1;
}

int pfSoundSetPan(PfSound s, int32_t pan) {
  if (!validSlot(s)) return 0;
  send(Command{OP_PAN, s, std::clamp<int32_t>(pan, -PF_PAN_LIMIT, PF_PAN_LIMIT), {}, nullptr});
  return 1;
}

int pfSoundSetFrequency(PfSound s, uint32_t hz) {
  if (!validSlot(s)) return 0;
  // 0 skips the clamp because it stands for the format's own rate.
  if (hz) hz = std::clamp<uint32_t>(hz, PF_FREQUENCY_MIN, PF_FREQUENCY_MAX);
  send(Command{OP_FREQUENCY, s, (int32_t)hz, {}, nullptr});
  return 1;
}

int pfSoundStatus(PfSound s, uint32_t* position) {
  if (!validSlot(s)) return -1;
  Mixer& m = mixer();
  GameSlot& g = m.game[s];
  Published& p = m.published[s];
  // Until the mixer has applied every command that moves the cursor, the
  // answer is what those commands asked for.
  if (p.applied.load(std::memory_order_acquire) == g.sent) {
    g.playing = p.playing.load(std::memory_order_relaxed) != 0;
    g.position = p.position.load(std::memory_order_relaxed);
  }
  if (position) *position = g.position;
  return g.playing ? 1 : 0;
}

uint32_t pfSoundSize(PfSound s) { return validSlot(s) ? mixer().game[s].size : 0; }

void pfMixerReset() {
  for (PfSound s = 1; s <= PF_SOUND_SLOTS; s++) pfSoundRelease(s);
}

void pfAudioPullFloat(float* out, int frames) {
  Mixer& m = mixer();
  {
    std::lock_guard<std::mutex> hold(m.queueLock);
    // The swap keeps the lock short, so the game thread never waits for commands to be applied.
    // Both vectors keep their capacity and trade places on each pull.
    m.working.swap(m.queue);
  }
  for (Command& c : m.working) apply(c);
  m.working.clear();
  std::fill(out, out + 2 * frames, 0.0f);
  for (int s = 1; s <= PF_SOUND_SLOTS; s++) {
    Voice& v = m.voices[s];
    mixVoice(v, out, frames);
    Published& p = m.published[s];
    // Cut down to a whole frame before scaling: cursor 2.7 at 4 bytes a frame is published as 8.
    p.position.store(v.data ? (uint32_t)v.cursor * v.format.blockAlign : 0, std::memory_order_relaxed);
    p.playing.store(v.playing, std::memory_order_relaxed);
    // Stored last with release order: a game thread that sees this count also sees a position and
    // flag at least as recent.
    p.applied.store(v.applied, std::memory_order_release);
  }
}

void pfAudioPull(int16_t* out, int frames) {
  Mixer& m = mixer();
  m.mix.resize((size_t)frames * 2);
  pfAudioPullFloat(m.mix.data(), frames);
  for (int i = 0; i < 2 * frames; i++) {
    // Several voices can add up past full scale, so the sum is clamped rather than left to wrap:
    // 1.0 becomes 32767.
    float x = m.mix[i] * 32768.0f;
    out[i] = (int16_t)std::clamp(x, -32768.0f, 32767.0f);
  }
}
