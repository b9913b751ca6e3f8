// Every test program runs headless: unless a test run names drivers of its
// own, the window system and sound open SDL's dummy drivers. Set before any
// test starts; tests that need another driver set it themselves.
#include <cstdlib>

namespace {

struct HeadlessDrivers {
  HeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} gHeadlessDrivers;

}  // namespace
