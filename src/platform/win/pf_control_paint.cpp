// The shared parts of painting controls (fills, bevels, the background a
// parent chooses), the dialog's face and push buttons.
#include "platform/win/pf_control_paint.h"

#include "platform/win/pf_controls.h"
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

namespace {

enum { FOCUS_INSET = 3 };  // from the bevel's outer edge

PfRect inset(PfRect r, int32_t n) { return PfRect{r.left + n, r.top + n, r.right - n, r.bottom - n}; }

// One-pixel lines along the inside of the rectangle: top and left in upper,
// bottom and right in lower.
void drawEdge(PfDC dc, PfRect r, uint32_t upper, uint32_t lower) {
  const PfRect lit[] = {{r.left, r.top, r.right - 1, r.top + 1}, {r.left, r.top, r.left + 1, r.bottom - 1}};
  const PfRect shaded[] = {{r.left, r.bottom - 1, r.right, r.bottom}, {r.right - 1, r.top, r.right, r.bottom}};
  for (const PfRect& l : lit) pfFillColor(dc, &l, upper);
  for (const PfRect& s : shaded) pfFillColor(dc, &s, lower);
}

// Every other pixel along the inside of the rectangle.
// Only the dots on the surface are visited: a control may be far larger.
void drawDottedFrame(PfDC dc, PfRect r) {
  PfPixels p;
  if (!pfDcSurface(dc, &p)) return;
  // The first dot at or after 0 in the pattern that starts at from.
  auto firstOn = [](int64_t from) { return from >= 0 ? from : from + (-from + 1) / 2 * 2; };
  int64_t xEnd = r.right < p.width ? r.right : p.width, yEnd = r.bottom < p.height ? r.bottom : p.height;
  for (int64_t x = firstOn(r.left); x < xEnd; x += 2) {
    pfSetPixel(dc, (int32_t)x, r.top, PF_DARK_COLOR);
    pfSetPixel(dc, (int32_t)x, r.bottom - 1, PF_DARK_COLOR);
  }
  for (int64_t y = firstOn(r.top); y < yEnd; y += 2) {
    pfSetPixel(dc, r.left, (int32_t)y, PF_DARK_COLOR);
    pfSetPixel(dc, r.right - 1, (int32_t)y, PF_DARK_COLOR);
  }
}

// Fills the rectangle with the brush `answer` when that is a brush, else
// with rgb.
void fillWithAnswer(PfDC dc, const PfRect* rect, PfResult answer, uint32_t rgb) {
  if (answer == 0 || !pfFillRect(dc, rect, (PfGdiObj)answer)) pfFillColor(dc, rect, rgb);
}

}  // namespace

int pfFillColor(PfDC dc, const PfRect* rect, uint32_t rgb) {
  PfGdiObj brush = pfCreateSolidBrush(rgb);
  int done = brush && pfFillRect(dc, rect, brush);
  pfDeleteObject(brush);
  return done;
}

void pfDrawInnerEdge(PfDC dc, const PfRect* rect) { drawEdge(dc, *rect, PF_DARK_COLOR, PF_FACE_COLOR); }

void pfPaintControlBackground(PfWindow control, PfDC dc, uint32_t ctlColor, uint32_t rgb) {
  PfRect all;
  pfGetClientRect(control, &all);
  pfSelectObject(dc, pfGetStockObject(DEFAULT_FONT));
  pfSetBkMode(dc, TRANSPARENT);
  pfSetTextAlign(dc, TA_LEFT | TA_TOP);
  pfSetTextColor(dc, pfIsWindowEnabled(control) ? PF_TEXT_COLOR : PF_SHADOW_COLOR);
  fillWithAnswer(dc, &all, pfSendMessage(pfGetParent(control), ctlColor, (PfWParam)dc, (PfLParam)control), rgb);
}

PfResult pfEraseDialogFace(PfWindow dialog, PfDC dc) {
  PfRect all;
  pfGetClientRect(dialog, &all);
  fillWithAnswer(dc, &all, pfSendMessage(dialog, WM_CTLCOLORDLG, (PfWParam)dc, (PfLParam)dialog), PF_FACE_COLOR);
  // The thin border of a control lies outside its client area, over the face.
  for (PfWindow c = pfGetFirstChild(dialog); c; c = pfGetNextSibling(c)) {
    PfRect r;
    uint32_t style = (uint32_t)pfGetWindowLong(c, GWL_STYLE);
    if ((style & (WS_BORDER | WS_VISIBLE)) != (WS_BORDER | WS_VISIBLE) || !pfGetWindowRect(c, &r)) continue;
    PfPoint corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    for (PfPoint& p : corners) pfScreenToClient(dialog, &p);
    drawEdge(dc, PfRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y}, PF_SHADOW_COLOR, PF_LIGHT_COLOR);
  }
  return 1;
}

void pfPaintPushButton(PfWindow button, PfDC dc, int pressed) {
  PfRect r;
  pfGetClientRect(button, &r);
  // A push-like check box or radio button that is checked: sunken, marked.
  const int marked = ((uint32_t)pfGetWindowLong(button, GWL_STYLE) & BS_PUSHLIKE) &&
                     pfSendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (marked) pressed = 1;
  pfFillColor(dc, &r, marked ? PF_SELECTION_COLOR : PF_FACE_COLOR);
  if (((uint32_t)pfGetWindowLong(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
    drawEdge(dc, r, PF_DARK_COLOR, PF_DARK_COLOR);
    r = inset(r, 1);
  }
  if (pressed) {
    drawEdge(dc, r, PF_SHADOW_COLOR, PF_SHADOW_COLOR);
  } else {
    drawEdge(dc, r, PF_LIGHT_COLOR, PF_DARK_COLOR);
    drawEdge(dc, inset(r, 1), PF_FACE_COLOR, PF_SHADOW_COLOR);
  }

  char label[PF_MAX_TEXT];
  int32_t length = pfGetWindowText(button, label, sizeof label);
  PfSize size = {0, 0};
  pfSelectObject(dc, pfGetStockObject(DEFAULT_FONT));
  pfGetTextExtent(dc, label, length, &size);
  pfSetBkMode(dc, TRANSPARENT);
  pfSetTextAlign(dc, TA_CENTER | TA_TOP);
  pfSetTextColor(dc, !pfIsWindowEnabled(button) ? PF_SHADOW_COLOR : marked ? PF_SELECTED_TEXT_COLOR : PF_TEXT_COLOR);
  int32_t shift = pressed ? 1 : 0;
  pfTextOut(dc, (r.left + r.right) / 2 + shift, (r.top + r.bottom - size.cy) / 2 + shift, label, length);
  if (pfGetFocus() == button) drawDottedFrame(dc, inset(r, FOCUS_INSET));
}
