// The voice family's messages as another player's client or the server may
// send them: talk requests and answers, the start and end of speech and
// speech blocks, framed on a connection with handlers as the program
// installs them and the talk lists of the interface behind them. Whatever
// arrives, the lists keep their counts and every handle is terminated, and
// the voice buffers' indices stay within their ring. The first byte picks
// the message (modulo their number), the rest is its payload. A speech block
// is cut to two frames' bytes: each frame decodes the same way, a longer
// block costs a frame's decoding for each 7 bytes, and the length checks are
// exercised by whole blocks in the voice tests.
#include "devices/sound.h"
#include "devices/sound_engine.h"
#include "devices/voice.h"
#include "devices/voice_playback.h"
#include "net/msgdefs.h"
#include "platform/os/pf_audio.h"
#include "shell/links.h"
#include "support/fuzz_check.h"
#include "support/fuzz_frame.h"
#include "ui/tuner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

enum { PEER = 2, SPEECH_PAYLOAD = 1 + 2 + 2 * VX_FRAME_BYTES };  // kind, count, two frames

bool setUp() {
  ssWireProgram(SS_PROGRAM_3D);  // the talk requests reach the TALK window
  pfAudioSetPulled(1);
  if (!sdCreateDevice() || nmInit(4) != 0 || vxInit() != 0) return false;
  gSoundOn = 1;
  return true;
}

TV_FUZZ_CHECK void terminated(const char* text) {
  if (strnlen(text, FE_HANDLE_SLOT) == FE_HANDLE_SLOT) abort();
}

TV_FUZZ_CHECK void check() {
  int count = feTalkRequestCount();
  if (count < 0 || count > FE_TALK_REQUESTS) abort();
  for (int i = 0; i < FE_TALK_REQUESTS; i++) terminated(feTalkRequest(i));
  for (int i = 0; i < FE_TALK_PARTNERS; i++) terminated(feTalkPartner(i));
  if (sdVoiceWriteIndex() < 0 || sdVoiceWriteIndex() >= VP_BUFFERS) abort();
  if (sdVoicePlayIndex() < 0 || sdVoicePlayIndex() >= VP_BUFFERS) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  if (!ready) abort();
  if (size == 0) return 0;
  feResetTalk();  // each input from empty lists, sound not held
  feSetTalkAutoOpen(0);  // a request marks the console's TALK button instead of opening the window
  sdResumeAfterVoice();
  const uint8_t id = (uint8_t)(data[0] % VOX_MESSAGE_COUNT);
  size_t n = size - 1;
  if (id == voxBINARY_PACKET && n > SPEECH_PAYLOAD) n = SPEECH_PAYLOAD;
  fuzzDeliverFrame(PEER, FAMILY_VOX, id, data + 1, n);
  sdVoiceFrame();
  static float out[2 * 64];
  pfAudioPullFloat(out, 64);  // the mixer takes the buffers' commands, as the audio thread does
  check();
  return 0;
}
