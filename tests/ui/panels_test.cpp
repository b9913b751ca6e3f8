// The in-arena panels: the modeless dialog list, the menu panel and what its
// entries open, the panel sets, the key reference sheet and the display file.
#include "overlay_fixture.h"

#include "core/console.h"
#include "core/keys.h"
#include "devices/keymap.h"
#include "flight/flight.h"
#include "flight/flight_input.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_msgbox.h"
#include "ui/property_sheet.h"
#include "ui/ui.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Panels = OverlayTest;

// Copies the recorded steps into strings, so callers can compare them by content.
std::vector<std::string> steps() {
  std::vector<std::string> out;
  for (int32_t i = 0; i < ssStepCount(); i++) out.push_back(ssStepAt(i));
  return out;
}

// Finds a step anywhere in the record, so it proves that the step happened but not when or how
// often.
bool hasStep(const char* name) {
  for (const std::string& s : steps())
    if (s == name) return true;
  return false;
}

TEST_F(Panels, TheModelessListKeepsOneEntryAWindowAndPurgesTheDead) {
  PfWindow a = WindowSystem::make(), b = WindowSystem::make();
  // A window can be listed once: the second call for a returns -1 and leaves the count alone.
  EXPECT_EQ(apRegisterDialog(a, 0), 0);
  EXPECT_EQ(apRegisterDialog(a, 0), -1);
  EXPECT_EQ(apRegisterDialog(b, 1), 0);
  EXPECT_EQ(apRegisteredDialogCount(), 2);
  pfDestroyWindow(a);
  EXPECT_EQ(apUnregisterDialog(a), -1);  // purged by the change itself
  EXPECT_EQ(apRegisteredDialogCount(), 1);
  EXPECT_EQ(apUnregisterDialog(b), 0);
  EXPECT_EQ(apUnregisterDialog(b), -1);

  std::vector<PfWindow> many;
  // The list is empty again here, so one window more than the bound means that exactly the last is
  // refused.
  for (int i = 0; i < AP_MAX_MODELESS + 1; i++) many.push_back(WindowSystem::make());
  int refused = 0;
  for (PfWindow w : many) refused += apRegisterDialog(w, 0) == -1;
  EXPECT_EQ(refused, 1);
  // Destroys the listed windows along with their entries. A refused window is not the list's to
  // destroy and stays alive.
  apDestroyRegisteredDialogs();
  EXPECT_EQ(apRegisteredDialogCount(), 0);
  EXPECT_FALSE(pfIsWindow(many.front()));
  EXPECT_TRUE(pfIsWindow(many.back()));  // never listed
}

TEST_F(Panels, AnOkCancelBoxNeverAnswersYes) {
  pfHeadlessSetMessageBoxAnswer(IDOK);
  // Pressing OK in this kind of box yields 0, so a caller cannot read its result as consent.
  EXPECT_EQ(apMessageBox("text", "Talvenor", AP_BOX_OK_CANCEL), 0);
  // The prepared answer outlasts the call and would otherwise reach message boxes in later tests.
  pfHeadlessSetMessageBoxAnswer(0);
}

TEST_F(Panels, TheMenuPanelOpensOnceAndIsShownByTheNextPass) {
  // Starting up already opens the menu panel, which is why the explicit open below is refused and
  // the counts stay at one.
  apInit();
  PfWindow menu = apMenuPanelWindow();
  ASSERT_NE(menu, 0u);
  EXPECT_EQ(apOpenMenuPanelDlg(), -1);
  EXPECT_EQ(uiPanelCount(), 1);
  EXPECT_EQ(apRegisteredDialogCount(), 1);
  EXPECT_EQ(pfGetFocus(), pfGetDlgItem(menu, 3));
  EXPECT_FALSE(pfIsWindowVisible(menu));
  rnBeginScene();
  uiPaintPanels();
  EXPECT_TRUE(pfIsWindowVisible(menu));
  // The first pass made the window visible; clearing the record here leaves only the second pass's
  // drawing to be counted.
  pfRecordClear();
  uiPaintPanels();
  rnEndScene();
  EXPECT_GT(drawCount(), 5);  // the background and five buttons
  // The panel follows its dialog.
  pfMoveWindow(menu, 0, 100, 640, 32);
  ASSERT_EQ(uiPanelCount(), 1);
  EXPECT_EQ(uiPanelAt(0)->outer.top, 100);
  // The bottom edge is inclusive: 100 + 32 - 1 = 131.
  EXPECT_EQ(uiPanelAt(0)->outer.bottom, 131);
  apCloseAllPanels();
  EXPECT_EQ(apMenuPanelWindow(), 0u);
  EXPECT_EQ(uiPanelCount(), 0);
  EXPECT_EQ(apRegisteredDialogCount(), 0);
}

TEST_F(Panels, TheMenuPanelsEntriesOpenWhatTheyName) {
  // Static so that the captureless opener can reach it, and set to 0 by hand because it keeps its
  // value between runs.
  static int helpOpened;
  helpOpened = 0;
  apSetHelpOpener([] { helpOpened++; });
  apInit();
  PfWindow menu = apMenuPanelWindow();
  rnBeginScene();
  uiPaintPanels();
  rnEndScene();

  apOpenKeyReference();
  ASSERT_NE(apKeyReferenceWindow(), 0u);
  click(pfGetDlgItem(menu, 3));
  EXPECT_TRUE(hasStep("feOpenPlaneSelector"));
  EXPECT_EQ(apKeyReferenceWindow(), 0u);  // closed first

  click(pfGetDlgItem(menu, 4));
  EXPECT_EQ(helpOpened, 1);

  // Must be set before the click, which runs the entry at once: a message box raised on the way to
  // the setup is then answered with OK.
  pfHeadlessSetMessageBoxAnswer(IDOK);
  click(pfGetDlgItem(menu, 5));
  pfHeadlessSetMessageBoxAnswer(0);
  EXPECT_TRUE(hasStep("suOpenSetup"));

  click(pfGetDlgItem(menu, 1014));
  EXPECT_EQ(gEnterFlight, 1);
  // The request is a global, so it is taken back before the next entry is tried.
  gEnterFlight = 0;
  click(pfGetDlgItem(menu, 1015));
  EXPECT_EQ(gQuitRequested, 1);
  // Takes the opener out again, so that later tests do not call into this one.
  apSetHelpOpener(nullptr);
}

TEST_F(Panels, AFlightKeepsOnlyTheKeyReferenceOfThePanelsHere) {
  apInit();
  apOpenKeyReference();
  apShowDisplayFile("display.txt");
  ASSERT_NE(apDisplayViewerWindow(), 0u);
  apClosePanelsForFlight();
  EXPECT_EQ(apMenuPanelWindow(), 0u);
  EXPECT_EQ(apDisplayViewerWindow(), 0u);
  EXPECT_NE(apKeyReferenceWindow(), 0u);
  // Closing for a flight is not final: the menu panel can be opened again afterwards.
  apOpenMenuPanel();
  EXPECT_NE(apMenuPanelWindow(), 0u);
}

TEST_F(Panels, TheKeyReferenceOpensOnceBelowTheMenuPanel) {
  apInit();
  apOpenKeyReference();
  PfWindow sheet = apKeyReferenceWindow();
  ASSERT_NE(sheet, 0u);
  apOpenKeyReference();
  // A repeated open keeps the existing sheet instead of making a second one.
  EXPECT_EQ(apKeyReferenceWindow(), sheet);
  EXPECT_EQ(uiSheetPageCount(sheet), AP_KEY_PAGES);
  PfRect menu, r;
  pfGetWindowRect(apMenuPanelWindow(), &menu);
  pfGetWindowRect(sheet, &r);
  EXPECT_EQ(r.left, 0);
  // The sheet sits at the left edge, 4 pixels below the menu panel, so its place depends on the
  // menu being open first.
  EXPECT_EQ(r.top, menu.bottom + 4);
  char title[64] = "";
  pfGetWindowText(uiSheetCurrentPage(sheet), title, sizeof title);
  EXPECT_STREQ(title, "aircraft.pcx");
  apCloseKeyReference();
  EXPECT_EQ(apKeyReferenceWindow(), 0u);
}

TEST_F(Panels, KeyReferencePagesShowTheKeyMapAndReadTheirPicturesOnce) {
  kmResetDefaults();
  char name[32], key[32];
  ASSERT_EQ(apKeyReferenceLine(0, 0, name, key), 1);
  EXPECT_STREQ(name, "GEAR");
  EXPECT_STREQ(key, "KEY_G");
  // The line is built from the current key map, so a new binding shows at once, here B in place of
  // G.
  kmBind(kmFindKey("KEY_B"), 0, kmFindFunction("KF_GEAR"));
  apKeyReferenceLine(0, 0, name, key);
  EXPECT_STREQ(key, "KEY_B");
  // Lines count from 0, so six trim keys end at index 5 and index 6 is the first to return 0. A
  // page number past the last one returns 0 too.
  EXPECT_EQ(apKeyReferenceLine(2, 6, name, key), 0);  // six trim keys
  EXPECT_EQ(apKeyReferenceLine(AP_KEY_PAGES, 0, name, key), 0);
  kmResetDefaults();

  // The counter may already have been raised by earlier tests, so only the difference is checked.
  int32_t before = apKeyReferencePictureReads();
  apOpenKeyReference();
  PfWindow sheet = apKeyReferenceWindow();
  pfShowWindow(sheet, SW_SHOW);
  rnBeginScene();
  // Three frames still cost one read for each page, because a picture is kept after its first use.
  for (int frame = 0; frame < 3; frame++) pfSendMessage(sheet, UIM_PAINT, 12, 0);
  rnEndScene();
  EXPECT_EQ(apKeyReferencePictureReads() - before, AP_KEY_PAGES);
}

TEST_F(Panels, TheDisplayFileIsAlwaysDisplayTxt) {
  FILE* f = fopen("display.txt", "w");
  ASSERT_NE(f, nullptr);
  fputs("first line\r\nsecond line\n", f);
  // 400 characters are more than a list line holds: the viewer cuts it to 255, and the rest does
  // not spill into a line of its own, so the count stays at 4.
  fputs(std::string(400, 'x').c_str(), f);
  fputs("\nlast\n", f);
  fclose(f);
  // This file really exists, so its text would show up if the viewer used the name it is given.
  f = fopen("other.txt", "w");
  fputs("never shown\n", f);
  fclose(f);
  apShowDisplayFile("other.txt");
  PfWindow viewer = apDisplayViewerWindow();
  ASSERT_NE(viewer, 0u);
  PfWindow list = pfGetDlgItem(viewer, 1037);
  ASSERT_EQ(pfSendMessage(list, LB_GETCOUNT, 0, 0), 4);
  char text[PF_LIST_TEXT];
  pfSendMessage(list, LB_GETTEXT, 0, (PfLParam)text);
  EXPECT_STREQ(text, "first line");
  pfSendMessage(list, LB_GETTEXT, 2, (PfLParam)text);
  EXPECT_EQ(std::string(text).size(), 255u);
  pfSendMessage(list, LB_GETTEXT, 3, (PfLParam)text);
  EXPECT_STREQ(text, "last");
  // A second file reloads the open viewer.
  remove("display.txt");
  apShowDisplayFile("display.txt");
  EXPECT_EQ(apDisplayViewerWindow(), viewer);
  EXPECT_EQ(pfSendMessage(list, LB_GETCOUNT, 0, 0), 0);
  pfSendMessage(viewer, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(apDisplayViewerWindow(), 0u);
}

TEST_F(Panels, PaletteBrushesStayInsideTheColourTable) {
  apCreatePaletteBrushes();
  EXPECT_NE(apPaletteBrush(3), 0u);
  // An index is first reduced to its low byte, so 256 + 3 gives brush 3. One that is still outside
  // the table, such as 200, falls back to brush 0.
  EXPECT_EQ(apPaletteBrush(200), apPaletteBrush(0));
  EXPECT_EQ(apPaletteBrush(256 + 3), apPaletteBrush(3));
  EXPECT_NE(apPalettePen(21), 0u);
  apDeletePaletteBrushes();
  // After deletion the lookup gives 0 rather than a handle that no longer exists.
  EXPECT_EQ(apPaletteBrush(3), 0u);
}

TEST_F(Panels, TheFlightReachesThePanelsThroughItsLinks) {
  apInit();
  ASSERT_NE(apMenuPanelWindow(), 0u);
  // The sheet is opened by the flight's own key command; the test calls no panel function for it.
  fcKeyCommand(KF_KEYHELP);
  EXPECT_NE(apKeyReferenceWindow(), 0u);
  fcStartFlight();  // no aircraft is chosen: the flight does not start, the panels go all the same
  EXPECT_EQ(apMenuPanelWindow(), 0u);
  EXPECT_NE(apKeyReferenceWindow(), 0u);
}

TEST_F(Panels, KeysTypedIntoAnEditFieldAreNotTheFlights) {
  apInit();
  kmResetDefaults();
  kbReset();
  fcResetFlightInput();
  PfWindow edit = pfCreateWindow(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 10, gMainWindow, 1, nullptr);
  ASSERT_NE(edit, 0u);
  const int32_t zoomKey = kmFindKey("LEFTSQUARE");
  // The same key is pressed in each frame. Zoom stays at 10 while the field has the focus and for
  // one frame after, then the third press takes it to 20.
  const struct {
    bool focusInEdit;
    int32_t zoomAfter;
  } kFrames[] = {{true, 10}, {false, 10}, {false, 20}};  // the frame after the field still drops them
  for (const auto& f : kFrames) {
    // The focus has to be set before the poll, which decides by it whether the key belongs to the
    // flight.
    pfSetFocus(f.focusInEdit ? edit : gMainWindow);
    kbPush(zoomKey);
    fcPollInput();
    EXPECT_EQ(gFlightInput.zoom, f.zoomAfter);
  }
  fcResetFlightInput();
  kbReset();
}

TEST_F(Panels, TheQuitConfirmationLeavesTheGameOrGoesBackToTheMenu) {
  ASSERT_EQ(apOpenQuitConfirmation(), 0);
  PfWindow quit = apQuitConfirmationWindow();
  ASSERT_NE(quit, 0u);
  EXPECT_EQ(apOpenQuitConfirmation(), -1);
  PfRect r;
  pfGetWindowRect(quit, &r);
  // Equal margins make the two edges add up to the screen size: a box from 200 to 440 would give
  // 640.
  EXPECT_EQ(r.left + r.right, 640);  // centred
  EXPECT_EQ(r.top + r.bottom, 480);
  click(pfGetDlgItem(quit, IDCANCEL));
  EXPECT_EQ(apQuitConfirmationWindow(), 0u);
  // Nothing in this test opened the menu panel before, so it comes from the cancel button.
  EXPECT_NE(apMenuPanelWindow(), 0u);
  EXPECT_EQ(gQuitRequested, 0);

  // The refusal above holds only while the box is open; once closed, it can be opened again.
  ASSERT_EQ(apOpenQuitConfirmation(), 0);
  click(pfGetDlgItem(apQuitConfirmationWindow(), IDOK));
  EXPECT_EQ(apQuitConfirmationWindow(), 0u);
  EXPECT_EQ(gQuitRequested, 1);
  EXPECT_EQ(quitCode, 0);  // the program ends with status 0
}

}  // namespace
