// Every test program runs headless: unless a test run names drivers of its
// own, the window system and sound open SDL's dummy drivers. Set before any
// test starts; tests that need another driver set it themselves.
//
// Every test program also runs with the program's own wiring (the 3D
// client's): the import tables of the libraries are filled as main() fills
// them, before the first test. A test that puts a recorder in place of an
// entry gives the wiring back when it ends (tests/support/wiring.h).
#include <cstdlib>

#include "shell/links.h"

namespace {

struct HeadlessDrivers {
  HeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ssWireProgram(SS_PROGRAM_3D);
  }
} gHeadlessDrivers;

}  // namespace
