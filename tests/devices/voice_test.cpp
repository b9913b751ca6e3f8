// Push-to-talk voice: the codec glue and its frame layout, the capture ring
// under a real capture thread, talk start and stop with their failures,
// sending, receiving and the playback queue.
#include "devices/devices_imports.h"
#include "support/wiring.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "devices/sound.h"
#include "devices/sound_engine.h"
#include "devices/voice.h"
#include "devices/voice_playback.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "platform/os/pf_capture.h"
#include "sound_fixture.h"

namespace {

// Sound synthesised from sines goes into a fake microphone, is encoded as 7 bytes for 180 samples,
// and leaves as messages that a recording handler catches on the local connection; the tests
// compare those bytes or play them back and measure the mixed output. The Voice fixture builds
// that path and talk() walks it in the order it needs: start, send steps, stop, one more send
// step. The microphone is read on the capture thread while the tests step the sending with a
// made-up clock. Tests of receiving first clear the recording handler, or it would take the
// messages.
const double kPi = 3.14159265358979;

// Something like speech at 8 kHz, 8-bit: a 120 Hz voice through formants
// at 700 and 1200 Hz, in syllables of 240 ms with 120 ms pauses.
std::vector<uint8_t> speech(int samples) {
  std::vector<uint8_t> out(samples);
  for (int i = 0; i < samples; i++) {
    double t = i / 8000.0;
    // One cycle is 2880 samples, the first 1920 of them voiced; in the rest v stays 0 and the byte
    // is 128, the silent level.
    bool voiced = std::fmod(t, 0.36) < 0.24;
    double v = 0;
    if (voiced)
      for (int k = 1; k * 120 < 3500; k++) {
        double f = k * 120.0;
        // The harmonic at 720 Hz comes out strongest, at about 0.98, which is what the later check
        // for a peak near 700 Hz relies on.
        double a = 1 / (1 + std::pow((f - 700) / 90, 2)) + 0.6 / (1 + std::pow((f - 1200) / 110, 2));
        v += a * std::sin(2 * kPi * f * t + k);
      }
    out[i] = (uint8_t)std::clamp((int)std::lround(128 + 40 * v), 0, 255);
  }
  return out;
}

// The fake microphone: stereo bytes handed out block by block on the
// capture thread.
struct FakeMic {
  std::vector<uint8_t> stereo;
  size_t at = 0;
  std::atomic<bool> done{false};
};
// The read position is touched only here while the microphone is open; talk() resets it before
// starting. The call that hands out the last bytes does not raise the done flag, only the next
// one, which finds nothing left, so by then the capture side has come back for more.
int micSource(void* user, uint8_t* out, int bytes) {
  FakeMic* m = (FakeMic*)user;
  int n = (int)std::min<size_t>(bytes, m->stereo.size() - m->at);
  if (n > 0) memcpy(out, m->stereo.data() + m->at, (size_t)n);
  m->at += (size_t)n;
  if (n == 0) m->done.store(true);
  return n;
}

std::vector<uint8_t> toStereo(const std::vector<uint8_t>& mono) {
  std::vector<uint8_t> s(2 * mono.size());
  // The second channel is 0, far from the silent 128, so a capture that mixed the channels instead
  // of taking the first would change the encoded bits that the ring test compares.
  for (size_t i = 0; i < mono.size(); i++) s[2 * i] = mono[i], s[2 * i + 1] = 0;
  return s;
}

// What went out on the connection.
struct Sent {
  uint32_t id;
  uint32_t kind;
  std::vector<uint8_t> block;
};
std::vector<Sent> gSent;

// Stands in for the real handler. A speech message carries its kind in slot 0, its length in bytes
// in slot 1 and the bytes from slot 2 on; they are copied, so the list does not depend on the
// record after the call.
int capture(int, MessageRecord* r) {
  Sent s{r->id, r->slot[0], {}};
  if (r->id == voxBINARY_PACKET) {
    const uint8_t* b = (const uint8_t*)&r->slot[2];
    s.block.assign(b, b + r->slot[1]);
  }
  gSent.push_back(s);
  return 0;
}

class Voice : public SoundSession {
 protected:
  void SetUp() override {
    SoundSession::SetUp();
    ASSERT_EQ(nmInit(4), 0);
    ASSERT_EQ(vxInit(), 0);
    vxSetConnection(LocalConnection);
    vxSetMicGain(1.0f);
    for (int id = voxTUNE_REQUEST; id <= voxBINARY_PACKET; id++)
      nmSetChannelHandler(LocalConnection, FAMILY_VOX, id, capture);
    gSent.clear();
    mic_.stereo.clear();
    pfCaptureUseFake(micSource, &mic_, 0, 0);
  }
  void TearDown() override {
    // Voice is shut down before the fake microphone is withdrawn, since the fake reads from a
    // member of this fixture.
    vxShutdown();
    pfCaptureUseFake(nullptr, nullptr, 0, 0);
    nmShutdown();
    SoundSession::TearDown();
  }
  // Talks the samples into the microphone, sending each frame as the sound
  // step does, until everything has gone; the frames sent.
  std::vector<uint8_t> talk(const std::vector<uint8_t>& mono, int32_t holdMs, int stopResult = 0) {
    mic_.stereo = toStereo(mono);
    mic_.at = 0;
    mic_.done = false;
    // With a hold above 1000 ms the clock moves on 40 ms at each step; otherwise it stands still
    // at 100000, so the key is released with no time passed since the start.
    int32_t now = 100000;
    EXPECT_EQ(vxTalkStart(now), 0);
    EXPECT_EQ(sdHasDevice(), 0) << "the output is given up while the microphone is open";
    while (!mic_.done.load()) vxSendFrame(now += holdMs > 1000 ? 40 : 0);
    vxSendFrame(now + holdMs);
    EXPECT_EQ(vxTalkStop(), stopResult);
    // Stopping alone does not finish the talk: the idle state and the rebuilt output are expected
    // only after this further step.
    vxSendFrame(now + holdMs + 40);
    EXPECT_EQ(vxState(), VX_IDLE);
    EXPECT_EQ(sdHasDevice(), 1) << "rebuilt after the microphone closed";
    std::vector<uint8_t> frames;
    for (const Sent& s : gSent)
      if (s.id == voxBINARY_PACKET) frames.insert(frames.end(), s.block.begin(), s.block.end());
    return frames;
  }
  FakeMic mic_;
};

TEST(VoiceCodec, MulawTables) {
  const struct {
    uint8_t code;
    int16_t value;
  } cases[] = {{0, -32256}, {128, 32256}, {1, -31228}, {0xFF, 0}, {0x7F, 0}};
  for (auto c : cases) EXPECT_EQ(vxMulawExpand(c.code), c.value) << (int)c.code;
  // Compression then expansion keeps the value within a step of mu-law.
  for (int v13 = -4096; v13 < 4096; v13 += 37) {
    // Compression takes 13 bits and expansion gives 16, hence the factor 8. For an input of 100
    // the value is 800 and 7 percent allows 56; near zero the fixed 16 takes over, as the
    // percentage would allow almost nothing.
    int16_t back = vxMulawExpand(vxMulawCompress13(v13));
    EXPECT_NEAR(back, v13 * 8, std::max(16.0, std::fabs(v13 * 8) * 0.07)) << v13;
  }
}

TEST(VoiceCodec, FramesHaveSevenBytesWithTheTopBitsClear) {
  std::vector<uint8_t> pcm = speech(180 * 12);
  // Seven spare bytes follow the twelve frames, filled with a marker that an overlong write would
  // destroy.
  std::vector<uint8_t> frames(7 * 12 + 7, 0xAA);
  EXPECT_EQ(vxEncode(pcm.data(), frames.data(), 180 * 12), 84);
  EXPECT_EQ(frames[84], 0xAA) << "nothing written past the frames";
  // Two of the 56 bits stay clear, so a frame carries 54 bits.
  for (int f = 0; f < 12; f++) EXPECT_EQ(frames[f * 7 + 6] & 0xC0, 0) << f;
  EXPECT_EQ(vxEncode(pcm.data(), frames.data(), 200), 14) << "200 samples are padded to two frames";
  EXPECT_EQ(vxEncode(pcm.data(), frames.data(), 0), 0);
  std::vector<uint8_t> out(180 * 12);
  EXPECT_EQ(vxDecode(frames.data(), out.data(), 84), 180 * 12);
}

TEST(VoiceCodec, MicrophoneGain) {
  // The gain works about 127, not 128, and cuts off the fraction: 100 at 4.0 is 127 - 27 * 4 = 19,
  // and 140 at 0.5 is 127 + 6.5, giving 133. Results outside a byte are clamped, so 90 at 4.0,
  // which comes to -21, gives 0.
  const struct {
    uint8_t in;
    float gain;
    uint8_t out;
  } cases[] = {{160, 4.0f, 255}, {127, 4.0f, 127}, {100, 4.0f, 19}, {90, 4.0f, 0}, {140, 1.0f, 140}, {140, 0.5f, 133}};
  for (auto c : cases) EXPECT_EQ(vxApplyGain(c.in, c.gain), c.out) << (int)c.in << " x " << c.gain;
}

TEST_F(Voice, PacketsDecodeAsManyFramesAsTheyStart) {
  // The length is rounded up to whole frames of 7 bytes and kept between 1 and 20 frames: 10 bytes
  // give 2 frames or 360 samples, 0 bytes still give 180, and 5000 stop at 3600.
  const struct {
    int32_t bytes;
    int samples;
  } cases[] = {{140, 3600}, {10, 360}, {7, 180}, {3, 180}, {0, 180}, {200, 3600}, {768, 3600}, {5000, 3600}};
  std::vector<uint8_t> block(VX_BLOCK_MAX, 0x55);
  for (auto c : cases) EXPECT_EQ(vxPlayPacket(block.data(), c.bytes), c.samples) << c.bytes << " bytes";
}

TEST_F(Voice, AReceivedBlockLengthIsCappedToTheBlock) {
  nmSetChannelHandler(LocalConnection, FAMILY_VOX, voxBINARY_PACKET, nullptr);
  MessageRecord r{};
  r.family = FAMILY_VOX;
  r.id = voxBINARY_PACKET;
  r.slot[0] = VX_PACKET_KIND_SPEECH;
  r.slot[1] = 0xFFFFFFF0u;  // a length far past the record
  EXPECT_EQ(nmDispatch(LocalConnection, &r), 0);
  // Read as a signed number the length would be -16, which would decode as a single frame; 3600
  // samples show that it is taken as a huge length and capped.
  EXPECT_EQ(sdVoiceFill(0), 3600) << "twenty frames at most";
}

TEST_F(Voice, ReceivedPacketsOfAnotherKindAreIgnoredAndVoiceHoldsTheOtherSounds) {
  // Received messages go to the registered handlers.
  nmSetChannelHandler(LocalConnection, FAMILY_VOX, voxBINARY_PACKET, nullptr);
  nmSetChannelHandler(LocalConnection, FAMILY_VOX, voxBEGIN, nullptr);
  nmSetChannelHandler(LocalConnection, FAMILY_VOX, voxEND, nullptr);
  std::vector<uint8_t> frames(140, 0x33);
  send_voxBINARY_PACKET(LocalConnection, 2, frames.data(), 140);
  EXPECT_EQ(sdVoiceFill(0), 0);
  send_voxBINARY_PACKET(LocalConnection, 1, frames.data(), 140);
  EXPECT_EQ(sdVoiceFill(0), 3600);
  gSoundNodes[0].volume = 100;
  sdPlay(8);  // the stall buzzer loops
  send_voxBEGIN(LocalConnection);
  EXPECT_EQ(gSoundNodes[8].held, 1);
  send_voxEND(LocalConnection);
  EXPECT_EQ(gSoundNodes[8].held, 0);
  // Being held only suspends the sound: once the talk ends, the loop goes on without another
  // sdPlay().
  EXPECT_EQ(sdIsPlaying(8), 1);
}

TEST_F(Voice, PlaybackQueueRefusesMoreThanEightyThousandBytesAndMovesOn) {
  std::vector<uint8_t> pcm(80001, 150);
  EXPECT_EQ(sdVoiceQueue(pcm.data(), 80001), -1);
  EXPECT_EQ(sdVoiceFill(0), 0);
  EXPECT_EQ(sdVoiceQueue(pcm.data(), 80000), 0);
  // Writing moves to the next buffer only once the fill exceeds 80,000. A buffer still being
  // written therefore holds at most 80,000, and the largest write allowed brings it to 160,000 at
  // most.
  EXPECT_EQ(sdVoiceWriteIndex(), 0) << "exactly 80,000 does not pass it";
  EXPECT_EQ(sdVoiceQueue(pcm.data(), 80000), 0) << "the largest write ends at the buffer's last byte";
  EXPECT_EQ(sdVoiceFill(0), 160000);
  EXPECT_EQ(sdVoiceWriteIndex(), 1);
  EXPECT_EQ(sdVoiceQueue(pcm.data(), 100), 0);
  EXPECT_EQ(sdVoiceFill(1), 100);
  sdReleaseDevice();
  EXPECT_EQ(sdVoiceQueue(pcm.data(), 100), -1) << "no device";
  sdRecreateDevice();
}

TEST_F(Voice, PlaybackPlaysTheQueueThroughTheBuffersInTurn) {
  std::vector<uint8_t> tone(81000);
  for (size_t i = 0; i < tone.size(); i++) tone[i] = (uint8_t)(128 + 60 * std::sin(2 * kPi * 500 * i / 8000.0));
  sdVoiceQueue(tone.data(), 40500);
  sdVoiceQueue(tone.data() + 40500, 40500);  // 81,000: the next buffer takes the rest
  sdVoiceQueue(tone.data(), 8000);
  EXPECT_EQ(sdVoiceWriteIndex(), 1);
  double heard = 0;
  int frames = 0;
  // The loop ends when the first buffer is drained and the second has its turn; requiring
  // something heard keeps it from ending before any sound came out, and 400 bounds it should the
  // queue never move.
  for (; frames < 400 && !(sdVoicePlayIndex() == 1 && heard > 0 && sdVoiceFill(0) == 0); frames++) {
    sdVoiceFrame();
    Mixed m = pullMixed(seconds(0.04));
    heard += m.rms() > 0.05;
  }
  EXPECT_EQ(sdVoicePlayIndex(), 1) << "the second buffer plays after the first";
  EXPECT_NEAR(frames, 81000 / 320, 4) << "each 40 ms frame plays 320 samples";
  Mixed m;
  for (int f = 0; f < 30; f++) {
    sdVoiceFrame();
    Mixed part = pullMixed(seconds(0.04));
    m.lr.insert(m.lr.end(), part.lr.begin(), part.lr.end());
  }
  EXPECT_NEAR(m.dominant(400, 600), 500, 3);
}

// Short-time loudness in windows of 45 ms.
std::vector<double> envelope(const std::vector<double>& x, double rate) {
  std::vector<double> e;
  // This is 360 samples at 8000 Hz and 1984 at 44100 Hz, so envelopes of the input and the output
  // have nearly the same time step and can be compared index by index. A last partial window is
  // dropped.
  size_t w = (size_t)(0.045 * rate);
  for (size_t at = 0; at + w <= x.size(); at += w) {
    double s = 0;
    for (size_t i = at; i < at + w; i++) s += x[i] * x[i];
    e.push_back(std::sqrt(s / (double)w));
  }
  return e;
}

// Pearson correlation of a with b shifted by lag, from 1 for the same shape to -1 for the
// opposite, whatever the loudness. The lag must be smaller than b's length, or the unsigned
// subtraction wraps; a series without variation would divide by zero.
double correlation(const std::vector<double>& a, const std::vector<double>& b, size_t lag) {
  size_t n = std::min(a.size(), b.size() - lag);
  double ma = 0, mb = 0;
  for (size_t i = 0; i < n; i++) ma += a[i], mb += b[i + lag];
  ma /= n, mb /= n;
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < n; i++) {
    sab += (a[i] - ma) * (b[i + lag] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i + lag] - mb) * (b[i + lag] - mb);
  }
  return sab / std::sqrt(saa * sbb);
}

TEST_F(Voice, SpeechGoesThroughCaptureCodecPacketsAndPlaybackAndStaysRecognisable) {
  std::vector<uint8_t> in = speech(180 * 120);  // 2.7 s
  std::vector<uint8_t> frames = talk(in, 1500);
  ASSERT_EQ(frames.size(), 120u * 7) << "every frame arrived";
  size_t packets = std::count_if(gSent.begin(), gSent.end(), [](const Sent& s) { return s.id == voxBINARY_PACKET; });
  EXPECT_EQ(packets, 6u);
  EXPECT_EQ(gSent.front().id, (uint32_t)voxBEGIN);
  EXPECT_EQ(gSent.back().id, (uint32_t)voxEND);
  for (size_t f = 0; f < 120; f++) EXPECT_EQ(frames[f * 7 + 6] & 0xC0, 0);
  // Six packets of 3600 samples make 21,600, so the whole speech fits in the first playback
  // buffer.
  for (size_t at = 0; at < frames.size(); at += 140) vxPlayPacket(frames.data() + at, 140);
  std::vector<double> out;
  for (int f = 0; f < 80; f++) {
    sdVoiceFrame();
    Mixed m = pullMixed(seconds(0.04));
    for (int i = 0; i < m.frames(); i++) out.push_back(m.lr[2 * i]);
  }
  std::vector<double> x(in.size());
  for (size_t i = 0; i < in.size(); i++) x[i] = (in[i] - 128) / 128.0;
  std::vector<double> ein = envelope(x, 8000), eout = envelope(out, 44100);
  double best = -1;
  // Playback may start late, so shifts up to 7 windows, about 315 ms, are tried and the best one
  // counts. The 3.2 s pulled leave enough output to cover the whole input at each shift.
  for (size_t lag = 0; lag < 8; lag++) best = std::max(best, correlation(ein, eout, lag));
  EXPECT_GT(best, 0.7) << "the syllables come through";
  Mixed voiced;
  voiced.lr.resize(2 * (size_t)seconds(0.2));
  // The stretch from 0.05 to 0.25 s lies in the first syllable, clear of its onset; only the left
  // channel is filled.
  for (int i = 0; i < seconds(0.2); i++) voiced.lr[2 * i] = (float)out[(size_t)seconds(0.05) + i];
  EXPECT_NEAR(voiced.dominant(300, 2000), 700, 150) << "the first formant comes through";
}

TEST_F(Voice, ReleasingTheKeyWithinASecondStillSendsEverything) {
  std::vector<uint8_t> in = speech(180 * 50);  // two full slots and ten frames
  std::vector<uint8_t> frames = talk(in, 0);
  std::vector<size_t> sizes;
  for (const Sent& s : gSent)
    if (s.id == voxBINARY_PACKET) sizes.push_back(s.block.size());
  // The ten frames left over go out as 70 bytes, not filled up to a full packet of 140.
  EXPECT_EQ(sizes, (std::vector<size_t>{140, 140, 70}));
  EXPECT_EQ(gSent.back().id, (uint32_t)voxEND);
}

TEST_F(Voice, AShortFinalBlockIsPaddedToOneFrame) {
  // Encoded before the talk starts, while the microphone has nothing to give, so the single frame
  // sent must come from these 50 samples. The empty block after it must add none.
  vxEncodeBlock(std::vector<uint8_t>(50, 140).data(), 50);
  vxEncodeBlock(nullptr, 0);
  mic_.stereo.clear();
  EXPECT_EQ(vxTalkStart(0), 0);
  EXPECT_EQ(vxTalkStop(), 0);
  vxSendFrame(10);
  ASSERT_GE(gSent.size(), 3u);
  EXPECT_EQ(gSent[1].id, (uint32_t)voxBINARY_PACKET);
  EXPECT_EQ(gSent[1].block.size(), 7u);
}

TEST_F(Voice, AFailedCloseStillSendsTheRestAndRebuildsTheSound) {
  // The last argument makes closing the microphone fail, which vxTalkStop() reports as 1.
  pfCaptureUseFake(micSource, &mic_, 0, 1);
  std::vector<uint8_t> frames = talk(speech(180 * 5), 0, 1);  // talk() checks idle and the rebuilt device
  EXPECT_EQ(frames.size(), 35u);
  EXPECT_EQ(gSent.back().id, (uint32_t)voxEND);
}

TEST_F(Voice, NoMicrophoneMeansNothingIsSentAndTheSoundComesBack) {
  // The third argument makes opening the microphone fail.
  pfCaptureUseFake(micSource, &mic_, 1, 0);
  EXPECT_EQ(vxTalkStart(0), 1);
  EXPECT_EQ(vxState(), VX_IDLE);
  EXPECT_EQ(sdHasDevice(), 1);
  EXPECT_TRUE(gSent.empty());
  pfCaptureUseFake(micSource, &mic_, 0, 0);
  mic_.stereo.assign(720, 128);
  EXPECT_EQ(vxTalkStart(0), 0);
  EXPECT_EQ(vxTalkStart(0), -1) << "not idle";
  vxTalkStop();
  vxSendFrame(0);
  // TearDown() shuts voice down once more, so vxShutdown() has to accept a second call.
  vxShutdown();
  EXPECT_EQ(vxTalkStart(0), 1) << "voice not started";
}

TEST_F(Voice, WithoutAConnectionNothingIsSent) {
  vxSetConnection(VX_NO_CONNECTION);
  // The talk still runs its full course, with talk() checking the return to idle; only the
  // messages are missing, the begin and end included.
  talk(speech(180 * 25), 0);
  EXPECT_TRUE(gSent.empty());
}

// The capture thread fills the ring while the main thread sends; 300 frames
// (15 slots) never lap the ring, so every one arrives, in order.
TEST_F(Voice, TheRingUnderARealCaptureThreadLosesNoFrame) {
  std::vector<uint8_t> in(180 * 300);
  // The level changes from frame to frame in a cycle of seven, from 83 to 173. A slot holds 20
  // frames, no multiple of seven, so a slot lost, doubled or swapped would also break the pattern.
  for (size_t i = 0; i < in.size(); i++) in[i] = (uint8_t)(128 + ((i / 180) % 7) * 15 - 45);
  std::vector<uint8_t> frames = talk(in, 1500);
  ASSERT_EQ(frames.size(), 300u * 7);
  // Each frame encodes a steady level; the same level gives the same bits
  // once the coder has settled, so a lost or doubled frame would show.
  std::vector<uint8_t> again(300 * 7);
  // The coder carries state from frame to frame, so it must start afresh for the second encoding
  // to match the first.
  vxInit();
  vxEncode(in.data(), again.data(), (int)in.size());
  EXPECT_EQ(frames, again);
}

TEST_F(Voice, TalkRequestsAndAnswersReachTheTalkWindow) {
  // The hooks are plain functions that cannot capture a local, so the list is static, and it is
  // cleared because it outlives a run of the test.
  static std::vector<std::string> calls;
  calls.clear();
  ProgramWiring wiring;
  DevicesImports hooks = gDevicesImports;
  hooks.addTalkRequest = [](int32_t p) { calls.push_back("request " + std::to_string(p)); };
  hooks.talkAutoOpen = [] { return 0; };
  hooks.setTalkWaiting = [](int w) { calls.push_back("waiting " + std::to_string(w)); };
  hooks.addTalkPartner = [](int32_t p) { calls.push_back("partner " + std::to_string(p)); };
  hooks.removeTalkRequest = [](int32_t p) { calls.push_back("unrequest " + std::to_string(p)); };
  hooks.removeTalkPartner = [](int32_t p) { calls.push_back("unpartner " + std::to_string(p)); };
  dvSetImports(&hooks);
  nmSetChannelHandler(LocalConnection, FAMILY_VOX, voxTUNE_REQUEST, nullptr);
  nmSetChannelHandler(LocalConnection, FAMILY_VOX, voxTUNE_RESPONSE, nullptr);
  send_voxTUNE_REQUEST(LocalConnection, 42);
  send_voxTUNE_RESPONSE(LocalConnection, 0, 7);
  send_voxTUNE_RESPONSE(LocalConnection, 3, 8);
  send_voxTUNE_RESPONSE(LocalConnection, 9, 9);
  // Answer 0 adds the partner, answer 3 withdraws both the request and the partner, and the
  // unknown answer 9 leaves no call.
  EXPECT_EQ(calls, (std::vector<std::string>{"request 42", "waiting 1", "partner 7", "unrequest 8", "unpartner 8"}));
}

}  // namespace
