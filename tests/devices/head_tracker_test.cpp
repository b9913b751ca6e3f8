// The head tracker against a pseudo-terminal: the poll's handshake, packets
// giving angles, recentring, view sectors and a port that goes away.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "devices/head_tracker.h"
#include "support/scratch_dir.h"

namespace {

class HeadTracker : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = ptsname(master_);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  void TearDown() override {
    htClose();
    if (master_ >= 0) close(master_);
  }
  // What the tracker has sent so far.
  std::string sent() {
    std::string out;
    char b[256];
    ssize_t n;
    while ((n = read(master_, b, sizeof b)) > 0) out.append(b, (size_t)n);
    return out;
  }
  void device(const std::vector<uint8_t>& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }
  static std::vector<uint8_t> packet(uint16_t yaw, uint16_t pitch, uint16_t roll) {
    return {HT_PACKET_MARK, (uint8_t)(yaw >> 8), (uint8_t)yaw, (uint8_t)(pitch >> 8), (uint8_t)pitch,
            (uint8_t)(roll >> 8), (uint8_t)roll, 0};
  }
  int poll(int32_t* a) { return htPoll(&a[0], &a[1], &a[2]); }
  // Opens the tracker and brings it to running with the device's "OO".
  void running() {
    ASSERT_EQ(htOpen(slave_.c_str(), '2', 19200), 0);
    int32_t a[3];
    poll(a);
    device({'O', 'O'});
    poll(a);
    ASSERT_EQ(htState(), HT_RUNNING);
    sent();
  }
  int master_ = -1;
  std::string slave_;
};

TEST(HeadTrackerIdle, NeverStartedItAnswersAsOff) {
  htClose();
  int32_t a[3] = {7, 7, 7};
  EXPECT_EQ(htPoll(&a[0], &a[1], &a[2]), -1);
  EXPECT_EQ(a[0], 7);
  htRecenter();
  EXPECT_EQ(htViewMask(), 0);
}

TEST(HeadTrackerIdle, StartWithoutSettingsOrPortFails) {
  ScratchDir scratch;
  EXPECT_EQ(htInit(), -1) << "no vio.cfg: not enabled";
  FILE* f = fopen("vio.cfg", "w");
  fputs("1\n3\n30\n20\n50\n", f);
  fclose(f);
  htSetPortPattern("/nonexistent/tty%d");
  EXPECT_EQ(htInit(), -1) << "COM3 cannot be opened";
  htSetPortPattern("/tmp/%s%d");  // refused: the default pattern stays
  htSetPortPattern(nullptr);
}

TEST_F(HeadTracker, HandshakeAndPollCadence) {
  ASSERT_EQ(htOpen(slave_.c_str(), '2', 19200), 0);
  int32_t a[3];
  EXPECT_EQ(poll(a), 1);
  EXPECT_EQ(sent(), "S");
  device({'O'});
  poll(a);
  EXPECT_EQ(htState(), HT_WAIT_SECOND_O);
  EXPECT_EQ(sent(), "!M2,P,B\r") << "the mode is asked for while waiting for the second O";
  poll(a);
  EXPECT_EQ(sent(), "!M2,P,B\r");
  device({'O'});
  poll(a);
  EXPECT_EQ(htState(), HT_RUNNING);
  for (int i = 4; i < 20; i++) poll(a);
  EXPECT_EQ(sent(), "S") << "the 20th poll sends S again";
  for (int i = 20; i < 121; i++) poll(a);
  EXPECT_EQ(htState(), HT_WAIT_FIRST_O) << "nothing heard for 100 polls: back to waiting";
  std::string resets = sent();
  for (int i = 0; i < 30; i++) poll(a);
  EXPECT_EQ(sent(), "!R\r!R\r!R\r") << "then every 10th poll asks for a reset";
}

TEST_F(HeadTracker, PacketsGiveAnglesAndRecentreTakesThemAsTheReference) {
  running();
  int32_t a[3];
  device(packet(0x4100, 0x3F00, 0x4000));
  ASSERT_EQ(poll(a), 1);
  EXPECT_EQ(a[0], 0x100);
  EXPECT_EQ(a[1], -0x100);
  EXPECT_EQ(a[2], 0);
  htRecenter();
  poll(a);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[1], 0);
  std::vector<uint8_t> noise = {0x12, 0x34};  // bytes before a mark are skipped
  std::vector<uint8_t> p = packet(0x4200, 0x3F00, 0x4010);
  noise.insert(noise.end(), p.begin(), p.end());
  device(noise);
  poll(a);
  EXPECT_EQ(a[0], 0x100);
  EXPECT_EQ(a[2], 0x10);
}

TEST_F(HeadTracker, ViewSectorsWithHysteresis) {
  running();
  htSetSectors(50, 30, 20);  // f = 1024, g = 504; widths 307.2 and 100.8
  const int c = HT_CENTRE, f = 1024, g = 504;
  const struct {
    int yaw, pitch;
    int bits;
  } steps[] = {
      {c, c, 0},                              // straight ahead: the front bit alone reads 0
      {c + 2 * f + 100, c, 0x1 | 0x2},        // near the front's edge: the front bit is kept
      {c + 2 * f + 400, c, 0x2},              // past it
      {c + 2 * f + 100, c, 0x2},              // back near the edge: still off
      {c + 3 * f + 400, c, 0x2 | 0x4},        // right and behind
      {c - 2500, c, 0x8},                     // left
      {c - 3 * f - 500, c, 0x8 | 0x4},        // left and behind
      {c, c + g + 200, 0x1 | 0x10},           // up
      {c + 2 * f + 400, c + 2 * g + 200, 0x10},  // well up: only the up bit
  };
  int32_t a[3];
  for (const auto& s : steps) {
    device(packet((uint16_t)s.yaw, (uint16_t)s.pitch, c));
    poll(a);
    EXPECT_EQ(htViewMask(), s.bits) << "yaw " << s.yaw - c << " pitch " << s.pitch - c;
  }
}

TEST_F(HeadTracker, ADisconnectedPortIsReportedAndTheGameGoesOn) {
  running();
  close(master_);
  master_ = -1;
  int32_t a[3];
  testing::internal::CaptureStderr();
  EXPECT_EQ(poll(a), -1);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Head tracker disconnected"), std::string::npos) << said;
  EXPECT_EQ(poll(a), -1);
  EXPECT_EQ(htViewMask(), 0);
}

}  // namespace
