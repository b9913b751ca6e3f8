// The setup sheet over the real page templates: each page's load, edit,
// Apply, reload round trip through its settings file; Cancel writes nothing;
// the key mapper and button mapper bindings.
#include "core/config.h"
#include "core/program_vars.h"
#include "devices/keymap.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/color_config.h"
#include "ui/setup.h"
#include "ui/ui.h"

#include "../shell/shell_fixture.h"
#include "setup_fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the setup sheet with scripted steps and compares what its pages store and show. For the
// modal sheet, run() queues steps here and opens the sheet, and the headless idle hook then plays
// one step per call until a step closes it. The overlay sheet does not block, so its test edits
// the controls directly. The key and button mapper tests also check the program-wide key map, so
// they reset it to its defaults before loading a saved file.
std::vector<std::function<void()>> gScript;
// Index of the next step to play; run() sets it back to 0 and afterwards compares it with the
// script's length.
size_t gStep;

// Idle hook: plays one step per call and returns -1 when the script is used up. Whatever a step
// posts to the queue is handled after the step returns, so its effect has to be checked in a later
// step.
int runScript(int32_t) {
  if (gStep >= gScript.size()) return -1;
  // The index moves on before the step runs, so if a step itself leads to another idle call, that
  // call plays the next step and not the same one again.
  gScript[gStep++]();
  return 0;
}

// Fixture for both kinds of sheet. It installs the idle hook for the length of one test and starts
// from the default key map, because gKeyMap is global and would otherwise carry bindings over from
// an earlier test.
class SetupSheet : public ShellTest {
 protected:
  SetupSheet() {
    EXPECT_EQ(useDialogLibrary(), 1);
    gScript.clear();
    gStep = 0;
    pfHeadlessSetIdle(runScript);
    kmResetDefaults();
  }
  // The hook is taken out so that a later test in this process does not run this script's steps.
  ~SetupSheet() override { pfHeadlessSetIdle(nullptr); }
  // Opens the modal sheet on the page and runs the steps there.
  void run(int pageIndex, std::vector<std::function<void()>> steps) {
    // The page is chosen in a step of its own because the sheet does not exist until suOpenSetup
    // runs.
    gScript = {[pageIndex] { pfSendMessage(sheet(), PSM_SETCURSEL, (PfWParam)pageIndex, 0); }};
    for (auto& s : steps) gScript.push_back(s);
    gStep = 0;
    // Returns once the modal sheet has closed, so the steps passed in must end with a button that
    // closes it, Cancel or OK.
    suOpenSetup(1);
    // Expectations inside steps that never ran would fail silently; comparing the counts exposes
    // them.
    EXPECT_EQ(gStep, gScript.size()) << "the sheet closed before the script ended";
  }
  // Names of the files in the settings folder, in no particular order. A missing folder gives an
  // empty list, the same as an empty folder, so the Cancel checks accept either.
  static std::vector<std::string> settingsFiles() {
    std::vector<std::string> out;
    if (std::filesystem::is_directory("settings"))
      for (const auto& e : std::filesystem::directory_iterator("settings")) out.push_back(e.path().filename());
    return out;
  }
};

// One row of the round trip table. The edit runs on the open page, checkFile reads the settings
// back through the config functions without the sheet, and checkShown runs on a freshly opened
// page.
struct PageCase {
  const char* name;
  // Index of the page's tab, as passed to PSM_SETCURSEL.
  int page;
  std::function<void()> edit;
  std::function<void()> checkFile;
  std::function<void()> checkShown;  // on the page opened again
};

// Each page's edit, what the file holds after Apply and what the page shows
// when opened again.
std::vector<PageCase> pageCases() {
  // One entry for each of the pages 0 to 7; the Keys and Buttons pages have tests of their own.
  // Control ids repeat between pages (1100 is a number on Stick and a slider on Sound), so an edit
  // only makes sense while its own page is current.
  return {
      {"Stick: a curve point past 100 is clamped; a dead band of 300 is stored as 3000", 0,
       [] {
         type(1100, "250");
         type(1101, "40");
         slide(1017, 300);
       },
       [] {
         StickConfig c;
         ASSERT_EQ(cfReadStick(&c), 0);
         EXPECT_EQ(c.scale[0][0], 100);
         EXPECT_EQ(c.scale[0][1], 40);
         // This point was not edited, so it shows that the two typed values did not disturb the
         // rest of the curve.
         EXPECT_EQ(c.scale[0][9], 100);
         EXPECT_EQ(c.deadbands[0], 3000);
       },
       [] {
         EXPECT_EQ(text(1101), "40");
         EXPECT_EQ(trackbar(1002), 60);  // shown as 100 minus the value
         EXPECT_EQ(trackbar(1017), 300);
       }},
      {"Flight: flags, visibility and the number", 1,
       [] {
         // click() sets the state given and then sends the notification; it does not toggle.
         click(1040, BST_UNCHECKED);
         click(1043);
         slide(1408, 70);
         type(1071, "5");
       },
       [] {
         FlightConfig c;
         cfReadFlight(&c);
         // The whole word is compared, so the bit of the unchecked box must be gone and no other
         // flag may be set.
         EXPECT_EQ(c.flags, CF_FLIGHT_SHADING);
         EXPECT_EQ(c.options[7], 70);
         EXPECT_EQ(c.number, 5);
       },
       [] {
         EXPECT_EQ(pfIsDlgButtonChecked(page(), 1043), (uint32_t)BST_CHECKED);
         EXPECT_EQ(trackbar(1408), 70);
       }},
      {"Sound: the master level", 2, [] { slide(1100, 40); },
       [] {
         SoundSettings s;
         cfReadSound(&s);
         EXPECT_EQ(s.levels[0], 40);
       },
       [] { EXPECT_EQ(trackbar(1100), 40); }},
      {"HTH: a six-character id and the altitude", 3,
       [] {
         type(1029, "ABCDEF");
         slide(1007, 15000);
       },
       [] {
         HeadToHeadConfig h;
         ASSERT_EQ(cfReadHeadToHead(&h), 0);
         EXPECT_STREQ(h.playerId, "ABCDEF");
         // Only the id was typed; the page stores it as the player's name as well.
         EXPECT_STREQ(h.playerName, "ABCDEF");
         // The slider's position is not the stored value: position 15000 is stored as 5000.
         EXPECT_EQ(h.airStartAltitude, 5000);
       },
       [] { EXPECT_EQ(text(1029), "ABCDEF"); }},
      {"Colors: a brightness factor and the panels' translucency", 4,
       [] {
         slide(1232, 150);
         slide(1237, 200);
       },
       [] {
         ColorConfig c;
         ASSERT_EQ(cfReadColor(&c), 0);
         // The two sliders have different scales: 150 / 100 = 1.5 for the brightness, 200 / 255 =
         // about 0.784 for the translucency. The results are fractions, hence the tolerances.
         EXPECT_NEAR(c.factors[0], 1.5, 1e-6);
         EXPECT_NEAR(c.factors[5], 200 / 255.0, 1e-4);
       },
       [] { EXPECT_EQ(trackbar(1232), 150); }},
      {"Video: resolution and font", 5,
       [] {
         // Checking a button through click() does not clear the others of its group, so the old
         // choice is unchecked first.
         click(1011, BST_UNCHECKED);
         click(1012);
         // Either of the other two font buttons may be the one set, so both are cleared before
         // 1239 is checked.
         for (int32_t id : {1237, 1238}) click(id, BST_UNCHECKED);
         click(1239);
       },
       [] {
         VideoConfig v;
         cfReadVideo(&v);
         EXPECT_EQ(v.width, 1024);
         EXPECT_EQ(v.height, 768);
         EXPECT_STREQ(v.fontSize, "large");
       },
       [] { EXPECT_EQ(pfIsDlgButtonChecked(page(), 1239), (uint32_t)BST_CHECKED); }},
      {"Stick Force: enable and a strength", 6,
       [] {
         click(1069);
         slide(1083, 77);
       },
       [] {
         ForceFeedbackSettings f;
         ASSERT_EQ(cfReadForceFeedback(&f), 0);
         EXPECT_EQ(f.enable, 1);
         EXPECT_EQ(f.groups[0].strength, 77);
       },
       [] { EXPECT_EQ(trackbar(1083), 77); }},
      {"Network: the second route", 7,
       [] {
         click(1243, BST_UNCHECKED);
         click(1244);
       },
       [] {
         NetConfig n;
         cfReadNet(&n);
         // The file holds the host name of the chosen route, not the index of the button.
         EXPECT_STREQ(n.host, kSuRouteHosts[1]);
       },
       [] { EXPECT_EQ(pfIsDlgButtonChecked(page(), 1244), (uint32_t)BST_CHECKED); }},
  };
}

// Opens the sheet three times per page: edit and Cancel, edit with Apply and then Cancel, and a
// last time to look at the controls.
TEST_F(SetupSheet, EveryPageRoundTripsItsFileAndCancelWritesNothing) {
  for (const PageCase& c : pageCases()) {
    SCOPED_TRACE(c.name);
    // Starting without the folder means that any file found after Cancel was written by that run,
    // and that no earlier page's settings are loaded.
    std::filesystem::remove_all("settings");
    // Cancel after the edit writes nothing.
    run(c.page, {c.edit, [] { press(PSBTN_CANCEL); }});
    EXPECT_TRUE(settingsFiles().empty());
    // Apply writes; the page opened again shows what was written.
    run(c.page, {c.edit, [] { press(PSBTN_APPLYNOW); }, [] { press(PSBTN_CANCEL); }});
    // The sheet was left by Cancel after Apply, so this also shows that Cancel does not take back
    // what was applied.
    c.checkFile();
    run(c.page, {c.checkShown, [] { press(PSBTN_CANCEL); }});
  }
}

// The overlay sheet of a flight: the same round trip for the five pages it
// has. Its Close button applies every page; a page's Cancel closes it with
// nothing written; the next message the modeless dialogs see removes it.
TEST_F(SetupSheet, TheOverlaySheetRoundTripsItsFivePagesAndCancelWritesNothing) {
  // Opens the overlay sheet on a page. suOpenSetup(0) returns with the sheet still up, so the
  // caller can edit and press buttons without a script.
  auto open = [](int pageIndex) {
    suOpenSetup(0);
    ASSERT_NE(suSetupWindow(), 0u);
    pfSendMessage(sheet(), PSM_SETCURSEL, (PfWParam)pageIndex, 0);
    ASSERT_NE(page(), 0u);
  };
  // Finishes a close begun by Cancel or OK: the window is removed when a message passes through
  // apPreTranslateMessage. WM_NULL serves because it asks for nothing itself.
  auto closeOut = [] {
    PfMsg msg{};
    msg.window = suSetupWindow();
    msg.message = WM_NULL;
    apPreTranslateMessage(&msg);
    EXPECT_EQ(suSetupWindow(), 0u);
  };
  int tested = 0;
  for (const PageCase& c : pageCases()) {
    // The table also covers pages that only the modal sheet has; these are skipped.
    if (c.page >= SU_OVERLAY_PAGES) continue;
    SCOPED_TRACE(c.name);
    tested++;
    std::filesystem::remove_all("settings");
    open(c.page);
    c.edit();
    press(PSBTN_CANCEL);
    closeOut();
    EXPECT_TRUE(settingsFiles().empty());

    open(c.page);
    c.edit();
    press(PSBTN_APPLYNOW);
    // Checked while the sheet is still open, so it is Apply that wrote the file; the check after
    // OK shows that closing keeps the values.
    c.checkFile();
    press(PSBTN_OK);
    closeOut();
    c.checkFile();

    open(c.page);
    c.checkShown();
    // Closes at once, without the extra message that a pressed button needs.
    suCloseSetup();
    EXPECT_EQ(suSetupWindow(), 0u);
  }
  // Guards against an overlay page without an entry in the table, which the loop alone would not
  // notice.
  EXPECT_EQ(tested, SU_OVERLAY_PAGES);
}

// The other tests address pages by index, so this order is what their page numbers rest on.
TEST_F(SetupSheet, SheetHasTheTenPagesInOrder) {
  std::vector<std::string> labels;
  run(0, {[&labels] {
            PfWindow tab = pfGetDlgItem(sheet(), PF_SHEET_TAB_ID);
            int count = (int)pfSendMessage(tab, TCM_GETITEMCOUNT, 0, 0);
            for (int i = 0; i < count; i++) {
              char label[PF_TAB_TEXT];
              // The tab control copies the label into the buffer named here, and push_back makes a
              // string of it before the buffer goes out of scope.
              PfTcItem item = {TCIF_TEXT, 0, 0, label, (int32_t)sizeof label, 0, 0};
              pfSendMessage(tab, TCM_GETITEM, (PfWParam)i, (PfLParam)&item);
              labels.push_back(label);
            }
          },
          [] { press(PSBTN_CANCEL); }});
  EXPECT_EQ(labels, (std::vector<std::string>{"Stick", "Flight", "Sound", "HTH", "Colors", "Video", "Force",
                                              "Network", "Keys", "Buttons"}));
}

TEST_F(SetupSheet, FaultyInputIsRefusedOrKept) {
  // A five-character id is refused: the old one comes back with the warning.
  HeadToHeadConfig h;
  // The whole record is read first so that writing it back changes nothing but the id.
  cfReadHeadToHead(&h);
  snprintf(h.playerId, sizeof h.playerId, "%s", "PILOT7");
  ASSERT_EQ(cfWriteHeadToHead(&h), 0);
  run(3, {[] { type(1029, "ABCDE"); }, [] { press(PSBTN_APPLYNOW); },
          [] {
            // The refusal must put the stored id back into the field and show the warning, control
            // 1032.
            EXPECT_EQ(text(1029), "PILOT7");
            EXPECT_TRUE(pfIsWindowVisible(pfGetDlgItem(page(), 1032)));
          },
          [] { press(PSBTN_CANCEL); }});
  cfReadHeadToHead(&h);
  EXPECT_STREQ(h.playerId, "PILOT7");

  // A host the player set by hand survives opening and applying the page.
  NetConfig net;
  cfReadNet(&net);
  snprintf(net.host, sizeof net.host, "%s", "games.example.org");
  ASSERT_EQ(cfWriteNet(&net), 0);
  // The custom host appears in the text of the first route's button. OK applies the page, which
  // must not replace the host with one of the fixed routes.
  run(7, {[] { EXPECT_NE(text(1243).find("games.example.org"), std::string::npos); }, [] { press(PSBTN_OK); }});
  cfReadNet(&net);
  EXPECT_STREQ(net.host, "games.example.org");
}

// The key mapper: the row of a function or hold-down, by its item data.
int32_t rowOf(PfLParam param) {
  // Searches by item data, so callers need not know the row order. Function rows carry the KF_
  // code, hold-down rows 0x80000000 plus the HD_ index; the result is -1 when no row matches.
  PfWindow list = pfGetDlgItem(page(), 1003);
  int32_t rows = (int32_t)pfSendMessage(list, LVM_GETITEMCOUNT, 0, 0);
  for (int32_t row = 0; row < rows; row++) {
    PfLvItem item{};
    item.mask = LVIF_PARAM;
    item.item = row;
    pfSendMessage(list, LVM_GETITEM, 0, (PfLParam)&item);
    if (item.param == param) return row;
  }
  return -1;
}
void selectRow(PfLParam param) {
  PfLvItem item{};
  // The mask names the bits to change and the state gives their new values, so setting both alike
  // turns selection and focus on.
  item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  pfSendDlgItemMessage(page(), 1003, LVM_SETITEMSTATE, (PfWParam)rowOf(param), (PfLParam)&item);
}
// Posts a press and a release to the window that has the focus now; both wait in the queue until
// the current step has returned.
void keyPress(int scan, int vk) {
  pfPostKey(pfGetFocus(), scan, vk, 1, 0, 0);
  pfPostKey(pfGetFocus(), scan, vk, 0, 0, 0);
}
// Binds the row by the Set key button and the keys given.
std::function<void()> bindRow(PfLParam row, std::vector<std::pair<int, int>> keys) {
  // Captures by value because the step runs later, from the script. A modifier in the list is
  // pressed and released before the next key goes down, so SHIFT then 1 binds SHIFT+1 only because
  // the capture remembers the modifier.
  return [row, keys] {
    selectRow(row);
    notify(3, BN_CLICKED);
    for (auto k : keys) keyPress(k.first, k.second);
  };
}

TEST_F(SetupSheet, KeyMapperBindsKeysModifiersAndHoldDowns) {
  const int32_t keyG = kmFindKey("KEY_G"), keyH = kmFindKey("KEY_H"), key1 = kmFindKey("KEY_1"),
                keyZ = kmFindKey("KEY_Z");
  // The later check that G has lost the gear would prove nothing if G did not have it to begin
  // with.
  ASSERT_EQ(gKeyMap.bindings[keyG][KM_PLAIN], KF_GEAR);
  run(8, {bindRow(KF_GEAR, {{keyH, 'H'}}), bindRow(KF_FLAPSDOWN, {{42, VK_SHIFT}, {key1, '1'}}),
          bindRow(KF_FLAPSUP, {{42, VK_SHIFT}, {key1, '1'}}),
          [] {  // the key's former function is named, not silently lost
            EXPECT_EQ(text(1005), "That key started KF_FLAPSDOWN; it now starts KF_FLAPSUP.");
          },
          bindRow(KF_FLAPSDOWN, {{29, VK_CONTROL}, {56, VK_MENU}, {key1, '1'}}),
          bindRow((PfLParam)(0x80000000u | HD_LEFTVIEW), {{keyZ, 'Z'}}),
          [] { press(PSBTN_OK); }});
  // The program's tables took the bindings, and so did the file.
  for (int pass = 0; pass < 2; pass++) {
    SCOPED_TRACE(pass ? "after reload" : "after Apply");
    if (pass) {
      // Wipes the tables before loading, so bindings found in the second pass can have come only
      // from the file.
      kmResetDefaults();
      ASSERT_GE(kmLoadKeyMap("keymap.asc"), 0);
    }
    EXPECT_EQ(gKeyMap.bindings[keyH][KM_PLAIN], KF_GEAR);
    EXPECT_NE(gKeyMap.bindings[keyG][KM_PLAIN], KF_GEAR);
    EXPECT_EQ(gKeyMap.bindings[key1][KM_SHIFT], KF_FLAPSUP);
    EXPECT_EQ(gKeyMap.bindings[key1][KM_ALT], KF_FLAPSDOWN);  // CTRL then ALT: only ALT
    EXPECT_NE(gKeyMap.bindings[key1][KM_CTRL], KF_FLAPSDOWN);
    EXPECT_EQ(gKeyMap.holdDown[HD_LEFTVIEW], keyZ);
  }
}

// The keyboard picture: its buttons (2000 + scan code; the keys the key map
// cannot name lie past 2256) and which of them are marked.
enum { PICTURE_FIRST = 2000, PICTURE_LAST = 2299, CAPS_LOCK_BUTTON = 2260 };
// Counted in the captured stderr, where the headless message boxes leave their text.
const char* const kRefusal = "Talvenor: This key is unavailable for re-mapping.";
// Ids of the checked buttons in ascending order, so the expected lists must be ascending too. Ids
// without a button are skipped.
std::vector<int32_t> markedKeys() {
  std::vector<int32_t> ids;
  for (int32_t id = PICTURE_FIRST; id <= PICTURE_LAST; id++)
    if (pfGetDlgItem(page(), id) && pfIsDlgButtonChecked(page(), id) == BST_CHECKED) ids.push_back(id);
  return ids;
}
void clickKey(int32_t id) { pfSendMessage(pfGetDlgItem(page(), id), BM_CLICK, 0, 0); }
// Like bindRow, but gives no key: the page stays in capture and the following steps supply the
// clicks or key presses.
std::function<void()> startBinding(PfLParam row) {
  return [row] {
    selectRow(row);
    notify(3, BN_CLICKED);
  };
}
// The high bit tells hold-down rows from function rows in the list's item data.
const PfLParam kHoldDownRow = 0x80000000u;
// The function's one binding, as a key map file gives it.
void bindOnly(int32_t code, int32_t slot, int32_t function) {
  // Clears the function from every key and slot first; a default binding left behind could be the
  // one the page marks.
  for (auto& key : gKeyMap.bindings)
    for (uint8_t& bound : key)
      if (bound == function) bound = KF_VOID;
  ASSERT_EQ(kmBind(code, slot, function), 0);
}

TEST_F(SetupSheet, KeyboardPictureHasAButtonForEveryKeyTheMapNames) {
  std::vector<int32_t> missing, unnamed;
  int32_t refused = 0;
  run(8, {[&] {
            for (int32_t code = 1; code < KM_KEYS; code++) {
              bool button = pfGetDlgItem(page(), PICTURE_FIRST + code) != 0;
              // The two buttons each of SHIFT (42, 58), CTRL (29, 157) and ALT (56, 184). They
              // modify a binding and are not bound themselves, so they may lack a name.
              bool modifier = code == 42 || code == 58 || code == 29 || code == 157 || code == 56 || code == 184;
              if (kmKeyName(code) && !button) missing.push_back(code);
              if (button && !kmKeyName(code) && !modifier) unnamed.push_back(code);
            }
            for (int32_t id = (int32_t)KM_KEYS + PICTURE_FIRST; id <= PICTURE_LAST; id++) refused += pfGetDlgItem(page(), id) != 0;
          },
          [] { press(PSBTN_CANCEL); }});
  EXPECT_TRUE(missing.empty()) << "named keys without a button, first " << (missing.empty() ? 0 : missing[0]);
  EXPECT_TRUE(unnamed.empty()) << "buttons that would bind a key the file cannot hold, first "
                               << (unnamed.empty() ? 0 : unnamed[0]);
  EXPECT_GE(refused, 1);  // Caps Lock and the like are shown, and refused
}

TEST_F(SetupSheet, KeyboardPictureMarksTheChosenRowsKeys) {
  const int32_t key1 = kmFindKey("KEY_1"), key2 = kmFindKey("KEY_2"), keyE = kmFindKey("KEY_E"),
                keyZ = kmFindKey("KEY_Z"), home = kmFindKey("HOME");
  bindOnly(key1, KM_SHIFT, KF_FLAPSUP);
  bindOnly(key2, KM_CTRL, KF_FLAPSDOWN);
  bindOnly(keyE, KM_ALT, KF_TALKR1);
  gKeyMap.holdDown[HD_LEFTVIEW] = keyZ;
  gKeyMap.holdDown[HD_UPVIEW] = home;
  ASSERT_EQ(kmSaveKeyMap("keymap.asc"), 0);
  kmResetDefaults();  // the page shows the file, not the program's tables
  struct Case {
    const char* name;
    PfLParam row;
    std::vector<int32_t> marked;
  };
  // A button's id is 2000 plus the scan code, so KEY_G, code 34, is 2034. A modifier marks both of
  // its buttons: SHIFT+1 gives 2002, 2042 and 2058.
  const std::vector<Case> cases = {
      {"a plain key", KF_GEAR, {2034}},
      {"a SHIFT binding: the key and both SHIFT buttons", KF_FLAPSUP, {2002, 2042, 2058}},
      {"a CTRL binding", KF_FLAPSDOWN, {2003, 2029, 2157}},
      {"an ALT binding", KF_TALKR1, {2018, 2056, 2184}},
      {"a hold-down", kHoldDownRow | HD_LEFTVIEW, {2044}},
      {"a hold-down on an extended key", kHoldDownRow | HD_UPVIEW, {2199}},
  };
  std::vector<std::function<void()>> steps;
  for (const Case& c : cases)
    steps.push_back([&c] {
      SCOPED_TRACE(c.name);
      selectRow(c.row);
      EXPECT_EQ(markedKeys(), c.marked);
    });
  // The first row is marked on opening; Down moves the choice and the marks.
  std::vector<int32_t> first, afterDown;
  // Put in front of the other steps, because they change the selection and this one needs the
  // marks as they are on opening.
  steps.insert(steps.begin(), [&first] { first = markedKeys(); });
  steps.push_back([&afterDown] {
    selectRow(KF_FLAPSUP);
    PfWindow list = pfGetDlgItem(page(), 1003);
    pfSetFocus(list);
    // Sent, not posted, so the list has moved its selection before the marks are read in the same
    // step. The row below KF_FLAPSUP is KF_FLAPSDOWN.
    pfSendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
    afterDown = markedKeys();
  });
  steps.push_back([] { press(PSBTN_CANCEL); });
  run(8, steps);
  EXPECT_EQ(first, (std::vector<int32_t>{2044}));  // the first row, HD_LEFTVIEW
  EXPECT_EQ(afterDown, (std::vector<int32_t>{2003, 2029, 2157}));
}

TEST_F(SetupSheet, KeyboardPictureClicksBindWhileCapturing) {
  const int32_t key1 = kmFindKey("KEY_1"), keyH = kmFindKey("KEY_H"), keyG = kmFindKey("KEY_G"),
                home = kmFindKey("HOME");
  // Kept for the end: two refused attempts on this hold-down must leave its key as it was.
  const int32_t leftView = gKeyMap.holdDown[HD_LEFTVIEW];
  std::vector<int32_t> shiftHeld, altOnly, cleared, afterBinding;
  testing::internal::CaptureStderr();
  run(8, {startBinding(KF_FLAPSUP), [] { clickKey(2042); }, [&] { shiftHeld = markedKeys(); },
          [] { clickKey(2002); }, [&] { afterBinding = markedKeys(); },
          // CTRL then ALT leaves ALT; clicking the active ALT clears it: a plain binding.
          startBinding(KF_GEAR), [] { clickKey(2029); }, [] { clickKey(2184); }, [&] { altOnly = markedKeys(); },
          [] { clickKey(2056); }, [&] { cleared = markedKeys(); }, [] { clickKey(2000 + 35); },
          // Refused: past the key table, and a key the map cannot name; for
          // a hold-down and for a function alike. Capturing ends each time.
          startBinding(kHoldDownRow | HD_LEFTVIEW), [] { notify(2256, BN_CLICKED); },
          startBinding(kHoldDownRow | HD_LEFTVIEW), [] { clickKey(CAPS_LOCK_BUTTON); },
          startBinding(KF_GEAR), [] { notify(2256, BN_CLICKED); },
          startBinding(KF_GEAR), [] { keyPress(58, VK_CAPITAL); },  // pressed, not clicked
          [] {  // out of capture a picture click does nothing
            selectRow(KF_GEAR);
            clickKey(2002);
          },
          startBinding(kHoldDownRow | HD_UPVIEW), [] { clickKey(2199); }, [] { press(PSBTN_OK); }});
  std::string boxes = testing::internal::GetCapturedStderr();
  EXPECT_EQ(shiftHeld, (std::vector<int32_t>{2042, 2058}));
  EXPECT_EQ(afterBinding, (std::vector<int32_t>{2002, 2042, 2058}));
  // CTRL was clicked first and then the second ALT button; only ALT stays active, and both of its
  // buttons are marked.
  EXPECT_EQ(altOnly, (std::vector<int32_t>{2056, 2184}));
  // The other ALT button, 2056, cleared it, so the pair acts as one modifier. The click on 2035,
  // KEY_H, that follows therefore binds the gear without a modifier.
  EXPECT_TRUE(cleared.empty());
  size_t count = 0;
  for (size_t at = boxes.find(kRefusal); at != std::string::npos; at = boxes.find(kRefusal, at + 1)) count++;
  // One box for each refused attempt: two for the hold-down and two for the gear.
  EXPECT_EQ(count, 4u) << boxes;
  for (int pass = 0; pass < 2; pass++) {
    SCOPED_TRACE(pass ? "after reload" : "after Apply");
    if (pass) {
      kmResetDefaults();
      ASSERT_GE(kmLoadKeyMap("keymap.asc"), 0);
    }
    EXPECT_EQ(gKeyMap.bindings[key1][KM_SHIFT], KF_FLAPSUP);
    EXPECT_EQ(gKeyMap.bindings[keyH][KM_PLAIN], KF_GEAR);
    EXPECT_NE(gKeyMap.bindings[keyG][KM_PLAIN], KF_GEAR);
    EXPECT_NE(gKeyMap.bindings[key1][KM_PLAIN], KF_GEAR);  // the late click changed nothing
    EXPECT_EQ(gKeyMap.holdDown[HD_LEFTVIEW], leftView);
    EXPECT_EQ(gKeyMap.holdDown[HD_UPVIEW], home);
  }
}

TEST_F(SetupSheet, KeyMapperCancelLeavesTablesAndFile) {
  const int32_t keyH = kmFindKey("KEY_H");
  run(8, {bindRow(KF_GEAR, {{keyH, 'H'}}), [] { press(PSBTN_CANCEL); }});
  EXPECT_NE(gKeyMap.bindings[keyH][KM_PLAIN], KF_GEAR);
  EXPECT_TRUE(settingsFiles().empty());
}

TEST_F(SetupSheet, ButtonMapperBindsAStickButtonAndAHatDirection) {
  const int32_t but2 = kmFindStickTag("BUT2"), hatFwd = kmFindStickTag("HAT_FWD");
  // The stick map stores keys, not functions, so the keys that the defaults give these two
  // functions are the expected values.
  const int32_t fireKey = gKeyMap.holdDown[HD_FIREGUNS], gearKey = kmFindKey("KEY_G");
  ASSERT_GE(but2, 0);
  ASSERT_GE(hatFwd, 0);
  // Makes a step that selects a tag in the list; the tag's number is used directly as the list
  // index.
  auto selectTag = [](int32_t tag) {
    return [tag] {
      pfSendDlgItemMessage(page(), 1001, LB_SETCURSEL, (PfWParam)tag, 0);
      notify(1001, LBN_SELCHANGE);
    };
  };
  // Item 0 of the combo comes before the functions. Hold-downs follow from item 1, then the key
  // functions from item 1 + HD_COUNT, whose codes start at 1; hence the - 1 for KF_GEAR.
  run(9, {[] { click(1004); }, selectTag(but2), [] { choose(1008, 1 + HD_FIREGUNS); }, selectTag(hatFwd),
          [] { choose(1008, 1 + HD_COUNT + KF_GEAR - 1); },
          [] {
            EXPECT_FALSE(pfIsWindowEnabled(pfGetDlgItem(page(), 1009)));  // a key function stands alone
            EXPECT_EQ(text(1015), "KF_GEAR");
          },
          [] { press(PSBTN_OK); }});
  kmResetDefaults();
  ASSERT_GE(kmLoadStickMap("win95.asc"), 0);
  // A hold-down is stored as SA_HOLD, a key function as SA_STROKE, each with its key in the first
  // place.
  EXPECT_EQ(gKeyMap.stickSets[0][but2].stroke, SA_HOLD);
  EXPECT_EQ(gKeyMap.stickSets[0][but2].keys[0], fireKey);
  EXPECT_EQ(gKeyMap.stickSets[0][hatFwd].stroke, SA_STROKE);
  EXPECT_EQ(gKeyMap.stickSets[0][hatFwd].keys[0], gearKey);
}

TEST_F(SetupSheet, FlightPageListsTheTerrainsButNotTheDefaultArchives) {
  // The content is a dummy; the list is filled by file name. The mixed case shows that the
  // extension matches in either case, and notes.txt must not appear.
  for (const char* name : {"tvawt3.trn", "other.TRN", "notes.txt"}) std::ofstream(name) << "x";
  // def3d.trn and defobj.trn are in the folder already (the fixture's).
  std::vector<std::string> names;
  // Neither an item index nor the -1 of an empty selection, so a step that never ran can be told
  // apart.
  int32_t chosen = -2;
  run(1, {[&names, &chosen] {
            PfWindow combo = pfGetDlgItem(page(), 1075);
            for (int i = 0; i < (int)pfSendMessage(combo, CB_GETCOUNT, 0, 0); i++) {
              char name[PF_COMBO_TEXT];
              pfSendMessage(combo, CB_GETLBTEXT, (PfWParam)i, (PfLParam)name);
              names.push_back(name);
            }
            chosen = (int32_t)pfSendMessage(combo, CB_GETCURSEL, 0, 0);
          },
          [] { press(PSBTN_CANCEL); }});
  // Names are shown in capitals and in alphabetical order, whatever their case on disk.
  EXPECT_EQ(names, (std::vector<std::string>{"OTHER.TRN", "TVAWT3.TRN"}));
  EXPECT_EQ(chosen, 1);  // the stored terrain, whatever its case
}

}  // namespace
