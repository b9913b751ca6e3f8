// The Network page: the route to the game server. "net.cfg". A host the
// player set by hand that is none of the built-in routes is kept: it stands
// on the first route's button and stays stored until another route is chosen.
//
// The route test (Test, Stop, AutoSelect) runs from the page's timer, so the
// sheet answers the player while it runs; see ui/setup_route.h.
#include "core/config.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "ui/setup.h"
#include "ui/setup_internal.h"
#include "ui/setup_route.h"

#include <cstdio>
#include <cstring>

namespace {

enum { ROUTES = SU_ROUTE_COUNT, IDC_FOURTH_ROUTE = 1246, IDC_FOURTH_TEST = 1387, IDC_SAMPLES = 1393 };
enum { IDC_TEST = 1388, IDC_STOP = 1389, IDC_AUTOSELECT = 1390, IDC_GRAPH = 1381 };
enum { ROUTE_TIMER = 1, ROUTE_TICK_MS = 10, HOST_SIZE = 256 };
const int32_t kRouteButtons[ROUTES] = {1243, 1244, 1245};
const int32_t kRouteTests[ROUTES] = {1384, 1385, 1386};
const int32_t kRouteMeans[ROUTES] = {1377, 1378, 1379};
const char kAutoSelectText[] = "AutoSelect Best Route";
const char kAutoSelectingText[] = "AutoSelecting, Please Wait";
// Packed 0x00BBGGRR colours: the best route blue, the others red.
const uint32_t kBestColor = 0xC04000, kOtherColor = 192, kBandColor = 0xC0C0C0;

// The page's state from open to close. autoSelecting is set while a test runs whose winner is to
// be chosen by tick.
struct NetPage {
  NetConfig config;
  char firstHost[HOST_SIZE];  // the first route's host: built-in, or the player's own
  int32_t autoSelecting;
};
NetPage gNet;

// The route servers: the built-in ones unless a test set its own.
struct RouteHosts {
  int32_t replaced;
  char host[ROUTES][HOST_SIZE];
};
RouteHosts gHosts;

// Labels, tests and apply all get their host here, so a player's own host on the first button is
// shown, tested and stored alike.
const char* routeHost(int32_t route) { return route == 0 ? gNet.firstHost : suRouteHost(route); }

void restoreButton(PfWindow page) {
  pfSetDlgItemText(page, IDC_AUTOSELECT, kAutoSelectText);
  pfEnableWindow(pfGetDlgItem(page, IDC_AUTOSELECT), 1);
}

// A route without an answer shows dashes, since it has no mean. The graph is invalidated too, so
// it is redrawn from the same samples.
void showResults(PfWindow page) {
  for (int32_t i = 0; i < ROUTES; i++) {
    const RouteSamples& s = suRouteSamples(i);
    char text[16];
    if (s.answered > 0)
      snprintf(text, sizeof text, "%4d", suRouteMean(s));
    else
      snprintf(text, sizeof text, "------");
    pfSetDlgItemText(page, kRouteMeans[i], text);
  }
  pfInvalidateRect(pfGetDlgItem(page, IDC_GRAPH), nullptr, 0);
}

// Ends the test, its timer and the automatic choice together. It is also called when no test runs,
// by startTest and on leaving the page.
void stopTest(PfWindow page) {
  suRouteStop();
  pfKillTimer(page, ROUTE_TIMER);
  gNet.autoSelecting = 0;
  restoreButton(page);
}

void startTest(PfWindow page, int32_t automatic) {
  // An earlier test is ended first; this also clears autoSelecting, which is set again only once
  // the new test has started.
  stopTest(page);
  if (automatic) {
    pfSetDlgItemText(page, IDC_AUTOSELECT, kAutoSelectingText);
    pfEnableWindow(pfGetDlgItem(page, IDC_AUTOSELECT), 0);
    // An automatic test compares all routes, so the boxes are checked before they are read below.
    for (int32_t id : kRouteTests) suCheck(page, id, 1);
  }
  const char* hosts[ROUTES];
  int32_t included[ROUTES];
  for (int32_t i = 0; i < ROUTES; i++) {
    hosts[i] = routeHost(i);
    included[i] = suChecked(page, kRouteTests[i]);
  }
  // The slider counts in twos: its starting position 10 passes 20.
  if (suRouteStart(hosts, included, 2 * suTrackbar(page, IDC_SAMPLES)) != 0) {
    restoreButton(page);
    pfMessageBox(pfGetParent(page), "The route test cannot run while the game's network is in use.", "Network",
                 MB_OK);
    return;
  }
  gNet.autoSelecting = automatic;
  pfSetTimer(page, ROUTE_TIMER, ROUTE_TICK_MS);
  showResults(page);
}

// Runs on every timer message: advances the test a step and refreshes the page when something
// changed. A test begun with the Test button goes no further here and keeps its timer until
// stopTest.
void tick(PfWindow page) {
  suRouteStep();
  if (suRouteTakeChanged()) showResults(page);
  if (!gNet.autoSelecting || !suRouteComplete()) return;
  RouteSamples all[ROUTES];
  for (int32_t i = 0; i < ROUTES; i++) all[i] = suRouteSamples(i);
  // The winner is worked out before stopTest ends the test. A negative result means no route won,
  // and the player's choice is left alone.
  int32_t best = suBestRoute(all, ROUTES, suRouteWanted());
  stopTest(page);
  if (best >= 0) {
    suChooseRadio(page, kRouteButtons, ROUTES, best);
    // Tells the sheet that the page has changes to apply, as the button was chosen by code and not
    // by the player.
    pfSendMessage(pfGetParent(page), PSM_CHANGED, (PfWParam)page, 0);
  }
  showResults(page);
}

// Three bands, one per route, each route's samples left to right; the best
// route in its own colour.
void drawGraph(const PfDrawItem* item) {
  PfDC dc = item->dc;
  const PfRect& r = item->rect;
  PfGdiObj white = pfCreateSolidBrush(0xFFFFFF);
  pfFillRect(dc, &r, white);
  pfDeleteObject(white);
  RouteSamples all[ROUTES];
  for (int32_t i = 0; i < ROUTES; i++) all[i] = suRouteSamples(i);
  const int32_t wanted = suRouteWanted();
  const int32_t best = suBestRoute(all, ROUTES, wanted);
  const int32_t width = r.right - r.left, band = (r.bottom - r.top) / ROUTES;
  // Intervals between samples, at least 1 so that the division below never meets zero. With width
  // 203 and 21 samples wanted, sample 10 lies at 1 + 10 * 200 / 20 = 101 from the left edge.
  const int32_t span = wanted > 1 ? wanted - 1 : 1;
  PfGdiObj grey = pfCreatePen(1, suWindowColor(kBandColor));
  PfGdiObj old = pfSelectObject(dc, grey);
  for (int32_t i = 1; i < ROUTES; i++) {
    pfMoveTo(dc, r.left, r.top + i * band);
    pfLineTo(dc, r.right, r.top + i * band);
  }
  for (int32_t route = 0; route < ROUTES; route++) {
    const RouteSamples& s = all[route];
    if (s.count <= 0) continue;
    PfGdiObj pen = pfCreatePen(1, suWindowColor(route == best ? kBestColor : kOtherColor));
    pfSelectObject(dc, pen);
    // Keeps the curve off the band's borders: for a band of 40 at the top, bottom is 38 and rise
    // 37, so a sample at full scale is drawn at 1.
    const int32_t bottom = r.top + (route + 1) * band - 2, rise = band - 3;
    for (int32_t i = 0; i < s.count; i++) {
      // Slower samples are drawn at the top of the band instead of running into the one above.
      int32_t ms = s.ms[i] < SU_ROUTE_GRAPH_MS ? s.ms[i] : SU_ROUTE_GRAPH_MS;
      int32_t x = r.left + 1 + (int32_t)((int64_t)i * (width - 3) / span);
      int32_t y = bottom - (int32_t)((int64_t)ms * rise / SU_ROUTE_GRAPH_MS);
      if (i == 0) pfMoveTo(dc, x, y);
      pfLineTo(dc, x, y);
      // A line leaves out its end point, so a single sample would draw nothing without this extra
      // pixel.
      if (s.count == 1) pfLineTo(dc, x + 1, y);
    }
    // A pen must not be deleted while it is selected, so the grey one goes back first.
    pfSelectObject(dc, grey);
    pfDeleteObject(pen);
  }
  pfSelectObject(dc, old);
  pfDeleteObject(grey);
}

void open(PfWindow page) {
  cfReadNet(&gNet.config);
  gNet.autoSelecting = 0;
  // Set anew at each opening, so a player's host from an earlier opening does not linger on the
  // first button.
  snprintf(gNet.firstHost, sizeof gNet.firstHost, "%s", suRouteHost(0));
  int32_t route = 0;
  for (int i = 1; i < ROUTES; i++)
    if (strcmp(gNet.config.host, suRouteHost(i)) == 0) route = i;
  // No later route matched: the stored host is either the first built-in one or the player's own,
  // and both belong on the first button. An empty host leaves the built-in one there.
  if (route == 0 && gNet.config.host[0]) snprintf(gNet.firstHost, sizeof gNet.firstHost, "%s", gNet.config.host);
  for (int i = 0; i < ROUTES; i++) {
    char label[300];
    snprintf(label, sizeof label, "Route %d: %s", i + 1, routeHost(i));
    pfSetDlgItemText(page, kRouteButtons[i], label);
    suCheck(page, kRouteTests[i], 1);
  }
  suChooseRadio(page, kRouteButtons, ROUTES, route);
  suShow(page, IDC_FOURTH_ROUTE, 0);
  suShow(page, IDC_FOURTH_TEST, 0);
  suSetTrackbar(page, IDC_SAMPLES, 5, 100, 10);
  restoreButton(page);
}

void control(PfWindow page, int32_t id, int32_t) {
  if (id == IDC_TEST) return startTest(page, 0);
  if (id == IDC_AUTOSELECT) return startTest(page, 1);
  if (id == IDC_STOP) return stopTest(page);
  // A test box also takes effect during a running test, by including or leaving out its route.
  for (int32_t i = 0; i < ROUTES; i++)
    if (id == kRouteTests[i]) suRouteInclude(i, suChecked(page, id));
}

int apply(PfWindow page) {
  int32_t route = suChosenRadio(page, kRouteButtons, ROUTES, 0);
  // Storing the host name and not the route's number is what lets a player's own host survive an
  // apply.
  snprintf(gNet.config.host, sizeof gNet.config.host, "%s", routeHost(route));
  cfWriteNet(&gNet.config);
  return PSNRET_NOERROR;
}

// Leaving the page, cancelling and closing stop a test.
void close(PfWindow page) { stopTest(page); }

// The timer and the graph are answered here and return 1. Notifications only stop the test and
// return 0, so suRunPage can still handle them.
int other(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam, PfResult* result) {
  if (message == WM_TIMER && wParam == ROUTE_TIMER) {
    tick(page);
    return *result = 0, 1;
  }
  if (message == WM_DRAWITEM && wParam == IDC_GRAPH && lParam) {
    drawGraph((const PfDrawItem*)lParam);
    return *result = 1, 1;
  }
  if (message == WM_NOTIFY && lParam) {
    int32_t code = ((const PfNmHdr*)lParam)->code;
    if (code == PSN_KILLACTIVE || code == PSN_QUERYCANCEL || code == PSN_RESET) stopTest(page);
  }
  return 0;
}

const SetupPageOps kOps = {open, apply, control, close, other};

}  // namespace

// The names are copied, so the caller's strings need not outlive the call. A null entry becomes an
// empty host, and a null array switches back to the built-in ones.
void suSetRouteHosts(const char* const hosts[3]) {
  gHosts.replaced = hosts != nullptr;
  for (int32_t i = 0; hosts && i < ROUTES; i++) snprintf(gHosts.host[i], HOST_SIZE, "%s", hosts[i] ? hosts[i] : "");
}

// An index outside the routes gives an empty string, never null, so callers can compare and print
// the result directly.
const char* suRouteHost(int32_t route) {
  if (route < 0 || route >= ROUTES) return "";
  return gHosts.replaced ? gHosts.host[route] : kSuRouteHosts[route];
}

PfResult suNetworkPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
