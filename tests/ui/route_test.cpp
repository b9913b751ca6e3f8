// The Network page's route test: the score that chooses a route, and the test
// itself against loopback route servers (one fast, one slow, one silent or
// forging) with the sheet open, time moved by the test clock.
#include "core/config.h"
#include "net/connection.h"
#include "net/routes.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_present.h"
#include "support/png_write.h"
#include "ui/setup.h"
#include "ui/setup_route.h"
#include "ui/ui.h"

#include "../shell/shell_fixture.h"
#include "route_servers.h"
#include "setup_fixture.h"

#include <functional>
#include <vector>

namespace {

// ---- The score ------------------------------------------------------------

struct ScoreCase {
  const char* name;
  std::vector<int32_t> ms;
  double score;
};

TEST(RouteScore, ScoresFollowSlowSamplesSpreadAndMean) {
  const ScoreCase cases[] = {
      {"all 100 ms, no spread", std::vector<int32_t>(20, 100), 0.2 * 0.05},
      {"all 150 ms, no spread", std::vector<int32_t>(20, 150), 0.2 * 0.075},
      {"1999 ms is not yet slow", {1999, 1999}, 0.2 * 1999 / 2000.0},
      // sd of {100, 2000} is 1900 / sqrt 2 = 1343.5: the spread term is limited to 0.3.
      {"one sample above 1999 ms", {100, 2000}, 0.4 + 0.3 + 0.2 * (1050 / 2000.0)},
      {"spread with the n-1 divisor", {100, 300}, 0.3 * 0.1414214 + 0.2 * 0.1},
      {"spread and mean are each limited to 1", {0, 5000, 10000}, 0.4 + 0.3 + 0.2},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(suRouteScore(c.ms.data(), (int32_t)c.ms.size()), c.score, 1e-6);
  }
}

RouteSamples samplesOf(std::vector<int32_t> ms, int32_t answered = -1) {
  RouteSamples s{};
  for (int32_t v : ms) s.ms[s.count++] = v;
  s.answered = answered < 0 ? s.count : answered;
  return s;
}

TEST(RouteScore, TheBestRouteIsTheLowestFullOneTheFirstOnATie) {
  struct Case {
    const char* name;
    RouteSamples routes[3];
    int32_t best;
  };
  const std::vector<int32_t> ms100(4, 100), ms150(4, 150);
  const Case cases[] = {
      {"100 ms beats 150 ms", {samplesOf(ms150), samplesOf(ms100), samplesOf(ms150)}, 1},
      {"a tie goes to the first", {samplesOf(ms150), samplesOf(ms100), samplesOf(ms100)}, 1},
      {"a route short of samples is not scored", {samplesOf(ms150), samplesOf({100, 100, 100}), samplesOf(ms150)}, 0},
      {"a route that never answered is never chosen",
       {samplesOf(std::vector<int32_t>(4, 3000), 0), samplesOf({3000, 3000, 3000, 1500}), samplesOf({})}, 1},
      {"nothing qualifies", {samplesOf({}), samplesOf({1}), samplesOf(std::vector<int32_t>(4, 3000), 0)}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(suBestRoute(c.routes, 3, 4), c.best);
  }
}

// ---- The test on the page ---------------------------------------------------

// ---- Beginning a running test anew ---------------------------------------

uint32_t gResetClock;
uint32_t resetClock() { return gResetClock; }

TEST(RouteReset, BeginsAnewOverTheConnectionsItHolds) {
  RouteServers servers;
  ASSERT_EQ(servers.open(), 1);
  for (RouteServer& s : servers.route) s.delayMs = 20;
  lsSetRoutePort(servers.port);
  pfSetTimeSource(resetClock);
  gResetClock = 1000;
  const std::string h[3] = {RouteServers::host(0), RouteServers::host(1), RouteServers::host(2)};
  const char* hosts[3] = {h[0].c_str(), h[1].c_str(), h[2].c_str()};
  const int32_t included[3] = {1, 1, 1};
  auto turnsUntilComplete = [&servers] {
    for (int32_t turn = 0; turn < 2000 && !suRouteComplete(); turn++) {
      gResetClock += 10;
      servers.service(gResetClock);
      suRouteStep();
    }
    return suRouteComplete();
  };
  ASSERT_EQ(suRouteStart(hosts, included, 3), 0);
  EXPECT_EQ(turnsUntilComplete(), 1);
  int32_t connections[3];
  for (int32_t i = 0; i < 3; i++) connections[i] = lsGetRouteConnection(i);
  suRouteStep();  // a ping goes out, whose answer the reset must forget
  suRouteReset(5);
  EXPECT_EQ(suRouteRunning(), 1);
  EXPECT_EQ(suRouteWanted(), 5);
  for (int32_t i = 0; i < 3; i++) {
    EXPECT_EQ(suRouteSamples(i).count, 0) << i;
    EXPECT_EQ(suRouteSamples(i).answered, 0) << i;
    EXPECT_EQ(lsGetRouteConnection(i), connections[i]) << i;
  }
  EXPECT_EQ(turnsUntilComplete(), 1);
  for (int32_t i = 0; i < 3; i++) {
    EXPECT_EQ(suRouteSamples(i).count, 5) << i;
    EXPECT_EQ(suRouteSamples(i).answered, 5) << i;
    EXPECT_EQ(servers.route[i].accepted, 1) << "route " << i << " was connected again";
    for (int32_t k = 0; k < suRouteSamples(i).count; k++) EXPECT_LT(suRouteSamples(i).ms[k], 200) << i;
  }
  suRouteStop();
  suRouteReset(5);  // nothing runs: nothing begins
  EXPECT_EQ(suRouteRunning(), 0);
  EXPECT_EQ(gConnections.table, nullptr);
  pfSetTimeSource(nullptr);
  lsSetRoutePort(0);
}

enum { NETWORK_PAGE = 7, IDC_TEST = 1388, IDC_STOP = 1389, IDC_AUTOSELECT = 1390, TURN_MS = 10 };
const int32_t kTests[3] = {1384, 1385, 1386};
const int32_t kRadios[3] = {1243, 1244, 1245};

// A step of the script runs each idle turn until it says it is done.
std::vector<std::function<bool()>> gSteps;
size_t gAt;
int32_t gTurns, gMaxTurns;
RouteServers* gServers;
RouteServers& srv() { return *gServers; }

int idleTurn(int32_t) {
  ShellTest::now += TURN_MS;
  gServers->service(ShellTest::now);
  if (gAt >= gSteps.size() || ++gTurns > gMaxTurns) return -1;
  if (gSteps[gAt]()) gAt++;
  return 0;
}

bool buttonIdle() { return pfIsWindowEnabled(pfGetDlgItem(page(), IDC_AUTOSELECT)) != 0; }

class RouteTestPage : public ShellTest {
 protected:
  RouteTestPage() {
    EXPECT_EQ(useDialogLibrary(), 1);
    EXPECT_EQ(servers.open(), 1);
    gServers = &servers;
    const std::string h[3] = {RouteServers::host(0), RouteServers::host(1), RouteServers::host(2)};
    const char* hosts[3] = {h[0].c_str(), h[1].c_str(), h[2].c_str()};
    suSetRouteHosts(hosts);
    lsSetRoutePort(servers.port);
    pfHeadlessSetIdle(idleTurn);
    // The stored host is route 0's, so the page keeps no other on its button.
    NetConfig net;
    cfReadNet(&net);
    snprintf(net.host, sizeof net.host, "%s", h[0].c_str());
    EXPECT_EQ(cfWriteNet(&net), 0);
  }
  ~RouteTestPage() override {
    pfHeadlessSetIdle(nullptr);
    suSetRouteHosts(nullptr);
    lsSetRoutePort(0);
    gServers = nullptr;
  }
  // Opens the modal sheet on the Network page and runs the steps; fails when
  // the sheet closes before they end or they take more than maxTurns.
  void run(std::vector<std::function<bool()>> steps, int32_t maxTurns = 20000) {
    gSteps = {[] {
      pfSendMessage(sheet(), PSM_SETCURSEL, (PfWParam)NETWORK_PAGE, 0);
      return true;
    }};
    for (auto& s : steps) gSteps.push_back(s);
    gAt = 0;
    gTurns = 0;
    gMaxTurns = maxTurns;
    suOpenSetup(1);
    EXPECT_EQ(gAt, gSteps.size()) << "the script stopped at step " << gAt << " after " << gTurns << " turns";
    EXPECT_EQ(suRouteRunning(), 0);
    EXPECT_EQ(gConnections.table, nullptr) << "the test's network outlived the sheet";
  }
  static std::function<bool()> once(std::function<void()> f) {
    return [f] { return f(), true; };
  }

  // Keeps what the sheet shows now, and leaves it as network_page.png in
  // the folder the test runs in.
  void takePicture() {
    PfWindow shown = sheet();
    const uint32_t* frame = nullptr;
    for (PfWindow w = shown; w && !frame; w = pfGetParent(w)) frame = pfLastPresented(w, &width, &height);
    if (!frame) frame = pfLastPresented(gMainWindow, &width, &height);
    ASSERT_NE(frame, nullptr);
    picture.assign(frame, frame + (size_t)width * height);
    pngWrite((scratch_.path().parent_path() / "network_page.png").string(), picture, width, height);
  }
  int32_t countColor(uint32_t rgb) const {
    int32_t n = 0;
    for (uint32_t p : picture) n += (p & 0xFFFFFF) == rgb;
    return n;
  }

  RouteServers servers;
  std::vector<uint32_t> picture;
  int32_t width = 0, height = 0;
};

TEST_F(RouteTestPage, AutoSelectWaitsForTwentyRepliesAPieceAndChoosesTheFastest) {
  servers.route[0].delayMs = 400;
  servers.route[0].jitterMs = 300;
  servers.route[1].delayMs = 0;
  servers.route[2].delayMs = 150;
  servers.route[2].jitterMs = 100;
  int32_t fewestWhileWaiting = 1 << 30;
  run({once([] {
         slide(1393, 10);
         notify(IDC_AUTOSELECT, BN_CLICKED);
         EXPECT_EQ(text(IDC_AUTOSELECT), "AutoSelecting, Please Wait");
         EXPECT_FALSE(buttonIdle());
       }),
       [&fewestWhileWaiting] {
         if (!buttonIdle()) return false;
         for (int i = 0; i < 3; i++) fewestWhileWaiting = std::min(fewestWhileWaiting, suRouteSamples(i).count);
         return true;
       },
       once([] {
         EXPECT_EQ(text(IDC_AUTOSELECT), "AutoSelect Best Route");
         EXPECT_EQ(pfIsDlgButtonChecked(page(), kRadios[1]), (uint32_t)BST_CHECKED);
         EXPECT_EQ(pfIsDlgButtonChecked(page(), kRadios[0]), (uint32_t)BST_UNCHECKED);
         // The means are shown; the slow route's is the largest.
         int32_t slow = atoi(text(1377).c_str()), fast = atoi(text(1378).c_str());
         EXPECT_GE(slow, 400);
         EXPECT_LT(fast, 100);
         EXPECT_EQ(text(1378).size(), 4u);
       }),
       once([this] { takePicture(); }), once([] { press(PSBTN_OK); })});
  // The graph is drawn: the best route in its own colour, the others in theirs.
  EXPECT_GT(countColor(0x0040C0), 20) << "the best route's line";
  EXPECT_GT(countColor(0xC00000), 40) << "the other routes' lines";
  // The choice came only when every route held 20 samples, no sooner.
  EXPECT_EQ(fewestWhileWaiting, 20);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(suRouteSamples(i).count, 20) << "route " << i;
    EXPECT_GE(servers.route[i].pings, 20) << "route " << i;
  }
  // OK applied the chosen route's host.
  NetConfig net;
  cfReadNet(&net);
  EXPECT_EQ(std::string(net.host), RouteServers::host(1));
}

TEST_F(RouteTestPage, ASilentRouteDoesNotStallTheOthers) {
  servers.route[0].delayMs = 200;
  servers.route[1].answer = RouteAnswer::Silent;
  servers.route[2].delayMs = 20;
  run({once([] {
         slide(1393, 5);
         notify(IDC_AUTOSELECT, BN_CLICKED);
       }),
       [] { return buttonIdle(); },
       once([] {
         EXPECT_EQ(pfIsDlgButtonChecked(page(), kRadios[2]), (uint32_t)BST_CHECKED);
         EXPECT_EQ(text(1378), "------");  // no answer, no mean
       }),
       once([] { press(PSBTN_CANCEL); })},
      40000);
  // The silent route's ten pings each waited out their bound and counted as lost.
  const RouteSamples& silent = suRouteSamples(1);
  EXPECT_EQ(silent.count, 10);
  EXPECT_EQ(silent.answered, 0);
  for (int32_t i = 0; i < silent.count; i++) EXPECT_EQ(silent.ms[i], (int32_t)SU_ROUTE_WAIT_MS);
  EXPECT_EQ(suRouteSamples(0).answered, suRouteSamples(0).count);
  // Cancel wrote nothing.
  NetConfig net;
  cfReadNet(&net);
  EXPECT_NE(std::string(net.host), RouteServers::host(2));
}

TEST_F(RouteTestPage, ForgedAnswersDoNotCount) {
  servers.route[0].delayMs = 50;
  servers.route[1].answer = RouteAnswer::Forge;  // claims route 2's index, or a time never sent
  servers.route[2].delayMs = 50;
  run({once([] {
         slide(1393, 5);
         notify(IDC_AUTOSELECT, BN_CLICKED);
       }),
       [] { return buttonIdle(); }, once([] { press(PSBTN_CANCEL); })},
      40000);
  EXPECT_EQ(suRouteSamples(1).answered, 0);
  // Route 2 counted only the answers of its own server to its own pings.
  EXPECT_EQ(suRouteSamples(2).answered, servers.route[2].pings);
  for (int32_t i = 0; i < suRouteSamples(2).count; i++) EXPECT_GE(suRouteSamples(2).ms[i], 50);
  EXPECT_GT(servers.route[1].pings, 0);
}

// Stop, leaving the page, Cancel and OK each end a test and give the
// AutoSelect button back.
TEST_F(RouteTestPage, EndingTheTestRestoresTheButton) {
  servers.route[0].answer = servers.route[1].answer = servers.route[2].answer = RouteAnswer::Silent;
  struct Case {
    const char* name;
    std::function<void()> end;
    bool pageStays;
  };
  const Case cases[] = {
      {"Stop", [] { notify(IDC_STOP, BN_CLICKED); }, true},
      {"leaving the page", [] { pfSendMessage(sheet(), PSM_SETCURSEL, 0, 0); }, false},
      {"Cancel", [] { press(PSBTN_CANCEL); }, false},
      {"OK", [] { press(PSBTN_OK); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PfWindow netPage = 0;
    std::vector<std::function<bool()>> steps = {
        once([&netPage] {
          netPage = page();
          notify(IDC_AUTOSELECT, BN_CLICKED);
        }),
        [] { return srv().route[0].pings + srv().route[1].pings + srv().route[2].pings > 0; },
        once([&c, &netPage] {
          c.end();
          EXPECT_EQ(suRouteRunning(), 0);
          if (pfIsWindow(netPage)) {
            char label[64];
            pfGetDlgItemText(netPage, IDC_AUTOSELECT, label, sizeof label);
            EXPECT_STREQ(label, "AutoSelect Best Route");
            EXPECT_TRUE(pfIsWindowEnabled(pfGetDlgItem(netPage, IDC_AUTOSELECT)));
          }
        })};
    if (c.pageStays || std::string(c.name) == "leaving the page") steps.push_back(once([] { press(PSBTN_CANCEL); }));
    run(steps);
  }
}

TEST_F(RouteTestPage, UncheckingARouteClosesItsConnectionAndCheckingOpensIt) {
  int32_t pingsWhenClosed = -1;
  run({once([] { notify(IDC_TEST, BN_CLICKED); }),
       [] { return srv().route[1].pings >= 2 && srv().route[1].openClients() == 1; },
       once([] {
         click(kTests[1], BST_UNCHECKED);
         EXPECT_EQ(lsGetRouteConnection(1), -1);
       }),
       [&pingsWhenClosed] {
         if (srv().route[1].closed < 1) return false;
         pingsWhenClosed = srv().route[1].pings;
         return true;
       },
       // The others go on being pinged; route 1 is left alone.
       [] { return srv().route[0].pings >= 6 && srv().route[2].pings >= 6; },
       once([&pingsWhenClosed] {
         EXPECT_EQ(srv().route[1].pings, pingsWhenClosed);
         click(kTests[1], BST_CHECKED);
         EXPECT_GT(lsGetRouteConnection(1), 0);
       }),
       [&pingsWhenClosed] { return srv().route[1].pings > pingsWhenClosed; },
       once([] {
         EXPECT_EQ(srv().route[1].accepted, 2);
         notify(IDC_STOP, BN_CLICKED);
       }),
       once([] { press(PSBTN_CANCEL); })});
}

}  // namespace
