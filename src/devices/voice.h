// Push-to-talk voice: while the talk key is held the microphone is recorded
// at 8 kHz, each 180-sample block becomes one 7-byte LPC-10 frame, and the
// frames go to the game server 20 to a packet (message family vox). Packets
// received are decoded and played, and all other sounds are held meanwhile.
// The sound output is given up while the microphone is open and rebuilt
// after it closes.
#pragma once
#include <cstdint>

struct MessageRecord;

enum {
  VX_FRAME_SAMPLES = 180,
  VX_FRAME_BYTES = 7,
  VX_FRAMES_PER_SLOT = 20,
  VX_SLOT_BYTES = VX_FRAMES_PER_SLOT * VX_FRAME_BYTES,  // 140
  VX_RING_SLOTS = 20,
  VX_CAPTURE_BLOCK = 360,  // 180 stereo sample pairs, 8-bit
  VX_SEND_DELAY_MS = 1000,
  VX_PACKET_KIND_SPEECH = 1,
  VX_BLOCK_MAX = 0x300,
};

// Capture states.
enum VoiceState { VX_IDLE = 0, VX_TALKING = 1, VX_STOPPING = 2, VX_CLOSED = 3 };

// The voice family's talk requests and answers reach the TALK window through
// the devices' imports (devices/devices_imports.h).
// The connection voice is sent on: the game connection, set by the session
// when it opens one (VX_NO_CONNECTION, the start: nothing is sent).
enum { VX_NO_CONNECTION = -1 };
void vxSetConnection(int connection);

int vxInit();  // 0
void vxShutdown();
// Talk key pressed: 0, 1 (voice not started or no microphone), -1 (not idle).
int vxTalkStart(int32_t nowMs);
// Talk key released: 0, or 1 when closing the microphone failed (it is
// closed all the same and the rest is sent).
int vxTalkStop();
// Once a frame: sends what the capture has filled.
void vxSendFrame(int32_t nowMs);
void vxSetMicGain(float gain);
float vxMicGain();
// Capture notices arriving as window messages: the capture delivers on its
// own thread here, so nothing is left to do.
void vxCaptureMessage(uint32_t message, intptr_t data);
int vxState();

int send_voxTUNE_REQUEST(int connection, int32_t player);
int send_voxTUNE_RESPONSE(int connection, int32_t answer, int32_t player);
int send_voxBEGIN(int connection);
int send_voxEND(int connection);
int send_voxBINARY_PACKET(int connection, int32_t kind, const uint8_t* block, int32_t length);

// The capture side's handling of one recorded block of stereo 8-bit bytes,
// and of 8-bit mono samples (padded to 180 with 127).
void vxCaptureBlock(const uint8_t* stereo, int bytes);
void vxEncodeBlock(const uint8_t* samples, int n);
// A recorded sample s with the microphone gain: (s - 127) x gain + 127,
// clamped to 0..255.
uint8_t vxApplyGain(uint8_t s, float gain);
// Decodes the frames of a received block (at most 20, at least one) and
// queues them for playback; the samples decoded.
int vxPlayPacket(const uint8_t* block, int32_t length);

// Codec glue: 7 bytes per 180 samples (the count padded to a multiple of
// 180 with silence), and 180 samples per 7 bytes.
int vxEncode(const uint8_t* pcm, uint8_t* frames, int samples);
int vxDecode(const uint8_t* frames, uint8_t* pcm, int bytes);
// The mu-law tables.
int16_t vxMulawExpand(uint8_t code);
uint8_t vxMulawCompress13(int32_t value13);
