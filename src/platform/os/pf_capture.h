// Sound input: the microphone at a given rate, delivered in fixed blocks on
// the capture thread. Tests put a fake source in place of the microphone;
// it runs on a thread of its own, as a real device does.
#pragma once
#include <cstdint>

enum PfCaptureEvent { PF_CAPTURE_DATA = 1, PF_CAPTURE_CLOSED = 2 };

// Called on the capture thread with each full block (PF_CAPTURE_DATA), and
// once after the last block when the device has closed (PF_CAPTURE_CLOSED,
// data null).
typedef void (*PfCaptureFn)(void* user, int event, const uint8_t* data, int bytes);

// Opens the default microphone as unsigned 8-bit samples with the channel
// count and rate given, delivering blocks of blockBytes: 1, or 0 when no
// device can be opened (or one is already open).
int pfCaptureOpen(int rate, int channels, int blockBytes, PfCaptureFn fn, void* user);
// Stops and closes the device; the closed notice is delivered before this
// returns. 1, or 0 when the device reported a failure (it is closed anyway).
int pfCaptureClose();
int pfCaptureIsOpen();

// A fake microphone: fills out with up to bytes bytes and answers how many
// it wrote; 0 means it has nothing more (the capture then waits for the
// close). Runs on the capture thread.
typedef int (*PfCaptureSource)(void* user, uint8_t* out, int bytes);
// Null restores the real device. failOpen / failClose make the next opens or
// closes fail (the close still closes).
void pfCaptureUseFake(PfCaptureSource source, void* user, int failOpen, int failClose);
