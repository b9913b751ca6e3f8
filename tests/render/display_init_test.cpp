// The display start on the headless window system: the adapter choice and
// its dialog, the start failures (each leaves everything released), the
// second start, and the release.
#include "shell/shell_fixture.h"

#include "platform/win/pf_device.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_surface.h"
#include "platform/win/pf_msgbox.h"
#include "render/device.h"
#include "render/display_lock.h"
#include "render/display_state.h"
#include "render/gr_init.h"
#include "render/pixel_format.h"
#include "core/config.h"
#include "core/program_vars.h"
#include "shell/mainwnd.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test begins with the dialog library loaded and the display reset. The destructor shuts down
// whatever a test left started, so a session never reaches the next test.
class DisplayStart : public ShellTest {
 protected:
  DisplayStart() {
    gDialogLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/tvdlgs.dll").c_str());
    pfResetDisplay();
    pfSetDeviceBackend(nullptr);
  }
  ~DisplayStart() override {
    grShutdown();
    pfResetDisplay();
    pfResFree(gDialogLibrary);
    gDialogLibrary = 0;
  }
  // Reads the whole video configuration first so that writing it back changes the device name and
  // nothing else. A name longer than the field is cut by snprintf.
  static void saveDevice(const char* name) {
    VideoConfig video;
    cfReadVideo(&video);
    snprintf(video.device, sizeof video.device, "%s", name);
    ASSERT_EQ(cfWriteVideo(&video), 0);
  }
  static std::string savedDevice() {
    VideoConfig video;
    cfReadVideo(&video);
    return video.device;
  }
};

// Kept apart from 0, which is a case of its own: a system with no adapter at all.
enum { BUILT_IN = -1 };

TEST_F(DisplayStart, StartsOrFailsAsTheSystemAllows) {
  static const char* const kTwo[] = {"Card A", "Card B"};
  static const char* const kOne[] = {"Card A"};
  struct Case {
    const char* name;
    const char* const* adapters;
    int adapterCount;  // BUILT_IN: the system's one adapter
    const char* saved;
    int fault;  // a PfDisplayFault that strikes every time, or -1
    int32_t want32;
    // The number of answers used must equal the size of this list, so a start that shows fewer
    // dialogs than listed fails the case.
    std::vector<DialogAnswer> answers;
    int result;
    const char* savedAfter;
  };
  // The fault rows save "Card A", the one adapter present, so no adapter dialog comes into them.
  // The single IDOK of the refused mode therefore answers the error dialog.
  const Case cases[] = {
      {"one adapter is taken and saved without a dialog", kOne, 1, "", -1, 0, {}, 0, "Card A"},
      {"the system's adapter", nullptr, BUILT_IN, "", -1, 0, {}, 0, "Talvenor display"},
      {"a saved name no adapter has: the default adapter, the name kept", kTwo, 2, "Old Card", -1, 0, {}, 0,
       "Old Card"},
      {"two adapters: the dialog's first row is chosen with OK", kTwo, 2, "", -1, 0, {{IDOK}}, 0, "Card A"},
      {"the dialog cancelled: nothing starts, nothing is saved", kTwo, 2, "", -1, 0, {{IDCANCEL}}, GR_ERR_STARTED,
       ""},
      {"no adapter at all: OK on the empty list", kTwo, 0, "", -1, 0, {{IDOK}}, GR_ERR_STARTED, ""},
      {"a 32-bit request falls back to 16 bits", kOne, 1, "Card A", -1, 1, {}, 0, "Card A"},
      {"the device cannot be opened", kOne, 1, "Card A", PF_FAULT_OPEN, 0, {}, GR_ERR_NO_DEVICE, "Card A"},
      {"a refused mode is told by dialog 122", kOne, 1, "Card A", PF_FAULT_MODE, 0, {{IDOK}}, GR_ERR_MODE,
       "Card A"},
      {"the flip chain cannot be made", kOne, 1, "Card A", PF_FAULT_PRIMARY, 0, {}, GR_ERR_SURFACES, "Card A"},
      {"the 3D device cannot start", kOne, 1, "Card A", PF_FAULT_DEVICE, 0, {}, GR_ERR_3D_DEVICE, "Card A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed before every row: the row for the system's adapter sets no list and would otherwise
    // meet the one from the row before. The same holds for a fault that strikes every time.
    pfResetDisplay();
    if (c.adapterCount != BUILT_IN) pfSetDisplayAdapters(c.adapters, c.adapterCount);
    // Here -1 is the number of strikes, without end; in the table's fault column it means no
    // fault.
    if (c.fault >= 0) pfSetDisplayFault((PfDisplayFault)c.fault, -1);
    saveDevice(c.saved);
    answerDialogs(c.answers);
    // A release keeps the width and height, so without this a row could pass on the 640 by 480
    // left by an earlier one.
    gDisplay = DisplayState{};

    EXPECT_EQ(grInit(640, 480, c.want32, 0), c.result);
    EXPECT_EQ(dialogAnswersUsed(), c.answers.size());
    EXPECT_EQ(savedDevice(), c.savedAfter);
    // One flag drives the checks below: a failed start must leave the display closed, no device
    // and an empty front slot.
    bool started = c.result == 0;
    EXPECT_EQ(grStarted(), started);
    EXPECT_EQ(pfDisplayOpen(), started);
    EXPECT_EQ(rnGetDevice() != nullptr, started);
    EXPECT_EQ(gDisplay.surfaces[GR_SLOT_FRONT].surface != 0, started);
    if (started) {
      int32_t w, h, bits;
      pfGetDisplayMode(&w, &h, &bits);
      EXPECT_EQ(w, 640);
      EXPECT_EQ(h, 480);
      // Also holds for the row that asks for 32 bits, which is how the fallback is seen.
      EXPECT_EQ(bits, 16);
      EXPECT_EQ(gDisplay.width, 640);
      EXPECT_EQ(gDisplay.height, 480);
      // 640 pixels of 2 bytes each.
      EXPECT_EQ(gDisplay.pitch, 1280);
      EXPECT_NE(gDisplay.surfaces[GR_SLOT_BACK].surface, 0u);
      EXPECT_EQ(grRgbToPixel(255, 255, 255), 0xFFFF);  // the 5:6:5 tables are built
      EXPECT_EQ(grShutdown(), 1);
      EXPECT_EQ(pfDisplayOpen(), 0);
      EXPECT_EQ(rnGetDevice(), nullptr);
    }
    // Outside the block above, so it covers both a start that failed and one that was shut down.
    EXPECT_EQ(gDisplay.surfaces[GR_SLOT_FRONT].surface, 0u);
    EXPECT_EQ(gDisplay.surfaces[GR_SLOT_BACK].surface, 0u);
  }
}

TEST_F(DisplayStart, ASecondStartChangesNothing) {
  ASSERT_EQ(grInit(640, 480, 0, 0), 0);
  const DisplayState before = gDisplay;
  const PfDeviceBackend* device = rnGetDevice();
  // The size differs from the first start so that any overwritten field would show in the
  // comparison. A cancelled dialog returns the same code, so the result alone would not prove that
  // the running session was left as it was.
  EXPECT_EQ(grInit(1024, 768, 0, 0), GR_ERR_STARTED);
  EXPECT_EQ(memcmp(&before, &gDisplay, sizeof before), 0);
  EXPECT_EQ(rnGetDevice(), device);
  EXPECT_EQ(grStarted(), 1);
}

TEST_F(DisplayStart, ReleaseUndoesLocksAndTellsTheStepCode) {
  EXPECT_EQ(grShutdown(), 0);  // not started: nothing to do
  EXPECT_EQ(grRelease(0), 0);
  ASSERT_EQ(grInit(1024, 768, 0, 0), 0);
  PfSurface back = gDisplay.surfaces[GR_SLOT_BACK].surface;
  ASSERT_NE(grLockBack(), nullptr);
  // Two counted locks hold one surface lock. Neither is undone by the test, so the release has to
  // bring the count from 2 to 0 and clear the pointer itself.
  ASSERT_NE(grLockBack(), nullptr);
  EXPECT_EQ(pfSurfaceLockCount(back), 1);
  EXPECT_EQ(grRelease(3), 0);
  EXPECT_EQ(gDisplay.surfaces[GR_SLOT_BACK].lockPointer, nullptr);
  EXPECT_EQ(gDisplay.surfaces[GR_SLOT_BACK].lockCount, 0);
  EXPECT_EQ(pfDisplayOpen(), 0);
  EXPECT_EQ(gDisplay.width, 1024);  // the size stays for the readers of gDisplay
  EXPECT_EQ(gDisplay.height, 768);
  // The next session starts again.
  EXPECT_EQ(grInit(640, 480, 0, 0), 0);
}

TEST_F(DisplayStart, ListsTheAdaptersUpToTheCapacity) {
  static const char* const kThree[] = {"A", "B", "C"};
  pfSetDisplayAdapters(kThree, 3);
  char rows[2][PF_ADAPTER_NAME];
  // The result counts the rows written, not the adapters present: three exist, two fit, and a
  // third would run past the array.
  EXPECT_EQ(grListDevices(rows, 2), 2);
  EXPECT_STREQ(rows[0], "A");
  EXPECT_STREQ(rows[1], "B");
}

}  // namespace
