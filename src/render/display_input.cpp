/*
 * Hands cursor and activation calls to the 2D display's table when one is set, and otherwise keeps
 * that state in gCursorHides and gDisplayInactive. Mouse events go through one fixed ring in
 * either case, where equal read and write indices mean empty.
 */
#include "render/display_input.h"

#include "core/session_flags.h"
#include "render/display_2d.h"

#include <cstring>

struct MouseEvent {
  int32_t event, x, y;
};

static int32_t gCursorHides;
// One slot stays free to tell full from empty, so at most 19 of the 20 can wait.
static MouseEvent gMouseRing[GR_MOUSE_EVENTS];
static int32_t gMouseWrite, gMouseRead;

void grShowCursor() {
  if (const RnDisplay2D* d = rnDisplay2D()) {
    d->showCursor();
    return;
  }
  // Surplus shows are dropped, so a single later hide still hides the cursor.
  if (gCursorHides > 0) gCursorHides--;
}

void grHideCursor() {
  if (const RnDisplay2D* d = rnDisplay2D()) {
    d->hideCursor();
    return;
  }
  gCursorHides++;
}

int grCursorHidden() {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->cursorCount() > 0;
  return gCursorHides > 0;
}

static int32_t nextIndex(int32_t i) { return i + 1 == GR_MOUSE_EVENTS ? 0 : i + 1; }

int grQueueMouseEvent(int32_t event, PfPoint point) {
  gMouseRing[gMouseWrite] = MouseEvent{event, point.x, point.y};
  gMouseWrite = nextIndex(gMouseWrite);
  // Meeting the read index would make the whole ring read as empty.
  if (gMouseWrite == gMouseRead) gMouseRead = nextIndex(gMouseRead);
  return -1;
}

int32_t grNextMouseEvent(PfPoint* point) {
  if (gMouseRead == gMouseWrite) return 0;
  const MouseEvent* e = &gMouseRing[gMouseRead];
  point->x = e->x;
  point->y = e->y;
  gMouseRead = nextIndex(gMouseRead);
  // An event queued with code 0 would look to the caller like an empty queue.
  return e->event;
}

void grSetInactive() {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->setInactive();
  gDisplayInactive = 1;
}

void grSetActive() {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->setActive();
  gDisplayInactive = 0;
}

int32_t grTextWidth8(const char* text) { return (int32_t)strlen(text) * 8; }

int32_t grTextExtent10(const char* text) { return (int32_t)strlen(text) * 10; }
