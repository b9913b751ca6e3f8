// The recording device: calls kept in order with their data, full buffers
// dropping calls with the overflow flag set, and injected start failures.
#include "platform/win/pf_device_record.h"
#include "platform/win/pf_surface.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Drives the recording device through its table of functions and reads back what it kept. A test
// makes calls through dev, then looks at the numbered entries, the vertices belonging to a draw
// and the overflow flag. The record and the display state are global, so both are reset before and
// after each test; otherwise entries or faults would carry over.
class DeviceRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    pfResetDisplay();
    pfRecordClear();
    dev = pfRecordingDevice();
  }
  void TearDown() override {
    pfRecordClear();
    pfResetDisplay();
  }
  const PfDeviceBackend* dev = nullptr;
};

TEST_F(DeviceRecord, TheRecordingDeviceIsTheStartUpChoice) {
  pfSetDeviceBackend(nullptr);
  EXPECT_EQ(pfGetDeviceBackend(), pfRecordingDevice());
}

TEST_F(DeviceRecord, CallsAreKeptInOrderWithTheirData) {
  PfTlVertex fan[3] = {{1, 2, 0.5f, 1, 0xFF00FF00u, 0xFF000000u, 0, 1}, {3, 4, 0, 1, 0, 0, 0, 0}, {5, 6, 0, 1, 0, 0, 0, 0}};
  EXPECT_EQ(dev->start(PF_DEVICE_HARDWARE, 640, 480), PF_SURFACE_OK);
  dev->beginScene();
  dev->setState(21, 1);
  dev->draw(PF_TRIANGLE_FAN, fan, 3);
  // This draw starts at the third vertex, so its first recorded sx must be 5: each draw entry has
  // to find its own vertices, not the start of the shared data.
  dev->draw(PF_POINT_LIST, fan + 2, 1);
  dev->endScene();
  dev->stop();
  const PfRecordKind kinds[] = {PF_REC_START, PF_REC_BEGIN_SCENE, PF_REC_STATE, PF_REC_DRAW,
                                PF_REC_DRAW,  PF_REC_END_SCENE,   PF_REC_STOP};
  ASSERT_EQ(pfRecordCount(), (int32_t)std::size(kinds));
  for (int i = 0; i < (int)std::size(kinds); i++) EXPECT_EQ(pfRecordEntry(i)->kind, kinds[i]);
  EXPECT_EQ(pfRecordEntry(2)->args[0], 21);
  EXPECT_EQ(pfRecordEntry(2)->args[1], 1);
  const PfRecordEntry* first = pfRecordEntry(3);
  EXPECT_EQ(first->args[0], PF_TRIANGLE_FAN);
  ASSERT_EQ(first->count, 3);
  EXPECT_EQ(pfRecordVertices(first)[0].color, 0xFF00FF00u);
  EXPECT_EQ(pfRecordVertices(first)[2].sy, 6.0f);
  EXPECT_EQ(pfRecordVertices(pfRecordEntry(4))[0].sx, 5.0f);
  EXPECT_EQ(pfRecordVertices(pfRecordEntry(2)), nullptr);  // not a draw
  EXPECT_EQ(pfRecordEntry(pfRecordCount()), nullptr);
  EXPECT_EQ(pfRecordEntry(-1), nullptr);
  EXPECT_EQ(pfRecordOverflow(), 0);
}

TEST_F(DeviceRecord, InjectedFaultsFailTheStart) {
  // The count of 2 makes the first two starts fail, whatever their mode, and lets the third
  // succeed. Failed starts are recorded too, with the result in args[3].
  pfSetDisplayFault(PF_FAULT_DEVICE, 2);
  EXPECT_EQ(dev->start(PF_DEVICE_HARDWARE, 640, 480), PF_DISPLAY_FAILED);
  EXPECT_EQ(dev->start(PF_DEVICE_SOFTWARE, 640, 480), PF_DISPLAY_FAILED);
  EXPECT_EQ(dev->start(PF_DEVICE_SOFTWARE, 640, 480), PF_SURFACE_OK);
  ASSERT_EQ(pfRecordCount(), 3);
  EXPECT_EQ(pfRecordEntry(0)->args[3], PF_DISPLAY_FAILED);
  EXPECT_EQ(pfRecordEntry(2)->args[3], PF_SURFACE_OK);
}

TEST_F(DeviceRecord, FullBuffersDropCallsAndSetTheOverflowFlag) {
  struct Case {
    const char* what;
    void (*fill)(const PfDeviceBackend* dev);
    int32_t kept;
  };
  // Static, because the fill functions are plain function pointers: their lambdas can capture
  // nothing, yet may name static locals.
  static std::vector<PfTlVertex> vertices(PF_RECORD_VERTICES + 1);
  static std::vector<uint16_t> texels(PF_RECORD_TEXELS + 1);
  const Case cases[] = {
      {"entries",
       [](const PfDeviceBackend* d) {
         // The bound is inclusive, so this makes one call more than the record holds.
         for (int i = 0; i <= PF_RECORD_ENTRIES; i++) d->setState(1, (uint32_t)i);
       },
       PF_RECORD_ENTRIES},
      {"vertices",
       [](const PfDeviceBackend* d) {
         // One vertex place is left after this draw. The draw of two is dropped whole and uses up
         // nothing, so the draw of one still fits: two entries in all.
         d->draw(PF_POINT_LIST, vertices.data(), PF_RECORD_VERTICES - 1);
         d->draw(PF_POINT_LIST, vertices.data(), 2);  // one too many
         d->draw(PF_POINT_LIST, vertices.data(), 1);  // still fits
       },
       2},
      {"texels",
       [](const PfDeviceBackend* d) {
         // One texel over the limit, at two bytes each; the whole call is dropped, so no entry
         // remains.
         d->uploadTexture(1, PF_RECORD_TEXELS + 1, 1, PF_TEXELS_565, texels.data(), 2 * (PF_RECORD_TEXELS + 1));
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pfRecordClear();
    c.fill(dev);
    EXPECT_EQ(pfRecordCount(), c.kept);
    EXPECT_EQ(pfRecordOverflow(), 1);
  }
  pfRecordClear();
  EXPECT_EQ(pfRecordOverflow(), 0);
}

}  // namespace
