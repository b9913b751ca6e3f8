/*
 * Turns key presses and mouse clicks into input queued for the main window, and drives the offline
 * game with it from the main menu through the plane selector into a flight. Queued input does
 * nothing until a loop takes it out. In flight that loop is frames(), so a test presses or clicks
 * first, calls frames(), and checks the outcome after that.
 */
#include "play_fixture.h"

#include "ai/offline.h"
#include "platform/win/pf_controls.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

void press(Key k, bool alt) {
  pfTypeKey(gMainWindow, k.scan, k.vk, 1, 0, alt);
  pfTypeKey(gMainWindow, k.scan, k.vk, 0, 0, alt);
}

// The key goes down and up between Alt's own two events, with the alt flag set. Alt's release
// carries 0, since Alt no longer counts as held by then.
void pressWithAlt(Key k) {
  pfTypeKey(gMainWindow, kAlt.scan, kAlt.vk, 1, 0, 1);
  press(k, true);
  pfTypeKey(gMainWindow, kAlt.scan, kAlt.vk, 0, 0, 0);
}

void typeText(const char* text) {
  static const char kRow1[] = "1234567890", kQ[] = "qwertyuiop", kA[] = "asdfghjkl", kZ[] = "zxcvbnm";
  for (const char* c = text; *c; c++) {
    int scan = 0, vk = toupper((unsigned char)*c);
    // The place in the row gives the scan code: '0' is the tenth character of kRow1, so 0x02 + 9 =
    // 0x0B, the same code as kZero. The rows hold lower-case letters only; a capital matches none
    // and fails below.
    if (const char* at = strchr(kRow1, *c)) scan = 0x02 + (int)(at - kRow1);
    else if (const char* q = strchr(kQ, *c)) scan = 0x10 + (int)(q - kQ);
    else if (const char* a = strchr(kA, *c)) scan = 0x1E + (int)(a - kA);
    else if (const char* z = strchr(kZ, *c)) scan = 0x2C + (int)(z - kZ);
    else if (*c == ' ') scan = 0x39, vk = VK_SPACE;
    else if (*c == '.') scan = 0x34, vk = VK_OEM_PERIOD;
    // Returns from typeText() alone: the characters before the unknown one are already pressed,
    // and the calling test runs on.
    ASSERT_NE(scan, 0) << "no key for " << *c;
    press(Key{scan, vk});
  }
}

void clickAt(PfPoint screen) {
  PfPoint client = screen;
  pfScreenToClient(gMainWindow, &client);
  pfPostMouse(gMainWindow, client, WM_LBUTTONDOWN, MK_LBUTTON);
  pfPostMouse(gMainWindow, client, WM_LBUTTONUP, 0);
}

void clickOn(PfWindow w) {
  PfRect r;
  ASSERT_TRUE(pfGetWindowRect(w, &r));
  clickAt(PfPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void clickIn(PfWindow w, int32_t x, int32_t y) {
  PfPoint at{x, y};
  pfClientToScreen(w, &at);
  clickAt(at);
}

Play::Play() {
  // copy_file() throws when the target exists, so the working directory must not hold these files
  // yet.
  for (const char* name : {"MISC.BIN", "tvawt3.trn", "tvawt3.TEX"})
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + name, name);
  EXPECT_EQ(useDialogLibrary(), 1);
  useCockpitArt();
  feResetSelector();
  gOwnCountry = 0;
}

Play::~Play() { sheetScriptStop(); }

void Play::flyFromTheMenu(std::vector<std::function<void()>> selector) {
  // Landing practice: a flight from the field with no drones about (the
  // first mission, the dogfight, starts in the air among drones).
  ofSetMissionType(4);
  std::vector<std::function<void()>> steps = {[] { clickOn(pfGetDlgItem(pfGetParent(pfGetFocus()), 1021)); }};
  for (auto& s : selector) steps.push_back(std::move(s));
  steps.push_back([] { clickOn(pfGetDlgItem(scriptSheet(), IDOK)); });
  // The steps must be in place before the menu runs, since the first one is the click that lets
  // wsRunMainMenu() return.
  sheetScript(std::move(steps));
  ASSERT_EQ(wsRunMainMenu(), 2);
  wsMenuCommand(2);
  ASSERT_EQ(sheetScriptDone(), sheetScriptSize()) << "the selector closed early";
  sheetScriptStop();
  frames(3);
  ASSERT_EQ(gSessionActive, 1);
  ASSERT_EQ(gFlying, 1);
}

void Play::frames(int n) {
  // Ends early once the session is over, so fewer than n frames may run.
  for (int i = 0; i < n && gSessionActive; i++) {
    PfMsg msg;
    while (pfPeekMessage(&msg, PM_NOREMOVE))
      if (pfPeekMessage(&msg, PM_REMOVE)) wsDeliverMessage(&msg);
    // The clock moves after the input is delivered and before the frame step, so frames(3)
    // advances it by 120 ms.
    ShellTest::now += 40;
    ssFrame();
  }
}
