// View 1 drawn for a page of the plane selector and read back into a bitmap.
#include "ui/selector_view.h"

#include "core/alloc.h"
#include "platform/win/pf_device.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_gdi_pool.h"
#include "render/device.h"
#include "render/display_state.h"
#include "render/render_port.h"
#include "scene/views.h"

#include <cstring>

namespace {

enum { PAGE_VIEW = 1 };

// All zero means closed, and feViewClose returns it to that state.
struct PageView {
  int32_t open;
  int32_t width, height;  // the port's size
  PfBitmap picture;
  uint32_t* frame;        // the whole display's pixels as read back
};
PageView gView;

}  // namespace

// Any view still open is closed first, so a second page takes the port over from the first. The
// size is cut to the display, and less than 32 x 2 is refused.
int feViewOpen(int32_t width, int32_t height) {
  feViewClose();
  if (gDisplay.width <= 0 || gDisplay.height <= 0 || !vwGetCamera(PAGE_VIEW)) return 0;
  width = width < gDisplay.width ? width : gDisplay.width;
  height = height < gDisplay.height ? height : gDisplay.height;
  if (width < 32 || height < 2) return 0;
  if (!rnNewPort(PAGE_VIEW, gDisplay.width * 2, 0, 0, width, height)) return 0;
  gView.open = 1;
  gView.width = width;
  gView.height = height;
  // The view counts as open even without a bitmap; feViewDraw and feViewPaint test the picture
  // themselves.
  gView.picture = pfCreateBitmap(width, height);
  return 1;
}

// Each resource is tested on its own, so this also cleans up a view that has no picture or was
// never drawn.
void feViewClose() {
  if (gView.open) rnNewPort(PAGE_VIEW, 0, 0, 0, 0, 0);
  if (gView.picture) pfDeleteBitmap(gView.picture);
  if (gView.frame) utFree(gView.frame);
  gView = PageView{};
}

int feViewIsOpen() { return gView.open; }

int feViewDraw() {
  if (!gView.open) return 0;
  rnBeginScene();
  vwRenderView(PAGE_VIEW);
  rnEndScene();
  const PfDeviceBackend* device = rnGetDevice();
  if (!device || !device->readFrame || !gView.picture) return 0;
  // Allocated at the first draw and kept for later ones until feViewClose.
  if (!gView.frame) gView.frame = (uint32_t*)utAlloc(gDisplay.width * gDisplay.height * 4);
  PfPixels to;
  if (!gView.frame || device->readFrame(gView.frame) != 0 || !pfBitmapPixels(gView.picture, &to)) return 0;
  // The port lies at the display's top left corner, so picture row y starts at y times the display
  // width: on a display 1024 wide, row 2 starts at pixel 2048.
  for (int32_t y = 0; y < gView.height && y < to.height; y++)
    memcpy(to.px + (size_t)y * (size_t)to.pitch, gView.frame + (size_t)y * (size_t)gDisplay.width,
           (size_t)(gView.width < to.width ? gView.width : to.width) * 4);
  return 1;
}

void feViewPaint(PfDC dc, int32_t x, int32_t y) {
  if (!gView.picture || !dc) return;
  PfDC memory = pfCreateCompatibleDC(dc);
  if (!memory) return;
  PfBitmap old = pfSelectBitmap(memory, gView.picture);
  pfBitBlt(dc, x, y, gView.width, gView.height, memory, 0, 0, SRCCOPY);
  // The old bitmap goes back before the context is deleted, so the picture is no longer selected
  // anywhere when feViewClose deletes it.
  pfSelectBitmap(memory, old);
  pfDeleteDC(memory);
}

void feViewToDisplay(int32_t x, int32_t y, int32_t* displayX, int32_t* displayY) {
  const RenderPort* port = vwGetViewport(PAGE_VIEW);
  *displayX = x + (port ? port->x : 0);
  *displayY = y + (port ? port->y : 0);
}
