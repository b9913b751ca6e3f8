// The network game's plane selector over the 3D view on the OpenGL device
// (Mesa, SDL's off-screen driver), open on the Pilot page with a squad the
// server named: the sheet lies below the menu panel, and the roster shows
// once the squad's data arrives.
//
// TV_SELECTOR_SHOT=<file.ppm> keeps the picture for a look.
#include "shell/shell_fixture.h"

#include "core/program_vars.h"
#include "core/session_flags.h"
#include "net/frontend_records.h"
#include "net/gameid.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_device.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_surface.h"
#include "platform/win/pf_window.h"
#include "render/device.h"
#include "render/font_atlas.h"
#include "shell/mainwnd.h"
#include "shell/session.h"
#include "ui/panels.h"
#include "ui/property_sheet.h"
#include "ui/selector.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Holds one packed message at a time: keepFrame overwrites it, so a frame must be received before
// the next is packed.
std::vector<uint8_t> gFrame;
// Copies the bytes, so gFrame does not depend on the sender's buffer, and returns the whole count
// as a complete write would.
int keepFrame(int, const uint8_t* bytes, int32_t count) {
  gFrame.assign(bytes, bytes + count);
  return count;
}

class SelectorScreenshot : public ShellTest {
 protected:
  // copy_file without options throws when its target exists, so the working folder must not hold
  // these two files beforehand.
  SelectorScreenshot() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gTitleLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/title.dll").c_str());
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/bitbut.dll", "bitbut.dll");
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/dlgback.bmp", "dlgback.bmp");
    gButtonLibrary = pfResLoad("bitbut.dll");
    pfResetDisplay();
    uiCreateDialogFonts(640);
  }
  // The sheet and the session go before the libraries are freed. The handles are then zeroed, so
  // later code finds no handle to a freed library.
  ~SelectorScreenshot() override {
    feCloseSelector();
    gNetworkActive = 0;
    gGameConnection = -1;
    ssShutdown();
    pfSetDeviceBackend(nullptr);
    pfResFree(gTitleLibrary);
    pfResFree(gButtonLibrary);
    gTitleLibrary = gButtonLibrary = 0;
    uiDeleteFonts();
    feResetRecords();
  }
  // Draws one frame and copies what was presented, so that pictures of different moments can be
  // compared. With nothing shown, or a size other than 640 by 480, it returns an empty vector,
  // which a caller must rule out before indexing.
  std::vector<uint32_t> frame() {
    EXPECT_EQ(ssFrame(), 0);
    int32_t w = 0, h = 0;
    const uint32_t* shown = pfLastPresented(gMainWindow, &w, &h);
    return shown && w == 640 && h == 480 ? std::vector<uint32_t>(shown, shown + (size_t)w * h) : std::vector<uint32_t>();
  }
};

// The fixed header needs f to hold 640 * 480 pixels. Each pixel becomes three bytes, red first,
// and its top byte is dropped: 0x00C08040 is written as C0 80 40.
void keep(const std::vector<uint32_t>& f, const char* path) {
  FILE* out = fopen(path, "wb");
  if (!out) return;
  fprintf(out, "P6\n640 480\n255\n");
  for (uint32_t p : f) fputc((int)(p >> 16 & 0xFF), out), fputc((int)(p >> 8 & 0xFF), out), fputc((int)(p & 0xFF), out);
  fclose(out);
}

// Counts the pixels of r, clipped to the picture, in which some colour channel differs by more
// than 24. Blue 0x30 against 0x49 differs by 25 and counts; against 0x48 it does not. The break
// keeps a pixel that differs in several channels from counting twice.
size_t apart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const PfRect& r) {
  size_t n = 0;
  for (int32_t y = r.top < 0 ? 0 : r.top; y < r.bottom && y < 480; y++)
    for (int32_t x = r.left < 0 ? 0 : r.left; x < r.right && x < 640; x++) {
      uint32_t p = a[(size_t)y * 640 + x], q = b[(size_t)y * 640 + x];
      for (int shift : {0, 8, 16})
        if (std::abs((int)(p >> shift & 0xFF) - (int)(q >> shift & 0xFF)) > 24) {
          n++;
          break;
        }
    }
  return n;
}

MessageRecord squad() {
  MessageRecord r{};
  r.family = FAMILY_PC;
  r.id = pcSEND_SQUAD_INFO;
  const char* members[] = {"PILOTS", "BANDIT", "WOMBAT"};
  r.slot[1] = 3;
  // Member i takes slots 2 + 2i and 3 + 2i, so BANDIT is in 4 and 5. The texts start after the
  // room for FE_MAX_MEMBERS pairs, however few are filled.
  for (uint32_t i = 0; i < 3; i++) r.slot[2 + 2 * i] = giTextToId(members[i]), r.slot[3 + 2 * i] = i;
  strcpy(nmText(&r, 2 + 2 * FE_MAX_MEMBERS), "High Hawks");
  strcpy(nmText(&r, 2 + 2 * FE_MAX_MEMBERS + 17), "Up high, out of the sun");
  return r;
}

TEST_F(SelectorScreenshot, ThePilotPageShowsTheSquadBelowTheMenuPanel) {
  ASSERT_EQ(useDialogLibrary(), 1);
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  frame();
  // The first frame is dropped and the second one kept, here and for both later pictures.
  const std::vector<uint32_t> view = frame();
  ASSERT_FALSE(view.empty());

  // From here the game is a network game whose server answers by script.
  ASSERT_EQ(nmInit(4), 0);
  ASSERT_EQ(arRegisterPcFamily(), 0);
  feInstallPcHandlers();
  arSetOwnPlayerId(giTextToId("PILOTS"));
  gNetworkActive = 1;
  gGameConnection = LocalConnection;
  feOpenPlaneSelector(FE_PAGE_PILOT);
  PfWindow sheet = feSelectorWindow();
  ASSERT_NE(sheet, 0u);
  frame();
  const std::vector<uint32_t> empty = frame();

  MessageRecord answer = squad();
  ASSERT_GT(nmSendFramed(1, &answer, keepFrame), 0);
  ASSERT_EQ(nmReceive(1, gFrame.data(), (int32_t)gFrame.size(), 0), 0);
  frame();
  const std::vector<uint32_t> with = frame();
  // Equal size to the checked view proves this frame is not empty before apart() indexes it.
  ASSERT_EQ(with.size(), view.size());
  if (const char* path = getenv("TV_SELECTOR_SHOT")) keep(with, path);

  PfRect r, menu, roster;
  ASSERT_TRUE(pfGetWindowRect(sheet, &r));
  ASSERT_TRUE(pfGetWindowRect(apMenuPanelWindow(), &menu));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, menu.bottom);
  EXPECT_GT(apart(with, view, r), (size_t)((r.right - r.left) * (r.bottom - r.top)) / 2);
  // The roster's three handles and the squad's name came with the answer.
  PfWindow page = uiSheetCurrentPage(sheet);
  ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(page, 1095), &roster));
  // Compared with the open sheet before the answer, not with the bare view, so the sheet's own
  // background does not count.
  EXPECT_GT(apart(with, empty, roster), 40u);
  PfRect name;
  ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(page, 1014), &name));
  EXPECT_GT(apart(with, empty, name), 20u);
}

}  // namespace
