#include "flight/flight.h"

#include "core/steplog.h"
#include "core/keys.h"
#include "core/session_flags.h"

namespace {

enum { KEY_INDEX_MASK = 0xFF, KEY_ESCAPE = 0x01 };  // the key index of Esc: its scan code

}  // namespace

void fcInitFlight() { ssLogStep("fcInitFlight"); }
void fcStartFlight() { ssLogStep("fcStartFlight"); }
// The flight's key commands are not read yet: of the key events only Esc
// counts, and it ends the session as the end of flight does.
void fcPollInput() {
  ssLogStep("fcPollInput");
  for (int32_t event; (event = kbPop()) >= 0;)
    if ((event & KEY_INDEX_MASK) == KEY_ESCAPE) gQuitRequested = 1;  // the session ends at the end of the frame
}
void fcFlyStep() { ssLogStep("fcFlyStep"); }
void fcMirrorLinkState() { ssLogStep("fcMirrorLinkState"); }
void fcLeaveFlight() { ssLogStep("fcLeaveFlight"); }
void gnResetStations() { ssLogStep("gnResetStations"); }
