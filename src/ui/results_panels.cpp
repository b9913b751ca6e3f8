// The results panels of the offline missions and the points panel: every
// field is a statistic, shown as a whole number or with two decimals.
#include "ai/stats.h"
#include "core/program_vars.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/overlay_dialog.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/results.h"
#include "ui/ui.h"

#include <cstdio>

namespace {

// Redraw all on removal, window panel, show request.
constexpr uint32_t kResultsFlags = UI_PANEL_DIRTY_ALL_ON_REMOVE | UI_PANEL_WINDOW | UI_PANEL_SHOW;

// The points panel takes the index after the mission types 0..4, so DETAIL is 5 and PANELS is 6.
// kDialogs, kFields, kProcs and gResults all use this index.
enum { DETAIL = AP_RESULT_TYPES, PANELS = AP_RESULT_TYPES + 1 };
// The order must match kFields and kProcs: index 3, for example, pairs dialog 135 with the
// intercept's fields and resultsProc<3>.
const uint16_t kDialogs[PANELS] = {123, 125, 131, 135, 133, AP_DLG_RESULTS_DETAIL};

// One field: a control and the statistic it shows.
struct Field {
  int32_t control;
  bool decimals;  // "%.2f", else a whole number
  // A lambda without captures converts to this plain function pointer, so a table row holds no
  // number, only the way to fetch it when the panel is filled.
  double (*value)();
};

// Whole numbers travel as doubles; every int32 is exact there.
#define STAT(expr) [] { return (double)(expr); }

// Controls are looked up within one dialog, so tables may share numbers: 1306 shows stScore() in
// all five mission tables.
const Field kFreeFlight[] = {
    {1265, false, STAT(stShots(0))},
    {1266, false, STAT(stShots(2))},
    {1267, false, STAT(stShots(6) + stShots(8))},
    {1271, false, STAT(stHits(0))},
    {1272, false, STAT(stHits(2))},
    {1273, false, STAT(stHits(6) + stHits(8))},
    {1274, true, STAT(stHitPercent(0, 3))},
    {1275, true, STAT(stHitPercent(2, 3))},
    {1276, true, STAT(stHitPercent(6, 3))},
    {1278, false, STAT(stTargetHits(0, 0))},
    {1279, false, STAT(stTargetHits(0, 2))},
    {1280, false, STAT(stTargetHits(0, 6))},
    {1281, false, STAT(stTargetHits(2, 0))},
    {1282, false, STAT(stTargetHits(2, 2))},
    {1283, false, STAT(stTargetHits(2, 6) + stTargetHits(2, 8))},
    {1284, false, STAT(stTargetHits(1, 0))},
    {1285, false, STAT(stTargetHits(1, 2))},
    {1286, false, STAT(stTargetHits(1, 6))},
    {1260, false, STAT(stKills(0))},
    {1264, false, STAT(stKills(1))},
    {1263, false, STAT(stKills(2))},
    {1268, false, STAT(stHitsTaken())},
    {1269, true, STAT(stBombAccuracy())},
    {1270, true, STAT(stDamagePerBombHit())},
    {1330, false, STAT(stLandings())},
    {1306, false, STAT(stScore())},
};

// Dogfight and bomber intercept; the intercept also shows the hits taken.
#define AIR_FIELDS                                  \
  {1307, false, STAT(stKills(0))},                   \
      {1304, false, STAT(stTargetHits(0, 9))},       \
      {1265, false, STAT(stShots(0))},               \
      {1266, false, STAT(stShots(2))},               \
      {1267, false, STAT(stShots(6))},               \
      {1278, false, STAT(stTargetHits(0, 0))},       \
      {1279, false, STAT(stTargetHits(0, 2))},       \
      {1280, false, STAT(stTargetHits(0, 6))},       \
      {1301, true, STAT(stHitPercent(0, 0))},        \
      {1302, true, STAT(stHitPercent(2, 0))},        \
      {1303, true, STAT(stHitPercent(6, 0))},        \
      {1306, false, STAT(stScore())}
// The shared macro gives twelve rows here and, with the extra one, thirteen in the next table. A
// row added to the macro needs its control in both dialogs.
const Field kDogfight[] = {AIR_FIELDS};
const Field kIntercept[] = {AIR_FIELDS, {1268, false, STAT(stHitsTaken())}};
#undef AIR_FIELDS

const Field kTargets[] = {
    {1264, false, STAT(stKills(1))},
    {1309, false, STAT(stTargetHits(1, 9))},
    {1263, false, STAT(stKills(2))},
    {1310, false, STAT(stTargetHits(2, 9))},
    {1265, false, STAT(stShots(0))},
    {1266, false, STAT(stShots(2))},
    {1267, false, STAT(stShots(6) + stShots(8))},
    {1284, false, STAT(stTargetHits(1, 0))},
    {1285, false, STAT(stTargetHits(1, 2))},
    {1286, false, STAT(stTargetHits(1, 6))},
    {1281, false, STAT(stTargetHits(2, 0))},
    {1282, false, STAT(stTargetHits(2, 2))},
    {1283, false, STAT(stTargetHits(2, 8) + stTargetHits(2, 6))},
    {1314, true, STAT(stHitPercent(0, 1) + stHitPercent(0, 2))},
    {1313, true, STAT(stHitPercent(2, 1) + stHitPercent(2, 2))},
    {1312, true, STAT(stHitPercent(6, 1) + stHitPercent(6, 2))},
    {1270, true, STAT(stDamagePerBombHit())},
    {1269, true, STAT(stBombAccuracy())},
    {1306, false, STAT(stScore())},
};

// Averages and excesses are shown with two decimals, while counts, limits and the score go through
// the whole-number path.
const Field kLandings[] = {
    {1331, false, STAT(stTouchdowns())},
    {1330, false, STAT(stLandings())},
    {1371, false, STAT(stCarrierLandings())},
    {1351, false, STAT(stFlaggedLandings())},
    {1321, true, STAT(stAvgTouchdownSpeed())},
    {1324, true, STAT(stAvgSinkRate())},
    {1327, true, STAT(stAvgGroundContacts())},
    {1322, false, STAT(stTouchdownSpeedLimit())},
    {1325, false, STAT(stSinkRateLimit())},
    {1328, false, STAT(stGroundContactLimit())},
    {1323, true, STAT(stTouchdownSpeedExcess())},
    {1326, true, STAT(stSinkRateExcess())},
    {1329, true, STAT(stGroundContactExcess())},
    {1306, false, STAT(stScore())},
};

// Only the three stShotPoints rows keep decimals; a fraction in any other value would be cut off
// by fill.
const Field kPoints[] = {
    {1341, false, STAT(stKillPoints(0))},
    {1343, false, STAT(stKillPoints(1))},
    {1342, false, STAT(stKillPoints(2))},
    {1332, false, STAT(stHitPoints(0, 0))},
    {1333, false, STAT(stHitPoints(2, 0))},
    {1334, false, STAT(stHitPoints(1, 0))},
    {1335, false, STAT(stHitPoints(0, 2))},
    {1336, false, STAT(stHitPoints(2, 2))},
    {1337, false, STAT(stHitPoints(1, 2))},
    {1338, false, STAT(stHitPoints(0, 6))},
    {1339, false, STAT(stHitPoints(2, 6))},
    {1340, false, STAT(stHitPoints(1, 6))},
    {1344, true, STAT(stShotPoints(0))},
    {1345, true, STAT(stShotPoints(2))},
    {1346, true, STAT(stShotPoints(6))},
    {1347, false, STAT(stHitTakenPoints())},
    {1348, false, STAT(stSuccessPoints())},
    {1349, false, STAT(stType4SuccessPoints())},
    {1350, false, STAT(stType4FailurePoints())},
};
#undef STAT

struct FieldList {
  const Field* fields;
  int32_t count;
};
// Works only on a real array, whose size is still known here; given a pointer, the division would
// yield a wrong count. kDogfight gives 12.
#define LIST(a) FieldList{a, (int32_t)(sizeof a / sizeof a[0])}
const FieldList kFields[PANELS] = {LIST(kFreeFlight), LIST(kDogfight), LIST(kTargets),
                                   LIST(kIntercept),  LIST(kLandings), LIST(kPoints)};
#undef LIST

struct ResultsPanel {
  PfWindow window;
  OverlayPanel panel;
};
ResultsPanel gResults[PANELS];

// Runs only from WM_INITDIALOG, so a panel shows the statistics as they stood when it opened;
// later changes appear once it is opened again.
void fill(PfWindow w, const FieldList& list) {
  for (int32_t i = 0; i < list.count; i++) {
    const Field& f = list.fields[i];
    char text[32];
    double v = f.value();
    // The whole-number path truncates toward zero rather than rounding: 7.9 is shown as "7", but
    // as "7.90" with decimals.
    if (f.decimals)
      snprintf(text, sizeof text, "%.2f", v);
    else
      snprintf(text, sizeof text, "%d", (int32_t)v);
    pfSetDlgItemText(w, f.control, text);
  }
}

// A stored handle counts only while its window exists, so a stale one reads as closed and does not
// block reopening.
PfWindow liveWindow(int32_t index) {
  PfWindow w = gResults[index].window;
  return w && pfIsWindow(w) ? w : 0;
}

// Destroying the window normally clears the slot through WM_DESTROY already; the assignment also
// drops a stale handle. On a closed panel nothing else happens.
void closePanel(int32_t index) {
  if (PfWindow w = liveWindow(index)) pfDestroyWindow(w);
  gResults[index].window = 0;
}

// A dialog procedure receives no panel index, so each panel gets its own instance with N fixed at
// compile time, which picks its slot and field list.
template <int N>
PfResult resultsProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  uiPanelDialogHook(w, m, wp, lp, &gResults[N].panel);
  switch (m) {
    case WM_INITDIALOG:
      // Uses w because gResults[N].window is not set yet: openPanel stores the handle only after
      // creation returns.
      fill(w, kFields[N]);
      return 0;
    case UIM_PAINT:
      uiDrawDialogBackground(w);
      return 1;
    case WM_COMMAND:
      switch (wp & 0xFFFF) {
        case IDOK:
        case IDCANCEL:
          pfDestroyWindow(w);
          return 1;
        case AP_RESULTS_FLY_AGAIN:
          if (N == DETAIL) return 0;
          // Offline the plane selector runs modally: the panel goes first.
          pfDestroyWindow(w);
          feOpenPlaneSelector(0);
          return 1;
        case AP_RESULTS_DETAIL:
          // On the points panel, 1350 is also the control showing stType4FailurePoints(), so a
          // command from it must not count as the detail button.
          if (N == DETAIL) return 0;
          // The result is ignored: if the points panel is already open this returns -1, and the
          // mission panel closes all the same.
          apOpenResultsDetail();
          pfDestroyWindow(w);
          return 1;
        default:
          return 0;
      }
    case WM_CLOSE:
      pfDestroyWindow(w);
      return 1;
    case WM_DESTROY:
      apUnregisterDialog(w);
      // Compared first, so that only this window's own handle is cleared and never one that the
      // slot holds for another window.
      if (gResults[N].window == w) gResults[N].window = 0;
      return 0;
    default:
      return 0;
  }
}

// Each position must equal its template argument, or a panel's messages would work on another
// panel's slot and fields.
const PfDlgProc kProcs[PANELS] = {resultsProc<0>, resultsProc<1>, resultsProc<2>,
                                  resultsProc<3>, resultsProc<4>, resultsProc<DETAIL>};

int openPanel(int32_t index) {
  if (liveWindow(index)) return -1;
  // The overlay record must be ready before creation, since the procedure passes it to the hook
  // from its first message on.
  gResults[index].panel = OverlayPanel{};
  gResults[index].panel.flags = kResultsFlags;
  PfWindow w = apCreatePanelDialog(gDialogLibrary, kDialogs[index], gMainWindow, kProcs[index], 0);
  if (!w) return -1;
  gResults[index].window = w;
  apRegisterDialog(w, 0);
  apPlaceBelowMenuPanel(w, 0);
  return 0;
}

// The limit is AP_RESULT_TYPES, not PANELS, so the mission calls cannot reach the points panel:
// type 5 makes apOpenResultsPanel return -1.
bool typeOk(int32_t type) { return type >= 0 && type < AP_RESULT_TYPES; }

}  // namespace

uint16_t apResultsDialog(int32_t missionType) { return typeOk(missionType) ? kDialogs[missionType] : 0; }
int apOpenResultsPanel(int32_t missionType) { return typeOk(missionType) ? openPanel(missionType) : -1; }
int apOpenResultsDetail() { return openPanel(DETAIL); }
void apCloseResultsPanel(int32_t missionType) {
  if (typeOk(missionType)) closePanel(missionType);
}
void apCloseResultsDetail() { closePanel(DETAIL); }
PfWindow apResultsWindow(int32_t missionType) { return typeOk(missionType) ? liveWindow(missionType) : 0; }
PfWindow apResultsDetailWindow() { return liveWindow(DETAIL); }

void apCloseResultsPanels() {
  // Runs to PANELS, so the points panel at index 5 is closed along with the mission panels.
  for (int32_t i = 0; i < PANELS; i++) closePanel(i);
}
