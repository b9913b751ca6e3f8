/*
 * Drives the radio tuner and the talk window through window messages, then checks what a player
 * would notice: field texts, focus, console lines and lines sent to the session. A test opens a
 * window, fetches its handle, acts on it by key or command, and reads the result from the recorded
 * messages or the shared radio and talk state. The dialog library has to be loaded before a window
 * is opened, and the talk state is reset after each test so that requests don't leak into the
 * next.
 */
#include "../platform/window_fixture.h"
#include "chat_fixture.h"
#include "core/program_vars.h"
#include "devices/keymap.h"
#include "devices/voice.h"
#include "flight/flight_input.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "shell/session.h"

#include <string>

class TunerTest : public ChatTest {
 protected:
  // A failed assertion here makes the test body be skipped, so no test tries to open a dialog
  // without its library.
  void SetUp() override {
    ChatTest::SetUp();
    gDialogLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/tvdlgs.dll").c_str());
    ASSERT_NE(gDialogLibrary, 0u);
    gMainWindow = WindowSystem::make();
  }
  void TearDown() override {
    feResetTalk();
    // The library goes after the talk reset and before the base fixture; zeroing the handle keeps
    // later code from using a freed library.
    pfResFree(gDialogLibrary);
    gDialogLibrary = 0;
    gMainWindow = 0;
    ChatTest::TearDown();
  }
  // A key pressed on the focused control, through the dialog's filter.
  static void key(PfWindow dialog, uint32_t vk) {
    PfMsg m{};
    // The message is addressed to whichever control has the focus, so the same Enter sends a line
    // from the entry but tunes a radio from a channel field. Set the focus before calling.
    m.window = pfGetFocus();
    m.message = WM_KEYDOWN;
    m.wParam = vk;
    pfIsDialogMessage(dialog, &m);
  }
  // With only the id in wParam, the high word is 0, which is how a button click is reported. The
  // send is synchronous, so its effects can be checked on the next line.
  static void command(PfWindow dialog, int32_t id) { pfSendMessage(dialog, WM_COMMAND, (PfWParam)id, 0); }

  WindowSystem windows;
};

TEST_F(TunerTest, EnterSendsTheLineOnTheCurrentRadioAndCloses) {
  play(kOnline);
  ASSERT_EQ(feOpenRadioTuner(), 0);
  // Only one tuner may be open; a second request is refused with -1.
  EXPECT_EQ(feOpenRadioTuner(), -1);
  PfWindow tuner = feRadioTunerWindow();
  ASSERT_NE(tuner, 0u);
  char text[16];
  pfGetDlgItemText(tuner, FE_ID_CHANNEL1 + 2, text, sizeof text);
  EXPECT_STREQ(text, "110");
  EXPECT_EQ(pfGetFocus(), pfGetDlgItem(tuner, FE_ID_ENTRY));
  // An empty entry: Enter sends nothing and the tuner stays.
  key(tuner, VK_RETURN);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(feRadioTunerWindow(), tuner);
  // Radio 2 chosen by its button: the focus goes back to the entry.
  command(tuner, FE_ID_RADIO1 + 1);
  // Radios are counted from 0 here, so the button of radio 2 gives 1.
  EXPECT_EQ(gCurrentRadio, 1);
  EXPECT_EQ(pfGetFocus(), pfGetDlgItem(tuner, FE_ID_ENTRY));
  pfSetDlgItemText(tuner, FE_ID_ENTRY, "check six");
  key(tuner, VK_RETURN);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].text, "check six");
  // The message carries the radio's channel, not its index: radio 2 is on 100.
  EXPECT_EQ(sent[0].a, 100);
  EXPECT_EQ(feRadioTunerWindow(), 0u);
  EXPECT_EQ(pfIsWindow(tuner), 0);
}

// On the ground Esc empties the entry, and Esc on an empty entry closes it
// (the keys are the flight's again); in flight Esc closes it at once.
TEST_F(TunerTest, EscapeEmptiesTheEntryOnTheGroundThenClosesAndClosesInFlight) {
  ASSERT_EQ(feOpenRadioTuner(), 0);
  PfWindow tuner = feRadioTunerWindow();
  pfSetDlgItemText(tuner, FE_ID_ENTRY, "draft");
  key(tuner, VK_ESCAPE);
  char text[16];
  pfGetDlgItemText(tuner, FE_ID_ENTRY, text, sizeof text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(feRadioTunerWindow(), tuner);
  key(tuner, VK_ESCAPE);
  EXPECT_EQ(feRadioTunerWindow(), 0u);
  ASSERT_EQ(feOpenRadioTuner(), 0);
  tuner = feRadioTunerWindow();
  pfSetDlgItemText(tuner, FE_ID_ENTRY, "draft");
  // The entry still holds a draft, so a single Esc closing the window can only come from the
  // flight rule, not from the empty-entry rule.
  gFlying = 1;
  key(tuner, VK_ESCAPE);
  EXPECT_EQ(feRadioTunerWindow(), 0u);
}

TEST_F(TunerTest, AChannelFieldTunesItsRadioThroughTheCommand) {
  play(kOnline);
  ASSERT_EQ(feOpenRadioTuner(), 0);
  PfWindow tuner = feRadioTunerWindow();
  PfWindow field = pfGetDlgItem(tuner, FE_ID_CHANNEL1 + 1);
  pfSetFocus(field);
  pfSetDlgItemText(tuner, FE_ID_CHANNEL1 + 1, "50");
  key(tuner, VK_RETURN);  // Enter in a field: the entry takes the focus
  EXPECT_EQ(lastLine(), "Only radio 1 can be tuned less than 100");
  char text[16];
  pfGetDlgItemText(tuner, FE_ID_CHANNEL1 + 1, text, sizeof text);
  EXPECT_STREQ(text, "100");  // refused: the radio's channel again
  EXPECT_EQ(pfGetFocus(), pfGetDlgItem(tuner, FE_ID_ENTRY));
  // The refused Enter moved the focus to the entry; without this the next Enter would go there
  // instead of tuning.
  pfSetFocus(field);
  pfSetDlgItemText(tuner, FE_ID_CHANNEL1 + 1, "111");
  key(tuner, VK_RETURN);
  EXPECT_EQ(gRadioChannels[1], 111);
  EXPECT_EQ(lastLine(), "Radio 2 tuned to 111");
}

TEST_F(TunerTest, TalkListsKeepTheirOrder) {
  // Four additions give three requests, because the repeated one is not listed twice. Names read
  // back in capitals.
  for (const char* h : {"Aaaaaa", "Bbbbbb", "Cccccc", "Bbbbbb"}) feAddTalkRequest((int32_t)giTextToId(h));
  EXPECT_EQ(feTalkRequestCount(), 3);
  feRemoveTalkRequest((int32_t)giTextToId("Aaaaaa"));
  EXPECT_STREQ(feTalkRequest(0), "BBBBBB");
  EXPECT_STREQ(feTalkRequest(1), "CCCCCC");
  EXPECT_STREQ(feTalkRequest(2), "");
  // Adding i makes 30 different ids, so the duplicate rule can't hold the count down and the
  // list's limit is what stops it.
  for (int i = 0; i < 30; i++) feAddTalkRequest((int32_t)giTextToId("Dddddd") + i);
  EXPECT_EQ(feTalkRequestCount(), FE_TALK_REQUESTS);
  for (const char* h : {"Pppppa", "Pppppb", "Pppppc", "Pppppd"}) feAddTalkPartner((int32_t)giTextToId(h));
  EXPECT_STREQ(feTalkPartner(2), "PPPPPD");  // a fourth replaces the third
  // The partners are now A, B, D; removing the first moves the others up and leaves the last place
  // empty.
  feRemoveTalkPartner((int32_t)giTextToId("Pppppa"));
  EXPECT_STREQ(feTalkPartner(0), "PPPPPB");
  EXPECT_STREQ(feTalkPartner(1), "PPPPPD");
  EXPECT_STREQ(feTalkPartner(2), "");
}

TEST_F(TunerTest, AcceptingTheLastRequestSendsThePartnersAndCloses) {
  play(kOnline);
  vxInit();
  // The handler stores voice responses in the same list as chat lines, slot 0 as a and slot 1 as
  // b, so one index shows the order of both kinds.
  ASSERT_EQ(nmSetChannelHandler(LocalConnection, FAMILY_VOX, voxTUNE_RESPONSE, [](int, MessageRecord* r) {
    sent.push_back(SentMessage{r->family, r->id, (int32_t)r->slot[0], (int32_t)r->slot[1], ""});
    return 0;
  }), 0);
  feAddTalkRequest((int32_t)giTextToId("Wingma"));
  feAddTalkRequest((int32_t)giTextToId("Leader"));
  ASSERT_EQ(feOpenTalkWindow(), 0);
  PfWindow talk = feTalkWindow();
  ASSERT_NE(talk, 0u);
  char text[16];
  pfGetDlgItemText(talk, FE_ID_REQUEST, text, sizeof text);
  EXPECT_STREQ(text, "WINGMA");
  command(talk, FE_ID_REFUSE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].family, (uint32_t)FAMILY_VOX);
  EXPECT_EQ(sent[0].a, 4);
  EXPECT_EQ(sent[0].b, (int32_t)giTextToId("WINGMA"));
  pfGetDlgItemText(talk, FE_ID_REQUEST, text, sizeof text);
  EXPECT_STREQ(text, "LEADER");
  // Set beforehand so that the 0 expected below shows that accepting ended the wait.
  feSetTalkWaiting(1);
  command(talk, FE_ID_ACCEPT);
  ASSERT_EQ(sent.size(), 2u);
  // Only the accepted caller is named; the refused one never became a partner.
  EXPECT_EQ(sent[1].text, ".TALK LEADER");
  EXPECT_EQ(feTalkWindow(), 0u);
  EXPECT_EQ(apTalkWaiting(), 0);
  EXPECT_EQ(feTalkRequestCount(), 0);
  vxShutdown();
}

TEST_F(TunerTest, TheTalkWindowSendsThePartnerFields) {
  play(kOnline);
  ASSERT_EQ(feOpenTalkWindow(), 0);
  EXPECT_EQ(feOpenTalkWindow(), -1);
  PfWindow talk = feTalkWindow();
  pfSetDlgItemText(talk, FE_ID_PARTNER1, "Abcdef");
  pfSetDlgItemText(talk, FE_ID_PARTNER3, "Ghijkl");
  command(talk, FE_ID_SEND);
  EXPECT_EQ(feTalkWindow(), talk);
  command(talk, FE_ID_CLOSE);
  EXPECT_EQ(feTalkWindow(), 0u);
  // Counted after both Send and Close, so the two together produce one line. The empty middle
  // field leaves no gap in it.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].text, ".TALK Abcdef Ghijkl");
  // The auto-open toggle; switching it on ends the wait.
  EXPECT_EQ(feTalkAutoOpen(), 1);
  feOpenTalkWindow();
  command(feTalkWindow(), FE_ID_AUTO_OPEN);
  EXPECT_EQ(feTalkAutoOpen(), 0);
  // Auto-open is off at this point, so the next command switches it on, which is the direction
  // that ends the wait.
  feSetTalkWaiting(1);
  command(feTalkWindow(), FE_ID_AUTO_OPEN);
  EXPECT_EQ(apTalkWaiting(), 0);
}

TEST_F(TunerTest, RadioKeysAndTheConsolesRadioButtonChooseTheRadioAndOpenTheTuner) {
  EXPECT_EQ(fcKeyCommand(KF_TALKR3), 1);
  EXPECT_EQ(gCurrentRadio, 2);
  ASSERT_NE(feRadioTunerWindow(), 0u);
  // Closed first, so the window found after the console command must have been opened by it.
  feCloseRadioTuner();
  apConsoleCommand(AP_ID_RADIO);
  EXPECT_EQ(gCurrentRadio, 0);
  EXPECT_NE(feRadioTunerWindow(), 0u);
  EXPECT_EQ(fcKeyCommand(KF_TOGGLEMSGWND), 1);
  EXPECT_EQ(apConsoleEnlarged(), 1);
  EXPECT_EQ(fcKeyCommand(KF_MOVEMSGWND), 1);
  EXPECT_EQ(apConsoleAtTop(), 1);
  apConsoleCommand(AP_ID_TALK);
  EXPECT_NE(feTalkWindow(), 0u);
}

TEST_F(TunerTest, FieldsAreColouredByTheirChannelsOnBlack) {
  // The entry takes its colour from the current radio's channel, and these colours can be asked
  // for before any tuner is open.
  gCurrentRadio = 1;  // channel 100
  EXPECT_EQ(feTunerTextColor(FE_ID_ENTRY), 4);
  EXPECT_EQ(feTunerTextColor(FE_ID_CHANNEL1), 15);      // 101
  EXPECT_EQ(feTunerTextColor(FE_ID_CHANNEL1 + 2), 2);   // 110
  EXPECT_EQ(feTunerTextColor(FE_ID_RADIO1), 11);
  ASSERT_EQ(feOpenRadioTuner(), 0);
  PfWindow tuner = feRadioTunerWindow();
  PfDC dc = pfGetDC(pfGetDlgItem(tuner, FE_ID_ENTRY));
  // An edit control's colour request passes its DC and its handle, and the answer is the
  // background brush; a stock brush can be compared by handle and needs no freeing.
  EXPECT_EQ(pfSendMessage(tuner, WM_CTLCOLOREDIT, dc, (PfLParam)pfGetDlgItem(tuner, FE_ID_ENTRY)),
            (PfResult)pfGetStockObject(BLACK_BRUSH));
  pfReleaseDC(pfGetDlgItem(tuner, FE_ID_ENTRY), dc);
}
