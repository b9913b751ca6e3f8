// Skins drawn through the window system: backgrounds, the title picture and
// owner-drawn buttons of the front-end screens.
#include "ui/skin.h"

#include "platform/win/pf_window.h"

namespace {

const uint32_t kLabel = 0xBEBEBE, kMagenta = 0xFF00FF;

// Copies part of a bitmap to the context, leaving out the key colour when keyed.
void blit(PfDC dc, int32_t x, int32_t y, int32_t w, int32_t h, SkBitmap bitmap, int32_t sx, int32_t sy, bool keyed) {
  PfDC source = pfCreateCompatibleDC(dc);
  pfSelectBitmap(source, skBitmapImage(bitmap));
  if (keyed) pfTransparentBlt(dc, x, y, w, h, source, sx, sy, kMagenta);
  else pfBitBlt(dc, x, y, w, h, source, sx, sy, SRCCOPY);
  pfDeleteDC(source);
}

// Without a bitmap a button is a grey rectangle of the skin's size.
void plainButton(PfDC dc, const ButtonSkin* skin) {
  PfRect r = {0, 0, skin->width, skin->stateHeight};
  pfFillRect(dc, &r, pfGetStockObject(GRAY_BRUSH));
}

// The control's text centred on the label rectangle; 2 pixels right and
// down when pushed.
void label(PfDC dc, PfWindow control, const ButtonSkin* skin, int32_t pushed) {
  char text[256];
  int length = pfGetWindowText(control, text, sizeof text);
  PfSize extent;
  if (length <= 0 || !pfGetTextExtent(dc, text, length, &extent)) return;
  int32_t x = (skin->textLeft + skin->textRight) / 2;
  int32_t y = (skin->textTop + skin->textBottom) / 2 - extent.cy / 2;
  if (pushed) x += 2, y += 2;
  uint32_t align = pfSetTextAlign(dc, TA_CENTER | TA_TOP);
  int mode = pfSetBkMode(dc, TRANSPARENT);
  uint32_t color = pfSetTextColor(dc, kLabel);
  pfTextOut(dc, x, y, text, length);
  pfSetTextColor(dc, color);
  pfSetBkMode(dc, mode);
  pfSetTextAlign(dc, align);
}

}  // namespace

int skPaintBackground(PfDC dc, SkBitmap bitmap) {
  int32_t width, height;
  if (!skBitmapSize(bitmap, &width, &height)) return 0;
  blit(dc, 0, 0, width, height, bitmap, 0, 0, false);
  return 1;
}

int skPaintTitle(PfResLib module, PfDC dc, uint16_t id) {
  // Made into pixels straight on the context's surface: no bitmap of its own.
  PfResource res = pfResFind(module, pfResNum(RT_BITMAP), pfResNum(id));
  const uint8_t* dib = (const uint8_t*)pfResLock(module, res);
  if (!dib || !skBitmapValid(dib, pfResSize(module, res))) return 0;
  pfDrawDib(dc, 0, 0, dib, pfResSize(module, res));
  return 1;
}

void skDrawOwnerButton(PfDC dc, PfWindow control, ButtonSkin* skin, int32_t pushed) {
  skin->state = pushed ? 1 : 0;
  if (skin->bitmap) {
    int32_t row = pushed && skin->numState != 1 ? skin->stateHeight : 0;
    blit(dc, 0, 0, skin->width, skin->stateHeight, skin->bitmap, 0, row, false);
  } else {
    plainButton(dc, skin);
  }
  label(dc, control, skin, pushed);
}

void skDrawTransparentButton(PfDC dc, PfWindow control, ButtonSkin* skin, int32_t pushed, SkBitmap background) {
  skin->state = pushed ? 1 : 0;
  int32_t width, height;
  if (!skBitmapSize(skin->bitmap, &width, &height)) {
    plainButton(dc, skin);
  } else {
    // A definition may say NUMSTATE:0; such a bitmap is taken as the usual two states.
    int32_t parts = skin->numState >= 1 ? skin->numState : 2;
    int32_t part = height / parts;
    PfRect place;
    pfGetWindowRect(control, &place);
    PfPoint at = {place.left, place.top};
    pfScreenToClient(pfGetParent(control), &at);
    blit(dc, 0, 0, skin->width, part, background, at.x, at.y, false);
    blit(dc, 0, 0, skin->width, part, skin->bitmap, 0, pushed && skin->numState != 1 ? part : 0, true);
  }
  label(dc, control, skin, pushed);
}
