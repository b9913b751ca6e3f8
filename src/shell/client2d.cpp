// The 2D client's choice of display: the renderer's display, port, overlay
// and panel operations taken from the 2D display library, and the views
// drawn through its span rasteriser.
#include "core/program_vars.h"
#include "display2d/display2d.h"
#include "render/display_2d.h"
#include "scene/draw_2d.h"
#include "shell/session.h"

// Fills one table of function pointers and hands it to the renderer, giving it its 2D operations.
// Switching on also turns on span drawing for the views; switching off passes a null table and
// returns before one is built. The client flag is set first because the span drawing call takes
// its value from it.
void ssUse2DClient(int32_t on) {
  // Any non-zero argument is stored as 1; wsCheckDataFiles reads this flag to pick which client's
  // archives it checks.
  gClient2D = on ? 1 : 0;
  vwUseSpanDrawing(gClient2D);
  if (!on) {
    rnSetDisplay2D(nullptr);
    return;
  }
  // Zeroed first, so an operation without a line below stays null.
  RnDisplay2D d = {};
  d.init = d2Init;
  d.release = d2Release;
  d.started = d2Started;
  d.lock = d2Lock;
  d.unlock = d2Unlock;
  d.present = d2Present;
  d.saveScreenshot = d2SaveScreenshot;
  d.showCursor = d2ShowCursor;
  d.hideCursor = d2HideCursor;
  d.cursorCount = d2CursorCount;
  d.setActive = d2SetActive;
  d.setInactive = d2SetInactive;
  d.allocPort = rsAllocPort;
  d.screenText = rsScreenText;
  d.portText = rsPortText;
  d.portTextEx = rsPortTextEx;
  d.portTextCentred = rsPortTextCentred;
  d.portLine = rsPortLine;
  d.portPolyline = rsPortPolyline;
  d.portFillRect = rsPortFillRect;
  d.fillPolygon = rsFillPolygon;
  d.setPortBackground = rsSetPortBackground;
  d.flushPort = rsFlushPort;
  d.resetPortSpans = rsResetPortSpans;
  d.addPrimitives = rsAddPrimitives;
  d.drawLine = d2DrawLine;
  d.restoreLine = d2RestoreLine;
  d.fillRectClipped = d2FillRectClipped;
  d.fillEllipse = d2FillEllipse;
  d.saveBackground = d2SaveBackground;
  d.restoreBackground = d2RestoreBackground;
  d.drawImage = d2DrawImage;
  d.drawImageStrip = d2DrawImageStrip;
  d.drawRotatedImage = d2DrawRotatedImage;
  d.rotatedSaveSize = d2RotatedSaveSize;
  d.text = d2Text;
  d.loadPanelPalette = rsLoadPanelPalette;
  d.uploadPanel = rsUploadPanel;
  rnSetDisplay2D(&d);
}
