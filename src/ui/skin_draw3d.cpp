// Skins drawn through the 3D renderer: skinned push buttons, radio buttons
// and check boxes of the overlay dialogs.
#include "ui/skin.h"

#include "platform/win/pf_window.h"
#include "render/pixel_format.h"
#include "render/overlay.h"
#include "render/screen_rect.h"
#include "render/texture.h"
#include "render/texture_font.h"

#include <cstring>

namespace {

// Packed 0x00BBGGRR colours of the renderer.
const uint32_t kBlue = 0x00FF0000, kWhite = 0x00FFFFFF, kGrey = 0x00808080;
const uint32_t kMagenta = 0xFF00FF;  // 0x00RRGGBB, as the colour table holds it
enum { LABEL_FONT = 1, LABEL_MEASURE_SIZE = 10 };

// Makes the skin's texture on first use; 1 when it has one.
int ensureTexture(ButtonSkin* skin) {
  // Both 0 and -1 mean no texture. A failed creation therefore leads to a new attempt at the next
  // draw.
  if (skin->texture > 0) return 1;
  if (!skin->bitmap) return 0;
  // A key is looked up only for bitmaps with a colour table of 8 bits; -1 stands for no key, also
  // when the table has no magenta. Setting trans after the texture exists has no effect until the
  // texture is freed.
  int32_t key = skin->trans && skBitmapBits(skin->bitmap) == 8 ? skBitmapColorIndex(skin->bitmap, kMagenta) : -1;
  skin->texture = rnNewTextureFromBitmap(skin->bitmap, key);
  if (skin->texture <= 0) return 0;
  float u, v;
  rnGetTextureScale(skin->texture, &u, &v);
  skin->uLeft = 0;
  skin->vTop = v;
  skin->uRight = u;
  skin->vBottom = 0;
  return 1;
}

void controlLabel(PfWindow control, char* text, int size) {
  // Empties the buffer on failure, so callers can test the first character without checking a
  // result.
  if (pfGetWindowText(control, text, size) <= 0) text[0] = 0;
}

// A radio button's or check box's label, 2 pixels on when checked.
void sideLabel(PfWindow control, int32_t x, const PfRect& r, int checked) {
  char text[256];
  controlLabel(control, text, sizeof text);
  if (!text[0]) return;
  // The label's y lies 4 pixels below the middle of the control.
  int32_t y = r.top + (r.bottom - r.top) / 2 + 4;
  if (checked) x += 2, y += 2;
  rnText(text, x, y, rnGetFontSize(LABEL_FONT), kWhite);
}

}  // namespace

void skDrawButtonTexture(ButtonSkin* skin, int32_t state, const char* label, const PfRect* rect) {
  RnRect to = {rect->left, rect->top, rect->right, rect->bottom};
  if (!ensureTexture(skin)) {
    rnFillRect(&to, kBlue);
  } else {
    // Always two stacked states; v runs up from the bitmap's last row.
    float half = skin->vTop / 2;
    // With vTop 0.5, the normal state runs from 0.5 down to 0.25 and the pushed one from 0.25 down
    // to 0.
    RnTexRect tex = state ? RnTexRect{0, half, skin->uRight, 0} : RnTexRect{0, skin->vTop, skin->uRight, half};
    rnDrawTexturedRect(&to, skin->texture, &tex);
  }
  if (!label || !label[0]) return;
  int32_t width = rect->right - rect->left, height = rect->bottom - rect->top;
  // Scales the label rectangle from skin pixels to the drawn size. A skin 100 wide drawn 200 wide
  // has factor 2, and a label from 10 to 90 is centred at (10 + 90) * 2 / 2 = 100. A skin without
  // a size uses factor 1 to avoid dividing by zero.
  float fx = skin->width > 0 ? (float)width / (float)skin->width : 1.0f;
  float fy = skin->stateHeight > 0 ? (float)height / (float)skin->stateHeight : 1.0f;
  int32_t centreX = rect->left + (int32_t)((float)(skin->textLeft + skin->textRight) * fx / 2);
  int32_t centreY = rect->top + (int32_t)((float)(skin->textTop + skin->textBottom) * fy / 2);
  int32_t size = rnGetFontSize(LABEL_FONT);
  int32_t x = centreX - rnTextWidth(label, (int32_t)strlen(label), size) / 2;
  int32_t y = centreY + rnFontHeight(LABEL_MEASURE_SIZE) / 2;
  if (state) x += 2, y += 2;
  rnText(label, x, y, size, kWhite);
}

// Uses the window rectangle, which is in screen coordinates, as the renderer draws in screen
// pixels and not relative to the control.
void skDrawPushButton(PfWindow control, ButtonSkin* skin, int32_t pushed) {
  PfRect r;
  if (!pfGetWindowRect(control, &r)) return;
  char text[256];
  controlLabel(control, text, sizeof text);
  skDrawButtonTexture(skin, pushed ? 1 : 0, text, &r);
}

void skDrawRadioButton(PfWindow control, uint32_t state) {
  PfRect r;
  if (!pfGetWindowRect(control, &r)) return;
  // For a control 40 high the radius is 10, the centre lies 11 pixels from the left and 20 above
  // the bottom, the dot's radius is 5 and the label starts at 42.
  int32_t radius = (r.bottom - r.top) / 4;
  int32_t cx = r.left + radius + 1, cy = r.bottom - 2 * radius;
  // Holding the button down already shows the dot, but the label shifts only once the button is
  // checked.
  int checked = (state & (SK_STATE_CHECKED | SK_STATE_PUSHED)) != 0;
  grFillEllipse(cx, cy, radius, radius, grRgbToPixel(0x80, 0x80, 0x80));
  // Leaves a grey ring 2 pixels wide; a control too small for that stays a plain grey disc.
  if (radius - 2 > 0) grFillEllipse(cx, cy, radius - 2, radius - 2, grRgbToPixel(0xFF, 0xFF, 0xFF));
  if (checked) {
    int32_t dot = (r.bottom - r.top) / 8;
    grFillEllipse(cx, cy, dot, dot, grRgbToPixel(0, 0, 0xFF));
  }
  sideLabel(control, r.left + 4 * radius + 2, r, (state & SK_STATE_CHECKED) != 0);
}

void skDrawCheckBox(PfWindow control, uint32_t state) {
  PfRect r;
  if (!pfGetWindowRect(control, &r)) return;
  // The box takes half the height. With top 0 and bottom 39, h is 40 and q is 10: grey runs from 1
  // to 21 across and 10 to 30 down, with white one pixel inside it.
  int32_t h = r.bottom - r.top + 1, q = h / 4;
  RnRect grey = {r.left + 1, r.top + q, r.left + 2 * q + 1, r.top + 3 * q};
  RnRect white = {grey.left + 1, grey.top + 1, grey.right - 1, grey.bottom - 1};
  rnFillRect(&grey, kGrey);
  rnFillRect(&white, kWhite);
  int checked = (state & SK_STATE_CHECKED) != 0;
  if (checked) {
    uint16_t black = grRgbToPixel(0, 0, 0);
    // The low corner of the tick. In the same example the two strokes run from (3, 17) to (9, 24)
    // and on to (18, 12), counted from the control's top left corner.
    int32_t midX = r.left + q - 1, midY = white.bottom - h / 8;
    grLine(white.left + 1, white.top + 2 * q / 3, midX, midY, black);
    grLine(midX, midY, white.right - 2, white.top + 1, black);
  }
  sideLabel(control, r.left + 4 * q + 2, r, checked);
}
