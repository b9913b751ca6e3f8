// The results panels of the offline missions: every field's text from a
// staged result, one panel a type, the points panel, and the buttons.
#include "overlay_fixture.h"

#include "ai/stats.h"
#include "flight/damage.h"
#include "net/net.h"
#include "platform/win/pf_msgbox.h"
#include "ui/results.h"

#include <string>
#include <vector>

namespace {

using Results = OverlayTest;

// Every counter distinct, so a field that asks the wrong statistic (or the
// right one with its arguments swapped) shows a text of its own. The texts
// below were worked out from these counters by hand (the hit percentages,
// averages, excesses and scores with the scoring's formulas).
StCounters counters() {
  StCounters c{};
  for (int32_t k = 0; k < ST_KINDS; k++) {
    // The steps make each kind recognisable: kind 2 has 1000 + 37 * 2 = 1074 shots and 22 hits,
    // and class 0 was hit 12 times by it.
    c.shots[k] = 1000 + 37 * k;
    c.hits[k] = 20 + k;
    for (int32_t t = 0; t < ST_CLASSES; t++) c.targetHits[t][k] = 10 * (t + 1) + k;
  }
  for (int32_t t = 0; t < ST_CLASSES; t++) c.kills[t] = 50 + t;
  c.hitsTaken = 7;
  c.bombDamage = 300.0;
  c.touchdowns = 11;
  // The sums are the count times the average wanted, so dividing by 11 touchdowns gives 156.666
  // and, for the sink rate, 10.5551. The panel rounds them to 156.67 and 10.56.
  c.touchdownSpeedSum = 11 * 156.666;
  c.sinkRateSum = 11 * 10.5551;
  c.groundContacts = 44;
  c.landings = 12;
  c.runwayLandings = 13;
  c.damagedLandings = 14;
  return c;
}

struct FieldText {
  int32_t control;
  const char* text;
};

// One panel with the controls to read from it; the mission type chooses both the panel and the
// type staged with the counters.
struct PanelCase {
  int32_t missionType;  // -1: the points panel
  std::vector<FieldText> fields;
};

// Some fields add two kinds together: 2518 shots are 2 * 1000 + 37 * 14, so the two kinds' numbers
// add up to 14, and the 54 hits (2 * 20 + 14) agree. After a change to counters() these texts have
// to be worked out again.
const PanelCase kPanels[] = {
    {0,
     {{1265, "1000"}, {1266, "1074"}, {1267, "2518"}, {1271, "20"}, {1272, "22"}, {1273, "54"}, {1274, "6.00"}, {1275, "6.15"}, {1276, "6.38"}, {1278, "10"}, {1279, "12"}, {1280, "16"}, {1281, "30"}, {1282, "32"}, {1283, "74"}, {1284, "20"}, {1285, "22"}, {1286, "26"}, {1260, "50"}, {1264, "51"}, {1263, "52"}, {1268, "7"}, {1269, "0.05"}, {1270, "4.84"}, {1330, "12"}, {1306, "306490"}}},
    {1,
     {{1307, "50"}, {1304, "126"}, {1265, "1000"}, {1266, "1074"}, {1267, "1222"}, {1278, "10"}, {1279, "12"}, {1280, "16"}, {1301, "1.00"}, {1302, "1.12"}, {1303, "1.31"}, {1306, "22560"}}},
    {2,
     {{1264, "51"}, {1309, "216"}, {1263, "52"}, {1310, "306"}, {1265, "1000"}, {1266, "1074"}, {1267, "2518"}, {1284, "20"}, {1285, "22"}, {1286, "26"}, {1281, "30"}, {1282, "32"}, {1283, "74"}, {1314, "5.00"}, {1313, "5.03"}, {1312, "5.07"}, {1270, "4.84"}, {1269, "0.05"}, {1306, "220480"}}},
    {3,
     {{1307, "50"}, {1304, "126"}, {1265, "1000"}, {1266, "1074"}, {1267, "1222"}, {1278, "10"}, {1279, "12"}, {1280, "16"}, {1301, "1.00"}, {1302, "1.12"}, {1303, "1.31"}, {1306, "22553"}, {1268, "7"}}},
    {4,
     {{1331, "11"}, {1330, "12"}, {1371, "13"}, {1351, "14"}, {1321, "156.67"}, {1324, "10.56"}, {1327, "1.33"}, {1322, "150"}, {1325, "10"}, {1328, "1"}, {1323, "4.44"}, {1326, "5.55"}, {1329, "33.33"}, {1306, "35000"}}},
    {-1,
     {{1341, "1000"}, {1343, "100"}, {1342, "5000"}, {1332, "1"}, {1333, "1"}, {1334, "1"}, {1335, "500"},
      {1336, "100"}, {1337, "75"}, {1338, "1500"}, {1339, "150"}, {1340, "100"}, {1344, "-0.05"},
      {1345, "-25.00"}, {1346, "-25.00"}, {1347, "-10"}, {1348, "500"}, {1349, "2500"}, {1350, "-250"}}},
};

// Gives 0 when the panel does not open, so that a caller has one value to check for both kinds of
// panel.
PfWindow openFor(int32_t missionType) {
  if (missionType < 0) return apOpenResultsDetail() == 0 ? apResultsDetailWindow() : 0;
  return apOpenResultsPanel(missionType) == 0 ? apResultsWindow(missionType) : 0;
}

TEST_F(Results, EveryFieldShowsItsStatistic) {
  for (const PanelCase& c : kPanels) {
    SCOPED_TRACE(c.missionType);
    // The counters go in before the panel opens: the texts are read right after opening, with no
    // paint or message in between. The points panel has no mission type of its own and is staged
    // as type 0.
    stSetCounters(counters(), c.missionType < 0 ? 0 : c.missionType);
    PfWindow w = openFor(c.missionType);
    ASSERT_NE(w, 0u);
    for (const FieldText& f : c.fields) {
      char text[64] = "?";
      // Checked apart from the text, so that a control missing from the panel is reported by its
      // number and not as a wrong text.
      ASSERT_NE(pfGetDlgItem(w, f.control), 0u) << f.control;
      pfGetDlgItemText(w, f.control, text, sizeof text);
      EXPECT_STREQ(text, f.text) << "control " << f.control;
    }
    apCloseResultsPanels();
    EXPECT_EQ(pfIsWindow(w), 0);
  }
  // The counters are global, so they are cleared for the tests that follow.
  stSetCounters(StCounters{}, 0);
}

TEST_F(Results, APanelOpensOnceBelowTheMenuPanelAndOkClosesIt) {
  apInit();
  for (int32_t type = 0; type < AP_RESULT_TYPES; type++) {
    SCOPED_TRACE(type);
    // Taken afresh for each type and compared as differences, because apInit() may already have
    // put panels of its own on these lists.
    int32_t panelsBefore = uiPanelCount(), listedBefore = apRegisteredDialogCount();
    ASSERT_EQ(apOpenResultsPanel(type), 0);
    PfWindow w = apResultsWindow(type);
    // A second request is refused and leaves the open window as it is, with no second panel or
    // list entry.
    EXPECT_EQ(apOpenResultsPanel(type), -1);
    EXPECT_EQ(apResultsWindow(type), w);
    EXPECT_EQ(uiPanelCount(), panelsBefore + 1);
    EXPECT_EQ(apRegisteredDialogCount(), listedBefore + 1);
    PfRect menu, r;
    pfGetWindowRect(apMenuPanelWindow(), &menu);
    pfGetWindowRect(w, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, menu.bottom);
    // Panels are painted only between the beginning and the end of a scene.
    rnBeginScene();
    uiPaintPanels();
    rnEndScene();
    EXPECT_TRUE(pfIsWindowVisible(w));
    click(pfGetDlgItem(w, IDOK));
    EXPECT_EQ(apResultsWindow(type), 0u);
    EXPECT_EQ(apRegisteredDialogCount(), listedBefore);
  }
  // Valid types run from 0 to AP_RESULT_TYPES - 1; these two lie just outside.
  EXPECT_EQ(apOpenResultsPanel(AP_RESULT_TYPES), -1);
  EXPECT_EQ(apOpenResultsPanel(-1), -1);
}

TEST_F(Results, PointsReplaceThePanelAndFlyAgainOpensThePlaneSelector) {
  apInit();
  rnBeginScene();
  uiPaintPanels();
  rnEndScene();
  ASSERT_EQ(apOpenResultsPanel(2), 0);
  rnBeginScene();
  uiPaintPanels();
  rnEndScene();
  // The button swaps the panels: the mission's own closes and the points panel takes over. Closing
  // that one does not bring the first back.
  click(pfGetDlgItem(apResultsWindow(2), AP_RESULTS_DETAIL));
  EXPECT_EQ(apResultsWindow(2), 0u);
  PfWindow detail = apResultsDetailWindow();
  ASSERT_NE(detail, 0u);
  EXPECT_EQ(apOpenResultsDetail(), -1);
  pfSendMessage(detail, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(apResultsDetailWindow(), 0u);

  // Online the plane selector is the overlay sheet, which this test does not
  // run: the step log tells that it was asked for.
  gNetworkActive = 1;
  ASSERT_EQ(apOpenResultsPanel(4), 0);
  // Emptied so that only a step logged by the button below can count.
  ssClearStepLog();
  pfSendMessage(apResultsWindow(4), WM_COMMAND, AP_RESULTS_FLY_AGAIN, 0);
  EXPECT_EQ(apResultsWindow(4), 0u);
  bool asked = false;
  // Other steps may be logged around it, so the name is looked for anywhere in the log.
  for (int32_t i = 0; i < ssStepCount(); i++) asked |= std::string(ssStepAt(i)) == "feOpenPlaneSelector";
  EXPECT_TRUE(asked);
  // Put back because the flag is global and later tests expect to be offline.
  gNetworkActive = 0;
}

// The mission type staged with the counters decides which panel the end of a flight opens, here 3
// and no other.
TEST_F(Results, TheEndOfAnOfflineFlightShowsItsMissionsPanel) {
  apInit();
  stSetCounters(counters(), 3);
  fmEndFlight(0);
  PfWindow w = apResultsWindow(3);
  ASSERT_NE(w, 0u);
  char text[16] = "";
  // Control 1268 shows the hits taken, 7 in counters(), so the panel was filled from the staged
  // result and not merely opened.
  pfGetDlgItemText(w, 1268, text, sizeof text);
  EXPECT_STREQ(text, "7");
  for (int32_t type : {0, 1, 2, 4}) EXPECT_EQ(apResultsWindow(type), 0u);
  // The panels go when the next flight starts.
  apClosePanelsForFlight();
  EXPECT_EQ(apResultsWindow(3), 0u);

  // Online nothing is shown; nor for a type without a panel.
  gNetworkActive = 1;
  fmEndFlight(0);
  gNetworkActive = 0;
  stSetCounters(counters(), 7);
  fmEndFlight(0);
  // One check covers both flights above: neither the online one nor the one of type 7 may have
  // left a panel open.
  for (int32_t type = 0; type < AP_RESULT_TYPES; type++) EXPECT_EQ(apResultsWindow(type), 0u);
  stSetCounters(StCounters{}, 0);
}

// Opened by call, the panels do not replace one another, so all of them and the points panel stand
// open together. The dialog list must end at exactly 0, since apInit() has not run here to add
// others.
TEST_F(Results, ClosingAllPanelsClosesEveryResultsPanel) {
  for (int32_t type = 0; type < AP_RESULT_TYPES; type++) ASSERT_EQ(apOpenResultsPanel(type), 0);
  ASSERT_EQ(apOpenResultsDetail(), 0);
  apCloseAllPanels();
  for (int32_t type = 0; type < AP_RESULT_TYPES; type++) EXPECT_EQ(apResultsWindow(type), 0u);
  EXPECT_EQ(apResultsDetailWindow(), 0u);
  EXPECT_EQ(apRegisteredDialogCount(), 0);
}

}  // namespace
