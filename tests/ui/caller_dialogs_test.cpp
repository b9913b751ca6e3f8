// The arena list, the message dialog and the player report, driven as a
// player would through the window system's input.
#include "overlay_fixture.h"

#include "core/byteorder.h"
#include "core/console.h"
#include "net/gameid.h"
#include "net/net.h"
#include "platform/win/pf_msgbox.h"
#include "net/transfer.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_present.h"
#include "support/png_write.h"
#include "ui/caller_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The modal dialog that is open: the parent of the focused control, or the
// focused window itself.
PfWindow modalDialog() {
  PfWindow focus = pfGetFocus();
  if (!focus) return 0;
  PfWindow parent = pfGetParent(focus);
  // The focus is normally on a control, whose parent is the dialog. When the parent is the main
  // window, or there is none, the focused window is the dialog itself.
  return parent && parent != gMainWindow ? parent : focus;
}

// The player's turns, one a time the modal loop would wait; what each turn
// saw is kept by the turn itself.
std::vector<std::function<void(PfWindow)>> gTurns;
// Index of the next turn to play. A test that opens a second dialog has to set it back to 0 along
// with its new turns.
size_t gNextTurn;
// Plays one turn per call and answers 0, or -1 when no dialog has the focus or the turns are used
// up. The index moves on before the turn runs.
int idle(int32_t) {
  PfWindow dialog = modalDialog();
  if (!dialog || gNextTurn >= gTurns.size()) return -1;
  gTurns[gNextTurn++](dialog);
  return 0;
}

// A click is a press and a release. The button flag goes with the press only, since by the release
// the button is no longer held.
void clickButton(PfWindow dialog, int32_t id) {
  PfWindow button = pfGetDlgItem(dialog, id);
  pfPostInput(button, WM_LBUTTONDOWN, MK_LBUTTON, 0, PfPoint{});
  pfPostInput(button, WM_LBUTTONUP, 0, 0, PfPoint{});
}

// A point inside row `row` of a list view, in its client coordinates.
PfLParam rowPoint(int32_t row) {
  // Half an item height is added to land in the middle of the row: row 1 is one and a half heights
  // below the header and its 2-pixel gap. The result packs y in the upper 16 bits and x, fixed at
  // 10, in the lower.
  int32_t y = PF_LV_HEADER + 2 + row * PF_ITEM_HEIGHT + PF_ITEM_HEIGHT / 2;
  return (PfLParam)(((uint32_t)y << 16) | 10u);
}

// Prepares what the dialogs need beyond the overlay fixture: the bitmap library and the idle
// function that plays the turns. The base is set up first and taken down last.
class CallerDialogs : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    gDialogBitmapLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/dlgbit.dll").c_str());
    // The turns are globals and outlive a test, so each one starts with an empty list.
    gTurns.clear();
    gNextTurn = 0;
    pfHeadlessSetIdle(idle);
  }
  void TearDown() override {
    // The turns may hold references to locals of the test that has just ended, so the idle
    // function is taken away before anything else is closed.
    pfHeadlessSetIdle(nullptr);
    pfResFree(gDialogBitmapLibrary);
    gDialogBitmapLibrary = 0;
    OverlayTest::TearDown();
  }
};

// Derives host, port and id from one number, so arena 2 has port 4002. The flags are not zero, so
// a copy that lost them would show in a comparison.
ArenaRecord arena(const char* name, int32_t players, int32_t max, int32_t id) {
  ArenaRecord a{};
  snprintf(a.name, sizeof a.name, "%s", name);
  snprintf(a.host, sizeof a.host, "arena%d.example", id);
  a.players = players;
  a.maxPlayers = max;
  a.port = 4000 + id;
  a.id = id;
  a.flags = 0x55;
  return a;
}

// One arena with room, one full at 32 of 32 and one empty, so the choice of row decides whether OK
// is accepted.
const ArenaRecord kArenas[] = {arena("Channel", 12, 64, 1), arena("Desert", 32, 32, 2), arena("Islands", 0, 16, 3)};

// All three turns play inside a single call of apChooseArena: the two refused choices must leave
// the dialog open for the next turn, and the third one closes it.
TEST_F(CallerDialogs, TheArenaListRefusesNoChoiceAndAFullArenaAndCopiesAGoodOne) {
  std::vector<std::string> rows;
  std::vector<int32_t> widths;
  gTurns = {
      [&](PfWindow d) {
        PfWindow list = pfGetDlgItem(d, AP_ARENA_LIST);
        char text[PF_LV_TEXT];
        for (int32_t r = 0; r < (int32_t)pfSendMessage(list, LVM_GETITEMCOUNT, 0, 0); r++) {
          std::string row;
          for (int32_t c = 0; c < 3; c++) {
            PfLvItem item = {};
            // The item tells the list which column is wanted and where to put it; the text comes
            // back in the local buffer, which is reused for every cell.
            item.subItem = c, item.text = text, item.textMax = (int32_t)sizeof text;
            pfSendMessage(list, LVM_GETITEMTEXT, (PfWParam)r, (PfLParam)&item);
            row += std::string(c ? "|" : "") + text;
          }
          rows.push_back(row);
        }
        for (int32_t c = 0; c < 3; c++) widths.push_back((int32_t)pfSendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
        clickButton(d, AP_ARENA_OK);  // nothing chosen
      },
      [](PfWindow d) {
        PfWindow list = pfGetDlgItem(d, AP_ARENA_LIST);
        // Row 1 is Desert, which has all 32 of its places taken.
        pfPostInput(list, WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(1), PfPoint{});
        pfPostInput(list, WM_LBUTTONUP, 0, rowPoint(1), PfPoint{});
        clickButton(d, AP_ARENA_OK);  // the full one
      },
      [](PfWindow d) {
        PfWindow list = pfGetDlgItem(d, AP_ARENA_LIST);
        pfPostInput(list, WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(2), PfPoint{});
        pfPostInput(list, WM_LBUTTONUP, 0, rowPoint(2), PfPoint{});
        clickButton(d, AP_ARENA_OK);
      },
  };
  ArenaRecord chosen{};
  // The message boxes are looked for on the error stream, so the capture has to surround the whole
  // dialog and be closed before the checks.
  testing::internal::CaptureStderr();
  int result = apChooseArena(kArenas, 3, &chosen);
  std::string boxes = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gNextTurn, 3u);
  // Comparing the whole record shows that fields the list does not display, such as host and port,
  // are copied as well.
  EXPECT_EQ(memcmp(&chosen, &kArenas[2], sizeof chosen), 0);
  EXPECT_EQ(rows, (std::vector<std::string>{"Channel|12|64", "Desert|32|32", "Islands|0|16"}));
  EXPECT_EQ(widths, (std::vector<int32_t>{160, 55, 50}));
  size_t none = boxes.find("Talvenor: Please select an arena.");
  size_t full = boxes.find("Talvenor: That arena is full. Please select another.");
  EXPECT_NE(none, std::string::npos) << boxes;
  EXPECT_NE(full, std::string::npos) << boxes;
  EXPECT_LT(none, full);
}

// The list as a player sees it: the rows' text in its colour on black.
// TV_ARENA_SHOT=<file.png> keeps the picture for a look.
TEST_F(CallerDialogs, TheArenaListIsDrawnInItsColours) {
  std::vector<uint32_t> shot;
  int32_t width = 0, height = 0;
  PfRect list{};
  // Selecting and drawing are separate turns, so the click on the row has been handled by the time
  // the picture is taken.
  gTurns = {[](PfWindow d) {
              PfWindow list = pfGetDlgItem(d, AP_ARENA_LIST);
              pfPostInput(list, WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(1), PfPoint{});
              pfPostInput(list, WM_LBUTTONUP, 0, rowPoint(1), PfPoint{});
            },
            [&](PfWindow d) {
              // The canvases are presented first, as pfLastPresented gives the last picture that
              // was shown.
              pfPresentCanvases();
              const uint32_t* px = pfLastPresented(gMainWindow, &width, &height);
              // The pixels are copied because they are examined only after the dialog has closed.
              if (px) shot.assign(px, px + (size_t)width * height);
              pfGetWindowRect(pfGetDlgItem(d, AP_ARENA_LIST), &list);
              clickButton(d, IDCANCEL);
            }};
  ArenaRecord chosen{};
  EXPECT_EQ(apChooseArena(kArenas, 3, &chosen), 0);
  ASSERT_EQ(shot.size(), (size_t)width * height);
  // With no picture at all the size check above would hold as 0 == 0; this one catches that case.
  ASSERT_GT(width, 0);
  if (const char* path = getenv("TV_ARENA_SHOT")) pngWrite(path, shot, width, height);
  // Below the header: black, with text of the list's colour.
  size_t black = 0, text = 0, all = 0;
  // The header, a 2-pixel edge and 20 pixels on the right are left out, and the bounds of the
  // picture limit the scan as well.
  for (int32_t y = list.top + PF_LV_HEADER + 2; y < list.bottom - 2 && y < height; y++)
    for (int32_t x = list.left + 2; x < list.right - 20 && x < width; x++, all++) {
      uint32_t p = shot[(size_t)y * width + x];
      // A comparison counts as 1 or 0, so each pixel adds itself to the colour it matches.
      black += p == 0;
      text += p == 0x87873B;
    }
  EXPECT_GT(black, all / 2);
  EXPECT_GT(text, 20u);
}

TEST_F(CallerDialogs, TheArenaListTakesADoubleClickAndCancelEndsWithNothing) {
  // Press, release, double click and release are the messages a window gets for a real double
  // click. No button is pressed, so the list alone must end the dialog.
  gTurns = {[](PfWindow d) {
    PfWindow list = pfGetDlgItem(d, AP_ARENA_LIST);
    pfPostInput(list, WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(0), PfPoint{});
    pfPostInput(list, WM_LBUTTONUP, 0, rowPoint(0), PfPoint{});
    pfPostInput(list, WM_LBUTTONDBLCLK, MK_LBUTTON, rowPoint(0), PfPoint{});
    pfPostInput(list, WM_LBUTTONUP, 0, rowPoint(0), PfPoint{});
  }};
  ArenaRecord chosen{};
  EXPECT_EQ(apChooseArena(kArenas, 3, &chosen), 1);
  EXPECT_EQ(chosen.id, 1);

  gTurns = {[](PfWindow d) { clickButton(d, IDCANCEL); }};
  // The first dialog left the index at 1. Without the reset the single new turn would not be
  // played.
  gNextTurn = 0;
  // A record with content of its own shows that cancelling writes nothing to it.
  ArenaRecord untouched = arena("none", 1, 2, 9);
  EXPECT_EQ(apChooseArena(kArenas, 3, &untouched), 0);
  EXPECT_EQ(untouched.id, 9);
}

void writeFile(const char* name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

TEST_F(CallerDialogs, TheMessageDialogListsTheFileUnderItsCaption) {
  // The file mixes both line endings, has a line too long for the list and ends without a newline.
  // The carriage return is dropped, the 300 letters are cut to 255 with the other 45 discarded
  // instead of starting a new row, and the last line still counts.
  writeFile(kApGeneralMessages, "Welcome\r\nServer restarts at noon\n" + std::string(300, 'w') + "\nlast");
  writeFile("personal.txt", "Your squadron awaits\n");
  // button is what the player presses and expected the answer it gives: 1 for OK, 0 for Cancel.
  // The general file has a fixed caption, while another file's caption carries the player's name.
  const struct {
    const char* file;
    const char* player;
    int32_t button;
    int expected;
    const char* caption;
    std::vector<std::string> lines;
  } kCases[] = {
      {kApGeneralMessages, "Ace", IDOK, 1, "General Message",
       {"Welcome", "Server restarts at noon", std::string(255, 'w'), "last"}},
      {"personal.txt", "Ace", IDCANCEL, 0, "Personal message for Ace", {"Your squadron awaits"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    std::string caption;
    std::vector<std::string> lines;
    int32_t extent = 0;
    // Everything is read before the button is clicked, while the window and its list still exist.
    gTurns = {[&](PfWindow d) {
      char text[PF_LIST_TEXT];
      pfGetWindowText(d, text, sizeof text);
      caption = text;
      PfWindow list = pfGetDlgItem(d, AP_MESSAGE_LIST);
      for (int32_t i = 0; i < (int32_t)pfSendMessage(list, LB_GETCOUNT, 0, 0); i++) {
        pfSendMessage(list, LB_GETTEXT, (PfWParam)i, (PfLParam)text);
        lines.push_back(text);
      }
      extent = (int32_t)pfSendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0);
      clickButton(d, c.button);
    }};
    gNextTurn = 0;
    EXPECT_EQ(apShowMessageFile(c.file, c.player), c.expected);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(lines, c.lines);
    EXPECT_GT(extent, 5);
  }
  // A file that is not there ends the dialog at once.
  gTurns.clear();
  gNextTurn = 0;
  EXPECT_EQ(apShowMessageFile("missing.txt", "Ace"), 0);
  EXPECT_EQ(apShowMessageFile(nullptr, "Ace"), 0);
  // Nor does a file outside the program's folder, even one that exists.
  std::filesystem::create_directory("sub");
  writeFile("sub/inner.txt", "inner\n");
  // Working from inside sub makes ../outside.txt a file that really exists, so the answer 0 comes
  // from its name and not from a failed open.
  std::filesystem::current_path("sub");
  writeFile("../outside.txt", "outside\n");
  for (const char* name : {"../outside.txt", "/etc/hostname", "..\\outside.txt", ".", ".."})
    EXPECT_EQ(apShowMessageFile(name, "Ace"), 0) << name;
  std::filesystem::current_path("..");
  // Back in the parent folder even a file further down is refused: a name may not contain a folder
  // part.
  EXPECT_EQ(apShowMessageFile("sub/inner.txt", "Ace"), 0);
}

// ---- Player report ----

struct Upload {
  // One captured upload request. The names are kept as strings so that they can be examined after
  // the call, and the callback is kept so that the test can play the end of the transfer itself.
  int connection;
  std::string file, remote;
  int32_t interval, blockSize, userData;
  XfCallback callback;
};
std::vector<Upload> gUploads;
// What the captured upload answers: 0 for a start, -1 for an upload that cannot begin.
int gUploadAnswer;
int captureUpload(int connection, const char* file, const char* remote, int32_t interval, int32_t blockSize,
                  XfCallback callback, int32_t userData) {
  gUploads.push_back(Upload{connection, file, remote, interval, blockSize, userData, callback});
  return gUploadAnswer;
}

// A clock that stands still, so the number at the end of the report's file name is known.
int64_t fixedCalendar() { return 1234567890; }

// Adds a fixed player id, connection, clock and upload function to the dialog fixture, so that the
// report's name and content are the same in each run and nothing is sent.
class PlayerReport : public CallerDialogs {
 protected:
  void SetUp() override {
    CallerDialogs::SetUp();
    gUploads.clear();
    gUploadAnswer = 0;
    xfScriptUpload(captureUpload);
    pfSetCalendarSource(fixedCalendar);
    // The id is written in mixed case with a hyphen; the report and its file name show it as
    // abc_de.
    arSetOwnPlayerId(giTextToId("AbC-dE"));
    gGameConnection = 5;
    // The console has to exist before a test prints to it or opens the form that takes its lines.
    apCreateConsole();
  }
  void TearDown() override {
    // The form is closed while the console and the captured upload are still in place; the dialog
    // fixture goes last.
    apClosePlayerReport();
    apDestroyConsole();
    gGameConnection = -1;
    arSetOwnPlayerId(0);
    pfSetCalendarSource(nullptr);
    xfScriptUpload(nullptr);
    CallerDialogs::TearDown();
  }
  static std::string fileBytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Opens the form, fills it and sends it.
  static void sendReport(const char* handle, const char* text) {
    ASSERT_EQ(apOpenPlayerReport(), 0);
    PfWindow w = apPlayerReportWindow();
    EXPECT_EQ(pfGetFocus(), pfGetDlgItem(w, AP_REPORT_HANDLE));
    pfSetDlgItemText(w, AP_REPORT_HANDLE, handle);
    pfSetDlgItemText(w, AP_REPORT_TEXT, text);
    // The command is sent straight to the form, without a mouse click, and is complete when the
    // call returns, so the window can be checked at once.
    pfSendMessage(w, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(apPlayerReportWindow(), 0u);
  }
};

TEST_F(PlayerReport, TheFileHoldsTheFieldsAndTheConsoleAtTheirOffsets) {
  apPrint(gConsoleChannel2, "first line");
  apPrint(gConsoleChannel2, "\nsecond line");
  ASSERT_EQ(apOpenPlayerReport(), 0);
  // There is only one form at a time; a second request is refused while it is open.
  EXPECT_EQ(apOpenPlayerReport(), -1);
  apPrint(gConsoleChannel2, "\nafter the form opened");  // not in the report
  PfWindow w = apPlayerReportWindow();
  PfRect r;
  pfGetWindowRect(w, &r);
  PfRect screen;  // the main window's client area: the flight screen
  apScreenRect(&screen);
  // Comparing the sums of the edges tests the centre without halving, which would lose an odd
  // pixel.
  EXPECT_EQ(r.left + r.right, screen.left + screen.right);  // centred
  EXPECT_EQ(r.top + r.bottom, screen.top + screen.bottom);
  pfSetDlgItemText(w, AP_REPORT_HANDLE, "Rogue1");
  pfSetDlgItemText(w, AP_REPORT_TEXT, "rammed me on the runway");
  click(pfGetDlgItem(w, IDOK));
  EXPECT_EQ(apPlayerReportWindow(), 0u);

  ASSERT_EQ(gUploads.size(), 1u);
  const Upload& u = gUploads[0];
  // The name is the cleaned player id, a dot and the time from the fixed clock.
  EXPECT_EQ(u.file, "abc_de.1234567890");
  EXPECT_EQ(u.remote, u.file);
  EXPECT_EQ(u.connection, 5);
  EXPECT_EQ(u.interval, 10);
  EXPECT_EQ(u.blockSize, 768);
  EXPECT_EQ(u.userData, 0);

  std::string bytes = fileBytes(u.file.c_str());
  const std::string lines = "first line\r\nsecond line\r\n";
  // The fixed part is 7 bytes for the own name, 7 for the reported handle, 256 for the text and 4
  // for the length, 274 in all. The two console lines follow with 12 + 13 = 25 bytes, making 299.
  ASSERT_EQ(bytes.size(), 274u + lines.size()) << bytes.substr(274);
  const uint8_t* b = (const uint8_t*)bytes.data();
  EXPECT_EQ(std::string((const char*)b + 0, 7), std::string("abc_de\0", 7));
  EXPECT_EQ(std::string((const char*)b + 7, 7), std::string("Rogue1\0", 7));
  std::string text = "rammed me on the runway";
  // The rest of the text field must be zeros and not leftover memory.
  EXPECT_EQ(std::string((const char*)b + 14, 256), text + std::string(256 - text.size(), '\0'));
  // The length of the console text is stored with its low byte first at offset 270, directly
  // before the text itself.
  EXPECT_EQ(utGetLE32(b + 270), (uint32_t)lines.size());
  EXPECT_EQ(bytes.substr(274), lines);

  // The upload's end deletes the file; another name is left alone.
  writeFile("keep.txt", "x");
  // Progress reports leave the file alone; it is still needed until the transfer is over.
  EXPECT_EQ(u.callback(XF_PROGRESS, "50", 0), 0);
  EXPECT_TRUE(std::filesystem::exists(u.file));
  // A name with a folder in it is not shortened to its last part, otherwise keep.txt here would be
  // deleted.
  EXPECT_EQ(u.callback(XF_FINISHED, "../keep.txt", 0), 0);
  EXPECT_EQ(u.callback(XF_FINISHED, u.file.c_str(), 0), 0);
  EXPECT_FALSE(std::filesystem::exists(u.file));
  EXPECT_TRUE(std::filesystem::exists("keep.txt"));
}

TEST_F(PlayerReport, LongFieldsAreCutToTheirPlaces) {
  sendReport("TooLongHandle", std::string(400, 't').c_str());
  ASSERT_EQ(gUploads.size(), 1u);
  std::string bytes = fileBytes(gUploads[0].file.c_str());
  ASSERT_GE(bytes.size(), 274u);
  // Seven bytes hold six letters and the closing zero, so TooLongHandle becomes TooLon. In the
  // same way the 400 letters of text are cut to 255 and a zero.
  EXPECT_EQ(bytes.substr(7, 7), std::string("TooLon\0", 7));
  EXPECT_EQ(bytes.substr(14, 256), std::string(255, 't') + '\0');
  EXPECT_EQ(utGetLE32((const uint8_t*)bytes.data() + 270), 0u);  // the console was empty
}

TEST_F(PlayerReport, AnUploadThatCannotStartLeavesNoFile) {
  gUploadAnswer = -1;
  testing::internal::CaptureStderr();
  sendReport("Rogue1", "text");
  std::string boxes = testing::internal::GetCapturedStderr();
  ASSERT_EQ(gUploads.size(), 1u);
  // The request was made, as the captured entry shows, so the file had been named by then; after
  // the failed start it must be gone.
  EXPECT_FALSE(std::filesystem::exists(gUploads[0].file));
  EXPECT_NE(boxes.find("could not be sent"), std::string::npos);
}

TEST_F(PlayerReport, CancelSendsNothing) {
  ASSERT_EQ(apOpenPlayerReport(), 0);
  click(pfGetDlgItem(apPlayerReportWindow(), IDCANCEL));
  EXPECT_EQ(apPlayerReportWindow(), 0u);
  EXPECT_TRUE(gUploads.empty());
  // A closed form must also leave the list of registered dialogs.
  EXPECT_EQ(apRegisteredDialogCount(), 0);
}

// Opening the quit confirmation closes the form without a question, and what it held is not sent.
TEST_F(PlayerReport, TheQuitConfirmationClosesTheForm) {
  ASSERT_EQ(apOpenPlayerReport(), 0);
  ASSERT_EQ(apOpenQuitConfirmation(), 0);
  EXPECT_EQ(apPlayerReportWindow(), 0u);
  EXPECT_TRUE(gUploads.empty());
}

TEST(ReportFileName, NoHandleLeavesTheProgramsFolder) {
  // At most six characters of the handle are kept, and slashes, backslashes, dots and blanks each
  // become an underscore. So ../../etc gives six underscores, its first six characters all being
  // replaced. An empty handle still gives one underscore, and signs such as <+=>* stay.
  const struct {
    const char* handle;
    const char* name;
  } kCases[] = {
      {"abc_de", "abc_de.42"},     {"../../etc", "______.42"}, {"..", "__.42"},
      {"a/b\\c", "a_b_c.42"},      {".hide", "_hide.42"},      {"aaaaaaaaaaaaaaaa", "aaaaaa.42"},
      {"", "_.42"},                {"a b\tc", "a_b_c.42"},     {"<+=>*", "<+=>*.42"},
  };
  for (const auto& c : kCases) {
    char out[32];
    ASSERT_EQ(apReportFileName(c.handle, 42, out, sizeof out), 0) << c.handle;
    EXPECT_STREQ(out, c.name);
    EXPECT_EQ(strchr(out, '/'), nullptr);
    // A leading dot would make a hidden file or a step to the parent folder.
    EXPECT_NE(out[0], '.');
  }
  char small[6];
  // The full name takes 6 + 1 + 10 characters and a closing zero, 18 bytes. With too little room
  // the call fails instead of giving back a shortened name.
  EXPECT_EQ(apReportFileName("abcdef", 1234567890, small, sizeof small), -1);
}

}  // namespace
