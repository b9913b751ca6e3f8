// The receive side: cutting received bytes into frames, checking them and
// resynchronising on damaged input, over receives of any size and split.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "net/wire_bytes.h"

namespace {

// hthCONFIG 1, hthSET_HOST_PLANE 5 and piHIT_RECEIVED 2, by hand.
#define F1 "02 0006 13 01 00000001 15 "
#define F2 "02 0006 13 02 00000005 1A "
#define F3 "02 0003 0E 03 02 13 "

std::vector<std::string>& delivered() {
  static std::vector<std::string> all;
  return all;
}

int record(int connection, MessageRecord* r) {
  delivered().push_back(std::to_string(connection) + ":" + std::to_string(r->family) + "/" + std::to_string(r->id) +
                        "=" + std::to_string(r->slot[0]));
  return 0;
}

class Scanner : public MessageLayerTest {
 protected:
  void SetUp() override {
    MessageLayerTest::SetUp();
    delivered().clear();
    nmSetHandler(FAMILY_HTH, hthCONFIG, record);
    nmSetHandler(FAMILY_HTH, hthSET_HOST_PLANE, record);
    nmSetHandler(FAMILY_PI, piHIT_RECEIVED, record);
  }
  static int receive(int connection, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> exact(bytes);  // exactly the received bytes on the heap
    return nmReceive(connection, exact.data(), (int32_t)exact.size(), 2);
  }
};

struct ScanCase {
  const char* label;
  std::vector<const char*> receives;  // one hex string per transport receive
  std::vector<const char*> expected;  // connection:family/id=first slot
};

const char* kOne = "2:19/1=1";
const char* kTwo = "2:19/2=5";
const char* kHit = "2:14/3=2";

const ScanCase kScans[] = {
    {"one frame", {F1}, {kOne}},
    {"two frames in one receive", {F1 F2}, {kOne, kTwo}},
    {"garbage before the start byte", {"FF 00 13 37 " F1}, {kOne}},
    {"a bad checksum before a good frame in the same receive", {"02 0006 13 01 00000001 16 " F2}, {kTwo}},
    {"a frame split over two receives", {"02 0006 13 01", "00000001 15"}, {kOne}},
    {"a lone start byte at the end waits for more", {F1 "02", "0006 13 02 00000005 1A"}, {kOne, kTwo}},
    {"length 0 is garbage", {"02 0000 00 00 " F3}, {kHit}},
    {"length 1 is garbage", {"02 0001 05 06 " F3}, {kHit}},
    {"length 0x8000 is garbage", {"02 8000 00 00 " F3}, {kHit}},
    {"length 0xFFFF is garbage", {"02 FFFF 00 00 " F3}, {kHit}},
    {"a length no buffer can hold is garbage", {"02 7FFF 00 00 " F3}, {kHit}},
    {"an unregistered family is dropped", {"02 0003 01 00 07 08 " F3}, {kHit}},
    {"an id beyond the rows is dropped", {"02 0003 13 04 07 1E " F3}, {kHit}},
    {"a payload shorter than its format is dropped", {"02 0004 13 01 0001 15 " F3}, {kHit}},
    {"a message without a handler is dropped", {"02 0006 13 00 00000001 14 " F3}, {kHit}},
    {"nothing but garbage", {"00 01 03 FF FF 13 37"}, {}},
};

class ScanTable : public Scanner, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanTable, DeliversExactlyTheGoodFrames) {
  const ScanCase& c = GetParam();
  for (const char* bytes : c.receives) EXPECT_EQ(receive(2, hexBytes(bytes)), 0);
  std::vector<std::string> want(c.expected.begin(), c.expected.end());
  EXPECT_EQ(delivered(), want) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Streams, ScanTable, ::testing::ValuesIn(kScans));

TEST_F(Scanner, AFrameSplitByteByByteArrivesWithItsLastByte) {
  std::vector<uint8_t> all = hexBytes(F1 F3);
  for (size_t i = 0; i < all.size(); i++) {
    receive(2, {all[i]});
    size_t want = i + 1 < 10 ? 0 : 1;
    if (i + 1 < 17) {
      EXPECT_EQ(delivered().size(), want) << "after byte " << i;
    }
  }
  EXPECT_EQ(delivered(), (std::vector<std::string>{kOne, kHit}));
}

TEST_F(Scanner, AFalseStartWaitedOnByteByByteGivesWayToTheFramesInsideIt) {
  // The start byte's length asks for 20 bytes, which end with the frames
  // inside it; its sum fails, so both arrive with the last byte, as when the
  // stream comes in one receive.
  std::vector<uint8_t> all = hexBytes("02 0010 " F1 F3);
  for (size_t i = 0; i < all.size(); i++) {
    receive(2, {all[i]});
    if (i + 1 < all.size()) {
      EXPECT_TRUE(delivered().empty()) << "after byte " << i;
    }
  }
  EXPECT_EQ(delivered(), (std::vector<std::string>{kOne, kHit}));
  delivered().clear();
  nmResetChannel(2, nullptr, 0, 1);
  receive(2, all);
  EXPECT_EQ(delivered(), (std::vector<std::string>{kOne, kHit}));
  // A reset forgets what a cut start waited for: a frame after it comes at once.
  delivered().clear();
  receive(2, hexBytes("02 7000 13"));
  nmResetChannel(2, nullptr, 0, 1);
  receive(2, hexBytes(F1));
  EXPECT_EQ(delivered(), (std::vector<std::string>{kOne}));
}

TEST_F(Scanner, AReceiveLargerThanTheBufferIsTakenInPortions) {
  // Half a frame waits, then 32,000 bytes bring its end and 3,199 more frames.
  std::vector<uint8_t> frame = hexBytes(F1);
  receive(2, std::vector<uint8_t>(frame.begin(), frame.begin() + 5));
  std::vector<uint8_t> big(frame.begin() + 5, frame.end());
  size_t frames = 1;
  while (big.size() + frame.size() <= 32000) big.insert(big.end(), frame.begin(), frame.end()), frames++;
  big.resize(32000, 0xEE);
  EXPECT_EQ(receive(2, big), 0);
  EXPECT_EQ(delivered().size(), frames);
}

TEST_F(Scanner, GarbageOfAFullReceiveIsDroppedAndTheStreamRecovers) {
  std::vector<uint8_t> noise(32000);
  for (size_t i = 0; i < noise.size(); i++) noise[i] = (uint8_t)(i * 7 + 2);  // many false start bytes
  receive(2, noise);
  delivered().clear();
  // Whatever the noise left behind, a clean stream of frames comes through
  // once the channel is reset, as a new connection does.
  nmResetChannel(2, nullptr, 0, 1);
  receive(2, hexBytes(F1 F2));
  EXPECT_EQ(delivered(), (std::vector<std::string>{kOne, kTwo}));
}

// The frames a scan of the whole stream at once finds, by nmCutFrame's
// direct sums: those with a handler here, in the delivered form.
// With summed set, the checksums come from running sums (nmCutFrameSummed).
std::vector<std::string> cutAtOnce(const std::vector<uint8_t>& stream, bool summed = false) {
  std::vector<std::string> frames;
  std::vector<uint8_t> sums(stream.size() + 1, 0);
  for (size_t i = 0; i < stream.size(); i++) sums[i + 1] = (uint8_t)(sums[i] + stream[i]);
  size_t at = 0;
  while (at < stream.size()) {
    int32_t length;
    int32_t left = (int32_t)(stream.size() - at);
    int cut = summed ? nmCutFrameSummed(stream.data() + at, sums.data() + at, left, NM_STREAM_CAPACITY, &length)
                     : nmCutFrame(stream.data() + at, left, NM_STREAM_CAPACITY, &length);
    if (cut == NM_CUT_WAIT) break;
    if (cut == NM_CUT_FRAME) {
      uint32_t family = stream[at + 3], id = stream[at + 4];
      MessageRecord r{family, id, {}};
      const MessageDef* row = nmFindMessage((int)family, (int)id);
      if (row && row->handler == record &&
          nmUnpack(stream.data() + at + 5, length - 6, row->format, r.slot, nullptr) >= 0)
        frames.push_back("2:" + std::to_string(family) + "/" + std::to_string(id) + "=" + std::to_string(r.slot[0]));
    }
    at += (size_t)length;
  }
  return frames;
}

// False start bytes that claim long frames ("02 70": 28,674 bytes each), good
// frames among them, and the same stream cut into receives of many sizes:
// the channel, which checks sums from running totals, finds exactly the
// frames a scan of the whole stream finds.
TEST_F(Scanner, FalseStartsWithLongLengthsCutAsADirectScanCutsThem) {
  std::vector<uint8_t> stream;
  auto add = [&stream](const std::vector<uint8_t>& bytes) { stream.insert(stream.end(), bytes.begin(), bytes.end()); };
  add(hexBytes(F1));
  for (int i = 0; i < 20000; i++) add({0x02, 0x70});
  add(hexBytes(F2));
  for (int i = 0; i < 9000; i++) add({0x02, (uint8_t)(0x60 + i % 16), (uint8_t)i});
  add(hexBytes(F3 F1));
  std::vector<std::string> want = cutAtOnce(stream);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(want.front(), kOne);
  EXPECT_EQ(cutAtOnce(stream, true), want);
  for (size_t chunk : {1u, 7u, 1460u, 29999u, 70000u}) {
    delivered().clear();
    nmResetChannel(2, nullptr, 0, 1);
    for (size_t at = 0; at < stream.size(); at += chunk)
      receive(2, std::vector<uint8_t>(stream.begin() + (long)at, stream.begin() + (long)std::min(stream.size(), at + chunk)));
    EXPECT_EQ(delivered(), want) << "receives of " << chunk;
  }
}

int refuse(int, MessageRecord*) { return 7; }

TEST_F(Scanner, AHandlerRefusalEndsTheReceiveAndKeepsTheRest) {
  nmSetHandler(FAMILY_HTH, hthCONFIG, refuse);
  EXPECT_EQ(receive(2, hexBytes(F1 F3)), -1);
  EXPECT_TRUE(delivered().empty());
  nmSetHandler(FAMILY_HTH, hthCONFIG, record);
  EXPECT_EQ(receive(2, hexBytes(F2)), 0);  // the frame behind it was kept
  EXPECT_EQ(delivered(), (std::vector<std::string>{kHit, kTwo}));
}

TEST_F(Scanner, ChannelsKeepSeparateStreams) {
  std::vector<uint8_t> a = hexBytes(F1), b = hexBytes(F3);
  receive(2, std::vector<uint8_t>(a.begin(), a.begin() + 5));
  receive(5, b);
  receive(2, std::vector<uint8_t>(a.begin() + 5, a.end()));
  EXPECT_EQ(delivered(), (std::vector<std::string>{"5:14/3=2", kOne}));
}

TEST_F(Scanner, AResetForgetsAHalfFrame) {
  std::vector<uint8_t> a = hexBytes(F1);
  receive(2, std::vector<uint8_t>(a.begin(), a.begin() + 9));
  nmResetChannel(2, nullptr, 0, 1);
  receive(2, hexBytes(F3));
  EXPECT_EQ(delivered(), (std::vector<std::string>{kHit}));
}

TEST_F(Scanner, ConnectionsWithoutAChannelAreRefused) {
  EXPECT_EQ(receive(20, hexBytes(F1)), -1);
  EXPECT_EQ(receive(-1, hexBytes(F1)), -1);
  EXPECT_EQ(nmResetChannel(25, nullptr, 0, 1), -1);
  EXPECT_TRUE(delivered().empty());
}

int shutDownLayer(int, MessageRecord*) {
  nmShutdown();
  return 0;
}

TEST_F(Scanner, AHandlerThatRebuildsTheLayerEndsTheScan) {
  nmSetHandler(FAMILY_HTH, hthCONFIG, shutDownLayer);
  EXPECT_EQ(receive(2, hexBytes(F1 F3)), 0);
  EXPECT_TRUE(delivered().empty());
}

}  // namespace

namespace {

std::vector<uint8_t>& loginFields() {
  static std::vector<uint8_t> bytes;
  return bytes;
}

int keepLogin(int, MessageRecord* r) {
  const uint8_t* p = (const uint8_t*)r->slot;
  loginFields().assign(p, p + 40);  // "s14s14": two texts of 0x14 bytes
  return 0;
}

TEST_F(Scanner, ARecordKeepsNothingOfTheMessageBeforeIt) {
  nmSetHandler(FAMILY_TK, tkLOGIN, keepLogin);
  MessageRecord longer{FAMILY_TK, tkLOGIN, {}};
  strcpy(nmText(&longer, 0), "SECRETLOGIN12");
  strcpy(nmText(&longer, 5), "PASSWORD12345");
  MessageRecord shorter{FAMILY_TK, tkLOGIN, {}};
  strcpy(nmText(&shorter, 0), "ab");
  for (const MessageRecord* r : {&longer, &shorter}) ASSERT_GT(nmSendFramed(3, r, SentFrames::send), 0);
  // The frames come from peers on two connections.
  receive(2, SentFrames::frames()[0]);
  ASSERT_EQ(loginFields().size(), 40u);
  EXPECT_STREQ((const char*)loginFields().data() + 20, "PASSWORD12345");
  receive(5, SentFrames::frames()[1]);
  std::vector<uint8_t> want(40, 0);
  want[0] = 'a', want[1] = 'b';
  EXPECT_EQ(loginFields(), want);
}

}  // namespace

// A frame's sum byte checked over payloads of every length around the
// blocks the sum is taken in, of bytes that make its largest partial sums:
// the right byte cuts a frame, the sum one off cuts nothing.
TEST(FrameSum, EveryLengthAndTheLargestBytesSumModulo256) {
  for (int32_t payload : {0, 1, 5, 6, 7, 8, 13, 509, 510, 511, 512, 513, 517, 1029, 4000}) {
    for (uint8_t fill : {0x00, 0x01, 0x7F, 0xFF}) {
      SCOPED_TRACE(std::to_string(payload) + " bytes of " + std::to_string(fill));
      int32_t l = payload + 2;
      std::vector<uint8_t> frame = {0x02, (uint8_t)(l >> 8), (uint8_t)l, 0x13, 0x01};
      for (int32_t i = 0; i < payload; i++) frame.push_back((uint8_t)(fill - (i % 3 == 2 ? i : 0)));
      uint32_t sum = 0;
      for (size_t i = 3; i < frame.size(); i++) sum += frame[i];
      frame.push_back((uint8_t)sum);
      int32_t length = 0;
      EXPECT_EQ(nmCutFrame(frame.data(), (int32_t)frame.size(), NM_STREAM_CAPACITY, &length), NM_CUT_FRAME);
      EXPECT_EQ(length, (int32_t)frame.size());
      frame.back() = (uint8_t)(sum + 1);
      EXPECT_EQ(nmCutFrame(frame.data(), (int32_t)frame.size(), NM_STREAM_CAPACITY, &length), NM_CUT_BAD);
    }
  }
}
