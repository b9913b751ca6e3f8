// What the flight's key commands ask of the program: the frame rate now;
// the message console, radio tuner, key reference and command line join as
// the interface provides them.
#include "flight/flight_input.h"
#include "shell/session.h"

void ssLinkFlightKeys() {
  FlightKeyHooks hooks{};
  hooks.toggleFps = ssToggleFps;
  fcSetKeyHooks(&hooks);
}
