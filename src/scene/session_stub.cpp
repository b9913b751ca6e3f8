#include "scene/session_stub.h"

#include "platform/pf_gdi.h"
#include "platform/pf_window.h"
#include "render/color.h"
#include "render/render_port.h"
#include "render/screen_rect.h"
#include "render/view_light.h"
#include "shell/program.h"
#include "shell/steplog.h"

namespace {

enum { COLOR_SCREEN_TEXT = 7 };  // the colour table entry of screen text (as the frame rate)
enum { VIEWS = 3, START_FOV = 10920, MIN_FOV = 364, MAX_FOV = 16384 };  // binary angles: 60, 2 and 90 degrees

// Each view's render port, made by rnNewPort and freed with the scene, and
// its field of view.
RenderPort* gViewPorts[VIEWS];
int32_t gViewFovs[VIEWS] = {START_FOV, START_FOV, START_FOV};

bool isView(int32_t view) { return view >= 0 && view < VIEWS; }

// The projection of the following drawing: the port's rectangle and the
// view's field of view in radians.
void setProjection(const RenderPort* port, int32_t fov) {
  rnSetViewport(port->x0, port->y0, port->x1, port->y1, (float)fov * 3.1415927f / 32768.0f);
}

// The world is not drawn in this version: view 0 says so, and how to leave.
const char* const kNoticeLines[2] = {"This version of Talvenor does not draw the world.",
                                     "Press Esc or close the window to return to the front end."};
const uint32_t kNoticeRgb = 0x00FF00;

void drawNotice(RenderPort* port) {
  const uint16_t ink = coGetPixel(COLOR_SCREEN_TEXT);
  rnPortTextCentred(port, 0, 24, kNoticeLines[0], ink, 1);
  rnPortTextCentred(port, 0, -8, kNoticeLines[1], ink, 1);
}

// The 2D client's display presents nothing yet: the notice goes straight
// onto the window, black with the same two lines.
void drawNotice2D() {
  PfDC dc = pfGetDC(gMainWindow);
  if (!dc) return;
  PfRect client;
  pfGetClientRect(gMainWindow, &client);
  pfFillRect(dc, &client, pfGetStockObject(BLACK_BRUSH));
  int mode = pfSetBkMode(dc, TRANSPARENT);
  uint32_t color = pfSetTextColor(dc, kNoticeRgb);
  const int32_t x = client.right / 2 - 180, y = client.bottom / 2 - 30;
  pfTextOut(dc, x, y, kNoticeLines[0], -1);
  pfTextOut(dc, x, y + 32, kNoticeLines[1], -1);
  pfSetTextColor(dc, color);
  pfSetBkMode(dc, mode);
  pfReleaseDC(gMainWindow, dc);
}

}  // namespace

int vwInitScene(int32_t, int32_t) { return !ssLogStep("vwInitScene"); }
int rnNewPort(int32_t view, int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (ssLogStep("rnNewPort") || !isView(view)) return 0;
  rnFreePort(gViewPorts[view]);
  gViewPorts[view] = nullptr;
  if (width < 1) return 1;  // the view is left without a port
  gViewPorts[view] = rnAllocPort(0, pitch, x, y, width, height);
  return gViewPorts[view] != nullptr;
}
uint32_t vwSwapViewFlags(int32_t, uint32_t) { return ssLogStep("vwSwapViewFlags"), 0; }
void vwSetViewFov(int32_t view, int32_t fov) {
  ssLogStep("vwSetViewFov");
  if (isView(view)) gViewFovs[view] = fov < MIN_FOV ? MIN_FOV : fov > MAX_FOV ? MAX_FOV : fov;
}
void vwInitViewer() { ssLogStep("vwInitViewer"); }
void vwFreeViewer() { ssLogStep("vwFreeViewer"); }
void vwParkPlayerAtViewer() { ssLogStep("vwParkPlayerAtViewer"); }
void vwUpdateTowerView() { ssLogStep("vwUpdateTowerView"); }
void vwAdvanceClock() { ssLogStep("vwAdvanceClock"); }
void vwFrameUpdate() { ssLogStep("vwFrameUpdate"); }
// Nothing is drawn yet; a view with a port sets its projection, so the 2D
// drawing after it (screen text) clips to the view, and views 1 and 2 give
// view 0's projection back.
void vwRenderView(int32_t view) {
  static const char* const kNames[VIEWS] = {"vwRenderView(0)", "vwRenderView(1)", "vwRenderView(2)"};
  if (!isView(view)) return;
  ssLogStep(kNames[view]);
  if (!gViewPorts[view]) return;
  setProjection(gViewPorts[view], gViewFovs[view]);
  if (view == 0) gClient2D ? drawNotice2D() : drawNotice(gViewPorts[0]);
  if (view != 0 && gViewPorts[0]) setProjection(gViewPorts[0], gViewFovs[view]);
}
// The sky is black until the scene draws one.
void vwClearViewport(int32_t view) {
  ssLogStep("vwClearViewport");
  const RenderPort* port = vwGetViewport(view);
  if (!port) return;
  const RnRect rect = {port->x0, port->y0, port->x1 + 1, port->y1 + 1};
  rnFillRect(&rect, 0);
}
void vwFreeScene() {
  ssLogStep("vwFreeScene");
  for (RenderPort*& port : gViewPorts) {
    rnFreePort(port);
    port = nullptr;
  }
}
RenderPort* vwGetViewport(int32_t view) { return isView(view) ? gViewPorts[view] : nullptr; }
int vwGetViewportRect(int32_t view, int32_t* y, int32_t* x, int32_t* width, int32_t* height) {
  const RenderPort* port = vwGetViewport(view);
  if (!port) return 0;
  *y = port->y, *x = port->x, *width = port->width, *height = port->height;
  return 1;
}
void plFindSpecialTypes() { ssLogStep("plFindSpecialTypes"); }
void plResetSpecialTypes() { ssLogStep("plResetSpecialTypes"); }
void mpInit() { ssLogStep("mpInit"); }
void mpStartSession() { ssLogStep("mpStartSession"); }
void mpClearResetFlag() { ssLogStep("mpClearResetFlag"); }
int mpResetRequested() { return 0; }
void mpFollowViewer() { ssLogStep("mpFollowViewer"); }
void mpShutdown() { ssLogStep("mpShutdown"); }
int wdLoadField(const char*, const char*) { return ssLogStep("wdLoadField"), 1; }
void wdUnloadField() { ssLogStep("wdUnloadField"); }
void wdMoveTaskGroups() { ssLogStep("wdMoveTaskGroups"); }
void wdDropPathUnitsOnline() { ssLogStep("wdDropPathUnitsOnline"); }
void wdResetTaskGroups() { ssLogStep("wdResetTaskGroups"); }
