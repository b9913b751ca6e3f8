// Skins drawn through the window system: backgrounds, the title picture and
// owner-drawn buttons of the front-end screens.
#include "ui/skin.h"

#include "platform/pf_window.h"

namespace {

const uint32_t kGrey = 0x808080, kLabel = 0xBEBEBE, kMagenta = 0xFF00FF;

// Without a bitmap a button is a grey rectangle of the skin's size.
void plainButton(GdDC dc, const ButtonSkin* skin) {
  PfRect r = {0, 0, skin->width, skin->stateHeight};
  gdFillRect(dc, &r, kGrey);
}

// The control's text centred on the label rectangle; 2 pixels right and
// down when pushed.
void label(GdDC dc, PfWindow control, const ButtonSkin* skin, int32_t pushed) {
  char text[256];
  if (pfGetWindowText(control, text, sizeof text) <= 0) return;
  int32_t x = (skin->textLeft + skin->textRight) / 2;
  int32_t y = (skin->textTop + skin->textBottom) / 2 - gdTextHeight(dc) / 2;
  if (pushed) x += 2, y += 2;
  gdTextCentred(dc, x, y, text, kLabel);
}

}  // namespace

int skPaintBackground(GdDC dc, SkBitmap bitmap) {
  int32_t width, height;
  if (!skBitmapSize(bitmap, &width, &height)) return 0;
  gdBlit(dc, 0, 0, width, height, bitmap, 0, 0);
  return 1;
}

int skPaintTitle(PfResLib module, GdDC dc, uint16_t id) {
  SkBitmap bitmap = skLoadBitmap(module, pfResNum(id), nullptr);
  int drawn = skPaintBackground(dc, bitmap);
  skDeleteBitmap(bitmap);
  return drawn;
}

void skDrawOwnerButton(GdDC dc, PfWindow control, ButtonSkin* skin, int32_t pushed) {
  skin->state = pushed ? 1 : 0;
  if (skin->bitmap) {
    int32_t row = pushed && skin->numState != 1 ? skin->stateHeight : 0;
    gdBlit(dc, 0, 0, skin->width, skin->stateHeight, skin->bitmap, 0, row);
  } else {
    plainButton(dc, skin);
  }
  label(dc, control, skin, pushed);
}

void skDrawTransparentButton(GdDC dc, PfWindow control, ButtonSkin* skin, int32_t pushed, SkBitmap background) {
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
    gdBlit(dc, 0, 0, skin->width, part, background, at.x, at.y);
    gdBlitKeyed(dc, 0, 0, skin->width, part, skin->bitmap, 0, pushed && skin->numState != 1 ? part : 0, kMagenta);
  }
  label(dc, control, skin, pushed);
}
