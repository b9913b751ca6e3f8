// The microphone on SDL's capture stream, or a fake source on a thread.
#include "platform/os/pf_capture.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// pfCaptureOpen fills the callback and block fields before the thread or device starts, because
// the capture thread then reads them without the lock.
struct Capture {
  bool open;
  PfCaptureFn fn;
  void* user;
  int blockBytes;
  std::vector<uint8_t> block;  // the capture thread's partial block
  int filled;
  SDL_AudioDeviceID id;
  // The fake source.
  PfCaptureSource source;
  void* sourceUser;
  int failOpen, failClose;
  std::thread thread;
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable wake;
};
Capture gCapture;

// Cuts the incoming bytes into blocks (capture thread).
void deliver(const uint8_t* data, int n) {
  Capture& c = gCapture;
  while (n > 0) {
    // With 400-byte blocks and 300 bytes held, 250 new bytes complete one block with 100 and leave
    // 150 for the next.
    int take = std::min(n, c.blockBytes - c.filled);
    std::copy(data, data + take, c.block.begin() + c.filled);
    c.filled += take;
    data += take;
    n -= take;
    if (c.filled == c.blockBytes) {
      // The same block is refilled after this returns, so the callback must copy what it wants to
      // keep.
      c.fn(c.user, PF_CAPTURE_DATA, c.block.data(), c.blockBytes);
      c.filled = 0;
    }
  }
}

void SDLCALL recorded(void*, Uint8* stream, int len) { deliver(stream, len); }

void runFake() {
  Capture& c = gCapture;
  std::vector<uint8_t> buf(c.blockBytes);
  while (!c.stop.load(std::memory_order_acquire)) {
    int n = c.source(c.sourceUser, buf.data(), c.blockBytes);
    // A source that returns 0 or less ends delivery, but the thread then waits, and the capture
    // counts as open until pfCaptureClose.
    if (n <= 0) break;
    deliver(buf.data(), n);
  }
  std::unique_lock<std::mutex> hold(c.lock);
  c.wake.wait(hold, [&] { return c.stop.load(std::memory_order_acquire); });
}

}  // namespace

// A null source makes pfCaptureOpen use the SDL device; the two failure switches affect the fake
// only.
void pfCaptureUseFake(PfCaptureSource source, void* user, int failOpen, int failClose) {
  gCapture.source = source;
  gCapture.sourceUser = user;
  gCapture.failOpen = failOpen;
  gCapture.failClose = failClose;
}

int pfCaptureOpen(int rate, int channels, int blockBytes, PfCaptureFn fn, void* user) {
  Capture& c = gCapture;
  if (c.open || !fn || blockBytes <= 0 || channels < 1 || channels > 2) return 0;
  c.fn = fn;
  c.user = user;
  c.blockBytes = blockBytes;
  c.block.assign(blockBytes, 128);
  c.filled = 0;
  if (c.source) {
    if (c.failOpen) return 0;
    // Cleared before the thread starts; left set by an earlier close, it would end the new run at
    // once.
    c.stop.store(false);
    c.thread = std::thread(runFake);
  } else {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_U8;
    want.channels = (Uint8)channels;
    // Samples are one byte, so this counts frames: 800 bytes in stereo give 400.
    want.samples = (Uint16)(blockBytes / channels);
    want.callback = recorded;
    c.id = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!c.id) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return 0;
    }
    // SDL opens devices paused, so recording starts here.
    SDL_PauseAudioDevice(c.id, 0);
  }
  c.open = true;
  return 1;
}

int pfCaptureClose() {
  Capture& c = gCapture;
  if (!c.open) return 0;
  int ok = 1;
  if (c.thread.joinable()) {
    {
      // Setting stop under the lock keeps the wake-up from falling between the thread's check and
      // its wait.
      std::lock_guard<std::mutex> hold(c.lock);
      c.stop.store(true, std::memory_order_release);
    }
    c.wake.notify_all();
    c.thread.join();
    if (c.failClose) ok = 0;
  } else if (c.id) {
    SDL_CloseAudioDevice(c.id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    c.id = 0;
  }
  c.open = false;
  // Sent after the thread or device has ended, so it follows the last data block; a partly filled
  // block is dropped.
  c.fn(c.user, PF_CAPTURE_CLOSED, nullptr, 0);
  return ok;
}

int pfCaptureIsOpen() { return gCapture.open; }
