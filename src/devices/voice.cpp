// Push-to-talk: the capture ring, talk start and stop, sending and the
// receiving handlers.
//
// The ring is filled by the capture thread and emptied by the main thread.
// Each slot's full flag hands the slot over: the capture side publishes its
// frames with a release store of 1; the main thread claims a full slot
// (1 -> 2), copies it and frees it (0). A slot the main thread has not sent
// within one lap of the ring is taken back by the capture side (1 -> 0) and
// overwritten; one that is being copied at that moment is left alone and the
// new frame dropped, so no byte is ever written while it is read.
#include "devices/voice.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "devices/devices_imports.h"
#include "devices/sound.h"
#include "devices/sound_engine.h"
#include "devices/voice_playback.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "platform/os/pf_capture.h"
#include "platform/os/pf_lpc10.h"
#include "core/steplog.h"
#include "core/console.h"

void vxResetDecoderRing();

namespace {

enum SlotFlag { SLOT_EMPTY = 0, SLOT_FULL = 1, SLOT_SENDING = 2 };

struct VoiceSlot {
  std::atomic<int32_t> full{SLOT_EMPTY};
  std::atomic<int32_t> count{0};
  uint8_t frames[VX_SLOT_BYTES];
};

struct VoiceRing {
  VoiceSlot slots[VX_RING_SLOTS];
  std::atomic<int32_t> fill{0};  // written by the capture side only
  std::atomic<int32_t> send{0};  // written by the main thread only
};

struct Capture {
  std::atomic<int32_t> state{VX_IDLE};
  std::atomic<int32_t> stopping{0};
  std::atomic<float> gain{4.0f};
  int32_t talkStartMs = 0;
  int32_t started = 0;
  int32_t connection = VX_NO_CONNECTION;
};

VoiceRing gRing;
Capture gCapture;

void clearRing() {
  for (VoiceSlot& s : gRing.slots) {
    s.full.store(SLOT_EMPTY);
    s.count.store(0);
  }
  gRing.fill.store(0);
  gRing.send.store(0);
}

void onCapture(void*, int event, const uint8_t* data, int bytes) {
  if (event == PF_CAPTURE_DATA) {
    vxCaptureBlock(data, bytes);
  } else if (event == PF_CAPTURE_CLOSED) {
    int32_t stopping = VX_STOPPING;
    gCapture.state.compare_exchange_strong(stopping, VX_CLOSED, std::memory_order_acq_rel);
  }
}

// Sends every full slot from the send index on.
void sendFullSlots() {
  for (;;) {
    int32_t i = gRing.send.load(std::memory_order_relaxed);
    VoiceSlot& s = gRing.slots[i];
    int32_t full = SLOT_FULL;
    if (!s.full.compare_exchange_strong(full, SLOT_SENDING, std::memory_order_acquire)) return;
    uint8_t copy[VX_SLOT_BYTES];
    memcpy(copy, s.frames, sizeof copy);
    s.full.store(SLOT_EMPTY, std::memory_order_release);
    gRing.send.store((i + 1) % VX_RING_SLOTS, std::memory_order_relaxed);
    send_voxBINARY_PACKET(gCapture.connection, VX_PACKET_KIND_SPEECH, copy, VX_SLOT_BYTES);
  }
}

void sendSimple(int connection, uint32_t id, std::initializer_list<uint32_t> slots) {
  if (connection < 0) return;
  MessageRecord r{};
  r.family = FAMILY_VOX;
  r.id = id;
  int i = 0;
  for (uint32_t v : slots) r.slot[i++] = v;
  nmSend(connection, &r);
}

int recvBinaryPacket(int, MessageRecord* r) {
  if (r->slot[0] != VX_PACKET_KIND_SPEECH) return 0;
  // The block's length as received, never more than the block holds.
  int32_t length = (int32_t)std::min<uint32_t>(r->slot[1], VX_BLOCK_MAX);
  vxPlayPacket((const uint8_t*)&r->slot[2], length);
  return 0;
}

int recvBegin(int, MessageRecord*) { return sdHoldForVoice(); }
int recvEnd(int, MessageRecord*) { return sdResumeAfterVoice(); }

int recvTuneRequest(int, MessageRecord* r) {
  const DevicesImports& h = gDevicesImports;
  int32_t player = (int32_t)r->slot[0];
  h.addTalkRequest(player);
  if (h.talkAutoOpen()) {
    h.openTalkWindow();
  } else {
    h.setTalkWaiting(1);
  }
  return 0;
}

int recvTuneResponse(int, MessageRecord* r) {
  const DevicesImports& h = gDevicesImports;
  int32_t answer = (int32_t)r->slot[0], player = (int32_t)r->slot[1];
  if (answer == 0) {
    h.addTalkPartner(player);
  } else if (answer >= 1 && answer <= 4) {
    h.removeTalkRequest(player);
    h.removeTalkPartner(player);
  }
  return 0;
}

}  // namespace

void vxSetConnection(int connection) { gCapture.connection = connection; }
int vxState() { return gCapture.state.load(); }
void vxSetMicGain(float gain) { gCapture.gain.store(gain, std::memory_order_relaxed); }
float vxMicGain() { return gCapture.gain.load(std::memory_order_relaxed); }
void vxCaptureMessage(uint32_t, intptr_t) { ssLogStep("vxCaptureMessage"); }

int vxInit() {
  ssLogStep("vxInit");
  vxRegisterVoxFamily();
  nmSetHandler(FAMILY_VOX, voxTUNE_REQUEST, recvTuneRequest);
  nmSetHandler(FAMILY_VOX, voxTUNE_RESPONSE, recvTuneResponse);
  nmSetHandler(FAMILY_VOX, voxBEGIN, recvBegin);
  nmSetHandler(FAMILY_VOX, voxEND, recvEnd);
  nmSetHandler(FAMILY_VOX, voxBINARY_PACKET, recvBinaryPacket);
  if (pfCaptureIsOpen()) pfCaptureClose();
  clearRing();
  pfLpc10ResetEncoder();
  pfLpc10ResetDecoder();
  vxResetDecoderRing();
  gCapture.state.store(VX_IDLE);
  gCapture.stopping.store(0);
  gCapture.started = 1;
  return 0;
}

void vxShutdown() {
  if (!gCapture.started) return;
  if (pfCaptureIsOpen()) pfCaptureClose();
  gCapture.state.store(VX_IDLE);
  gCapture.started = 0;
}

int vxTalkStart(int32_t nowMs) {
  if (!gCapture.started) return 1;
  if (gCapture.state.load() != VX_IDLE) return -1;
  sdReleaseDevice();
  gCapture.stopping.store(0);
  if (!pfCaptureOpen(VP_RATE, 2, VX_CAPTURE_BLOCK, onCapture, nullptr)) {
    sdRecreateDevice();
    return 1;
  }
  send_voxBEGIN(gCapture.connection);
  gCapture.talkStartMs = nowMs;
  gCapture.state.store(VX_TALKING);
  return 0;
}

int vxTalkStop() {
  if (gCapture.state.load() != VX_TALKING) return 0;
  gCapture.state.store(VX_STOPPING);
  gCapture.stopping.store(1);
  // The close notice moves the state on to "closed", also when the device
  // reported a failure: the device is gone either way, so the rest is sent
  // and the sound output rebuilt instead of waiting for ever.
  int ok = pfCaptureClose();
  gCapture.stopping.store(0);
  if (!ok) {
    apPrint(1, "\nwaveInClose error %d", 1);
    int32_t stopping = VX_STOPPING;
    gCapture.state.compare_exchange_strong(stopping, VX_CLOSED);
    return 1;
  }
  return 0;
}

void vxSendFrame(int32_t nowMs) {
  if (!gCapture.started) return;
  int32_t state = gCapture.state.load(std::memory_order_acquire);
  if (state == VX_TALKING) {
    if (nowMs - gCapture.talkStartMs > VX_SEND_DELAY_MS) sendFullSlots();
  } else if (state == VX_CLOSED) {
    sendFullSlots();
    VoiceSlot& s = gRing.slots[gRing.send.load()];
    int32_t count = s.count.load(std::memory_order_acquire);
    if (count > 0) {
      send_voxBINARY_PACKET(gCapture.connection, VX_PACKET_KIND_SPEECH, s.frames, count * VX_FRAME_BYTES);
      s.count.store(0);
    }
    send_voxEND(gCapture.connection);
    sdRecreateDevice();
    gCapture.state.store(VX_IDLE);
  }
}

void vxCaptureBlock(const uint8_t* stereo, int bytes) {
  uint8_t mono[VX_CAPTURE_BLOCK / 2];
  float gain = gCapture.gain.load(std::memory_order_relaxed);
  int n = std::min(bytes / 2, (int)sizeof mono);
  for (int i = 0; i < n; i++) mono[i] = vxApplyGain(stereo[2 * i], gain);
  vxEncodeBlock(mono, n);
}

uint8_t vxApplyGain(uint8_t s, float gain) {
  float v = (s - 127) * gain + 127;
  return (uint8_t)std::clamp((int)v, 0, 255);
}

void vxEncodeBlock(const uint8_t* samples, int n) {
  if (n <= 0) return;
  uint8_t block[VX_FRAME_SAMPLES];
  memset(block, 127, sizeof block);
  memcpy(block, samples, std::min(n, (int)VX_FRAME_SAMPLES));
  int32_t i = gRing.fill.load(std::memory_order_relaxed);
  VoiceSlot& s = gRing.slots[i];
  int32_t count = s.count.load(std::memory_order_relaxed);
  if (count == 0) {
    // Starting a slot: take back one the main thread has not sent in a lap;
    // drop the frame while it is copying that slot.
    int32_t full = s.full.load(std::memory_order_acquire);
    if (full == SLOT_SENDING) return;
    if (full == SLOT_FULL && !s.full.compare_exchange_strong(full, SLOT_EMPTY, std::memory_order_acq_rel)) return;
  }
  vxEncode(block, s.frames + count * VX_FRAME_BYTES, VX_FRAME_SAMPLES);
  count++;
  if (count == VX_FRAMES_PER_SLOT) {
    s.count.store(0, std::memory_order_relaxed);
    s.full.store(SLOT_FULL, std::memory_order_release);
    gRing.fill.store((i + 1) % VX_RING_SLOTS, std::memory_order_release);
  } else {
    s.count.store(count, std::memory_order_release);
  }
}

int vxPlayPacket(const uint8_t* block, int32_t length) {
  length = std::clamp<int32_t>(length, 0, VX_BLOCK_MAX);
  // Frames from the start of the block until the next would start at or
  // past its end: at most 20, always at least one. The bytes of a last frame
  // that runs past the block's end are zero, never read from beyond it.
  int frames = std::clamp((length + VX_FRAME_BYTES - 1) / VX_FRAME_BYTES, 1, (int)VX_FRAMES_PER_SLOT);
  uint8_t data[VX_SLOT_BYTES] = {};
  if (block && length > 0) memcpy(data, block, std::min<int32_t>(length, frames * VX_FRAME_BYTES));
  uint8_t pcm[VX_FRAMES_PER_SLOT * VX_FRAME_SAMPLES];
  int n = vxDecode(data, pcm, frames * VX_FRAME_BYTES);
  sdVoicePlay(pcm, n);
  return n;
}

int send_voxTUNE_REQUEST(int connection, int32_t player) {
  sendSimple(connection, voxTUNE_REQUEST, {(uint32_t)player});
  return 0;
}
int send_voxTUNE_RESPONSE(int connection, int32_t answer, int32_t player) {
  sendSimple(connection, voxTUNE_RESPONSE, {(uint32_t)answer, (uint32_t)player});
  return 0;
}
int send_voxBEGIN(int connection) {
  sendSimple(connection, voxBEGIN, {0});
  return 0;
}
int send_voxEND(int connection) {
  sendSimple(connection, voxEND, {0});
  return 0;
}
int send_voxBINARY_PACKET(int connection, int32_t kind, const uint8_t* block, int32_t length) {
  if (connection < 0) return 0;
  MessageRecord r{};
  r.family = FAMILY_VOX;
  r.id = voxBINARY_PACKET;
  length = std::clamp<int32_t>(length, 0, VX_BLOCK_MAX);
  r.slot[0] = (uint32_t)kind;
  r.slot[1] = (uint32_t)length;
  if (block && length > 0) memcpy(&r.slot[2], block, (size_t)length);
  return nmSend(connection, &r);
}
