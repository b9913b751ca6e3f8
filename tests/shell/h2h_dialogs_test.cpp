/*
 * Drives the head-to-head set-up dialogs and the player-id dialog without a player. A test stores
 * a list of answers and calls the dialog function, whose idle turns run answerDialog; that finds
 * the open dialog through the focus, fills in the text, posts a click or WM_CLOSE and notes the
 * dialog. The tests then compare the result, the number of answers used and, for the set-up, the
 * dialogs seen. The player-id tests add a loopback server that refuses some handles and records
 * each request. This state sits in file-level globals, so it has to be reset before a new script.
 */
#include "net/connection.h"
#include "net/gameid.h"
#include "net/msgdefs.h"
#include "net/loopback_id_link.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_queue.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_window.h"
#include "shell/h2h_dialogs.h"
#include "core/program_vars.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One answer of the player: the text typed into the dialog's edit field
// (when given), then a mouse click on the button, or WM_CLOSE when the button
// is 0.
struct Answer {
  int32_t button;
  const char* text;
};

// The dialog that is open, told by a control only it has.
int openDialog(PfWindow dialog) {
  // Tried from top to bottom, and the first control found decides. A result of 0 means that none
  // of the marks is in the dialog.
  static const struct {
    int32_t control;
    int id;
  } kMarks[] = {{1000, 110}, {1018, 126}, {1020, 127}, {1001, 128}};
  for (const auto& m : kMarks)
    if (pfGetDlgItem(dialog, m.control)) return m.id;
  return 0;
}

std::vector<Answer> gAnswers;
// Index of the next answer, and so also the number already used. A count below the length of the
// script shows that an expected dialog never opened.
size_t gNext;
std::vector<int> gSeen;  // the dialogs answered, in order
// Taken by answerDialog while dialog 126 is open, because the test itself only runs again after
// the whole set-up has returned.
PfRect gRoleRect;
bool gModemDisabled, gSerialDisabled;

bool disabled(PfWindow dialog, int32_t id) {
  return ((uint32_t)pfGetWindowLong(pfGetDlgItem(dialog, id), GWL_STYLE) & WS_DISABLED) != 0;
}

// One answer per idle turn.
int answerDialog(int32_t) {
  // The focus is expected on a control of the dialog, so its parent is the dialog.
  PfWindow dialog = pfGetParent(pfGetFocus());
  // Nothing is consumed here: with no dialog in focus yet, the same answer is still waiting at the
  // next idle turn.
  if (!dialog || gNext >= gAnswers.size()) return -1;
  const Answer& a = gAnswers[gNext++];
  int id = openDialog(dialog);
  // An unknown dialog is noted as 0, which makes the comparison of gSeen fail instead of passing
  // unnoticed.
  gSeen.push_back(id);
  if (id == 126) {
    pfGetWindowRect(dialog, &gRoleRect);
    gModemDisabled = disabled(dialog, 3);
    gSerialDisabled = disabled(dialog, 4);
  }
  // The text has to be in the field before the click is queued, since the click makes the dialog
  // read it. The player-id dialog (110) has its field at 1000, the address dialog at 1001.
  if (a.text) pfSetDlgItemText(dialog, id == 110 ? 1000 : 1001, a.text);
  if (a.button) {
    PfWindow button = pfGetDlgItem(dialog, a.button);
    // A click is a press and a release, so both are queued, in that order.
    pfPostInput(button, WM_LBUTTONDOWN, MK_LBUTTON, 0, PfPoint{});
    pfPostInput(button, WM_LBUTTONUP, 0, 0, PfPoint{});
  } else {
    pfPostMessage(dialog, WM_CLOSE, 0, 0);
  }
  return 0;
}

class H2hDialogs : public ShellTest {
 protected:
  H2hDialogs() {
    // copy_file throws when the target exists, so the current folder must not hold a copy from an
    // earlier test.
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/tvdlgs.dll", "tvdlgs.dll");
    gDialogLibrary = pfResLoad("tvdlgs.dll");
    EXPECT_NE(gDialogLibrary, 0u);
  }
  ~H2hDialogs() override {
    pfResFree(gDialogLibrary);
    // Zeroed so that no later code uses the handle of a freed library.
    gDialogLibrary = 0;
  }
  static void script(std::vector<Answer> answers) {
    gAnswers = std::move(answers);
    gNext = 0;
    gSeen.clear();
    pfHeadlessSetIdle(answerDialog);
  }
};

TEST_F(H2hDialogs, SetUpAsksForTheAddressOnlyOfAClientOverTcp) {
  // Role 0 is the host and 1 the client; transport 0 is TCP and 1 DirectPlay. For "client over
  // TCP" the buttons 1018, 1020 and 1 walk through dialogs 126, 127 and 128 and give role 1,
  // transport 0 and the typed address. The other three pairs end after 127.
  const struct {
    const char* name;
    std::vector<Answer> answers;
    int result;
    std::vector<int> dialogs;
    int32_t role, transport;
    const char* address;
  } cases[] = {
      {"host over TCP", {{1019, nullptr}, {1020, nullptr}}, 0, {126, 127}, 0, 0, ""},
      {"host over DirectPlay", {{1019, nullptr}, {1021, nullptr}}, 0, {126, 127}, 0, 1, ""},
      {"client over DirectPlay", {{1018, nullptr}, {1021, nullptr}}, 0, {126, 127}, 1, 1, ""},
      {"client over TCP", {{1018, nullptr}, {1020, nullptr}, {1, "10.0.0.5"}}, 0, {126, 127, 128}, 1, 0,
       "10.0.0.5"},
      {"a long address is cut to 29 characters",
       {{1018, nullptr}, {1020, nullptr}, {1, "host-0123456789.example.org.invalid"}}, 0, {126, 127, 128}, 1, 0,
       "host-0123456789.example.org.i"},
      {"role cancelled", {{2, nullptr}}, -1, {126}, 0, 0, nullptr},
      {"role: any other button cancels", {{3, nullptr}}, -1, {126}, 0, 0, nullptr},
      {"role window closed", {{0, nullptr}}, -1, {126}, 0, 0, nullptr},
      {"link cancelled", {{1019, nullptr}, {2, nullptr}}, -1, {126, 127}, 0, 0, nullptr},
      {"link window closed", {{1018, nullptr}, {0, nullptr}}, -1, {126, 127}, 0, 0, nullptr},
      {"address cancelled", {{1018, nullptr}, {1020, nullptr}, {2, "10.0.0.5"}}, -1, {126, 127, 128}, 0, 0,
       nullptr},
      {"address window closed", {{1018, nullptr}, {1020, nullptr}, {0, "10.0.0.5"}}, -1, {126, 127, 128}, 0, 0,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script(c.answers);
    // 7 is neither a valid role nor a valid transport, so a field the set-up forgets to write
    // shows on success, and a write shows on a cancel.
    HthSetup out = {7, 7, "untouched"};
    EXPECT_EQ(wsRunHthSetup(&out), c.result);
    EXPECT_EQ(gNext, c.answers.size());
    EXPECT_EQ(gSeen, c.dialogs);
    if (c.result == 0) {
      EXPECT_EQ(out.role, c.role);
      EXPECT_EQ(out.transport, c.transport);
      EXPECT_STREQ(out.hostAddress, c.address);
    } else {
      EXPECT_EQ(out.role, 7);  // a cancelled set-up leaves the record alone
      EXPECT_STREQ(out.hostAddress, "untouched");
    }
  }
}

TEST_F(H2hDialogs, RoleDialogIsCentredWithModemAndSerialDisabled) {
  script({{1019, nullptr}, {1020, nullptr}});
  // The script is already loaded here, so an empty gSeen proves that no dialog opened, and both
  // answers are left for the real run below.
  ASSERT_EQ(wsRunHthSetup(nullptr), -1);  // a null record asks nothing
  EXPECT_TRUE(gSeen.empty());
  HthSetup out;
  ASSERT_EQ(wsRunHthSetup(&out), 0);
  EXPECT_TRUE(gModemDisabled);
  EXPECT_TRUE(gSerialDisabled);
  int32_t w = gRoleRect.right - gRoleRect.left, h = gRoleRect.bottom - gRoleRect.top;
  // The expected corner assumes a screen of 1024 by 768. A dialog 300 wide would start at (1024 -
  // 300) / 2 = 362; an odd remainder is rounded down.
  EXPECT_EQ(gRoleRect.left, (1024 - w) / 2);
  EXPECT_EQ(gRoleRect.top, (768 - h) / 2);
}

TEST_F(H2hDialogs, MissingLibraryCancelsTheSetUp) {
  pfResFree(gDialogLibrary);
  // The fixture's destructor frees gDialogLibrary again, so it must not keep the freed handle.
  gDialogLibrary = 0;
  HthSetup out;
  EXPECT_EQ(wsRunHthSetup(&out), -1);
  // -1 is a dialog that could not be shown, as opposed to 1 for a player who cancels.
  EXPECT_EQ(wsRunIdDialog(1, "pilot"), -1);
}

// ---- The player-id dialog against a server on a loopback connection ----

std::vector<std::string> gAsked;  // the handles the server was asked for
std::string gAskedLogin;

// Refuses "taken" handles, accepts others.
int serverAnswers(int connection, MessageRecord* record) {
  gAskedLogin = nmText(record, 0);
  std::string handle = nmText(record, 5);
  gAsked.push_back(handle);
  // rfind with start position 0 can only match at the very beginning, so "taken1" is refused while
  // "mytaken" would be accepted.
  int refused = handle.rfind("taken", 0) == 0;
  send_idSET_PLAYER_ID_RESPONSE(connection, refused, refused ? "" : "Your id is now set");
  return 0;
}

// The base class loads the dialog library before the link is opened, and the link is closed before
// the library is freed.
class IdDialog : public H2hDialogs {
 protected:
  IdDialog() {
    client_ = openLoopbackIdLink(serverAnswers);
    EXPECT_GT(client_, 0);
    gAsked.clear();
    gAskedLogin.clear();
  }
  ~IdDialog() override { closeLoopbackIdLink(); }
  int client_ = -1;
};

TEST_F(IdDialog, AsksTheServerUntilAnIdIsAcceptedOrThePlayerCancels) {
  const struct {
    const char* name;
    std::vector<Answer> answers;
    int result;
    std::vector<std::string> asked;
    const char* boxes;  // what the boxes printed
  } cases[] = {
      {"accepted", {{1002, "qwerty"}}, 0, {"qwerty"}, ""},
      {"only six characters are read", {{1002, "abcdefgh"}}, 0, {"abcdef"}, ""},
      {"refused, then accepted", {{1002, "taken1"}, {1002, "qwerty"}}, 0, {"taken1", "qwerty"},
       "Error: The server refused this id\n"},
      {"refused, then cancelled", {{1002, "taken1"}, {1003, nullptr}}, 1, {"taken1"},
       "Error: The server refused this id\n"},
      {"cancelled", {{1003, "qwerty"}}, 1, {}, ""},
      {"window closed", {{0, nullptr}}, 1, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script(c.answers);
    // script() resets only the answers and the dialogs seen, so the handles of the previous case
    // are dropped here.
    gAsked.clear();
    testing::internal::CaptureStderr();
    int result = wsRunIdDialog(client_, "pilot");
    std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(gNext, c.answers.size());
    EXPECT_EQ(gAsked, c.asked);
    // The login is written only when a request arrives and is not cleared between cases, so it
    // proves something only where a request was expected.
    if (!c.asked.empty()) {
      EXPECT_EQ(gAskedLogin, "pilot");
    }
    EXPECT_EQ(boxes, c.boxes);
  }
}

TEST_F(ShellTest, IdDialogShowsTheMissingAnswerAndStaysOpen) {
  // No connection manager: every poll returns at once and no answer comes.
  std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/tvdlgs.dll", "tvdlgs.dll");
  gDialogLibrary = pfResLoad("tvdlgs.dll");
  ASSERT_NE(gDialogLibrary, 0u);
  // The message layer and the id family are set up again without the network layer under them, so
  // the dialog can make its request but gets no reply.
  ntShutdown();
  ASSERT_EQ(nmInit(20), 0);
  ASSERT_EQ(giInitIdFamily(), 0);
  // The globals are set directly because script() belongs to the other fixture. The second answer
  // can only be used if the dialog is still open after the unanswered first one.
  gAnswers = {{1002, "qwerty"}, {1003, nullptr}};
  gNext = 0;
  pfHeadlessSetIdle(answerDialog);
  testing::internal::CaptureStderr();
  EXPECT_EQ(wsRunIdDialog(3, "pilot"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: No response from server\n");
  EXPECT_EQ(gNext, 2u);
  nmShutdown();
  pfResFree(gDialogLibrary);
  gDialogLibrary = 0;
}

}  // namespace
