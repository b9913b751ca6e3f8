// What the flight's key commands ask of the program: the message console's
// size and edge, the radio keys (the radio typed lines go out on, and the
// tuner to type them), the command line and the frame rate. The key
// reference and the keyboard focus come through the panels' own links.
#include "flight/flight_input.h"
#include "shell/session.h"
#include "ui/ui.h"

namespace {

void setTalkChannel(int32_t radio) { gCurrentRadio = radio; }
void submitLine(const char* line) { cmSubmitLine(line); }
void openRadioTuner() { feOpenRadioTuner(); }

}  // namespace

void ssLinkFlightKeys() {
  FlightKeyHooks hooks{};
  hooks.toggleConsoleSize = apToggleConsoleSize;
  hooks.toggleConsoleExtra = apToggleConsoleExtra;
  hooks.setTalkChannel = setTalkChannel;
  hooks.openRadioTuner = openRadioTuner;
  hooks.submitLine = submitLine;
  hooks.toggleFps = ssToggleFps;
  fcSetKeyHooks(&hooks);
}
