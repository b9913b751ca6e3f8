// The Network page: the route to the game server. "net.cfg". A host the
// player set by hand that is none of the built-in routes is kept: it stands
// on the first route's button and stays stored until another route is chosen.
#include "core/config.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "ui/setup.h"
#include "ui/setup_internal.h"

#include <cstdio>
#include <cstring>

namespace {

enum { ROUTES = 3, IDC_FOURTH_ROUTE = 1246, IDC_FOURTH_TEST = 1387, IDC_SAMPLES = 1393 };
enum { IDC_TEST = 1388, IDC_STOP = 1389, IDC_AUTOSELECT = 1390 };
const int32_t kRouteButtons[ROUTES] = {1243, 1244, 1245};
const int32_t kRouteTests[ROUTES] = {1384, 1385, 1386};

struct NetPage {
  NetConfig config;
  char firstHost[256];  // the first route's host: built-in, or the player's own
};
NetPage gNet;

void open(PfWindow page) {
  cfReadNet(&gNet.config);
  snprintf(gNet.firstHost, sizeof gNet.firstHost, "%s", kSuRouteHosts[0]);
  int32_t route = 0;
  for (int i = 1; i < ROUTES; i++)
    if (strcmp(gNet.config.host, kSuRouteHosts[i]) == 0) route = i;
  if (route == 0 && gNet.config.host[0]) snprintf(gNet.firstHost, sizeof gNet.firstHost, "%s", gNet.config.host);
  for (int i = 0; i < ROUTES; i++) {
    char label[300];
    snprintf(label, sizeof label, "Route %d: %s", i + 1, i == 0 ? gNet.firstHost : kSuRouteHosts[i]);
    pfSetDlgItemText(page, kRouteButtons[i], label);
    suCheck(page, kRouteTests[i], 1);
  }
  suChooseRadio(page, kRouteButtons, ROUTES, route);
  suShow(page, IDC_FOURTH_ROUTE, 0);
  suShow(page, IDC_FOURTH_TEST, 0);
  suSetTrackbar(page, IDC_SAMPLES, 5, 100, 10);
}

void control(PfWindow page, int32_t id, int32_t) {
  if (id == IDC_TEST || id == IDC_AUTOSELECT)
    pfMessageBox(pfGetParent(page), "The route test is not available in this version of Talvenor.", "Network",
                 MB_OK);
}

int apply(PfWindow page) {
  int32_t route = suChosenRadio(page, kRouteButtons, ROUTES, 0);
  snprintf(gNet.config.host, sizeof gNet.config.host, "%s", route == 0 ? gNet.firstHost : kSuRouteHosts[route]);
  cfWriteNet(&gNet.config);
  return PSNRET_NOERROR;
}

const SetupPageOps kOps = {open, apply, control, nullptr, nullptr};

}  // namespace

PfResult suNetworkPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
