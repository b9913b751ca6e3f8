/*
 * Adds up mouse motion while relative mode is on and hands over the clamped sum once, since taking
 * it, like setting the mode, starts again from zero.
 */
#include "platform/os/pf_mouse.h"

#include <SDL.h>

namespace {

struct RelativeMouse {
  int on;
  int64_t dx, dy;
};
RelativeMouse gMouse;

int32_t clampMotion(int64_t v) { return v < -1000000 ? -1000000 : v > 1000000 ? 1000000 : (int32_t)v; }

}  // namespace

void pfMouseSetRelative(int on) {
  gMouse.on = on != 0;
  gMouse.dx = gMouse.dy = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(gMouse.on ? SDL_TRUE : SDL_FALSE);
}

int pfMouseRelative() { return gMouse.on; }

void pfMouseAddMotion(int32_t dx, int32_t dy) {
  if (!gMouse.on) return;
  gMouse.dx += dx;
  gMouse.dy += dy;
}

void pfMouseTakeMotion(int32_t* dx, int32_t* dy) {
  *dx = clampMotion(gMouse.dx);
  *dy = clampMotion(gMouse.dy);
  // Whatever the clamp cut off is dropped, not carried over.
  gMouse.dx = gMouse.dy = 0;
}
