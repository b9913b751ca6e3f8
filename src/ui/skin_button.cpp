// Loading, freeing and placing button skins.
#include "ui/skin.h"

#include "platform/win/pf_window.h"
#include "render/texture.h"

int skLoadButton(PfResLib module, uint16_t id, ButtonSkin* skin) {
  *skin = ButtonSkin{};
  // Two states are the default, and the sizes below are halved to match before the definition is
  // read. A bitmap 64 high gives states of 32; with NUMSTATE:1 the single state gets all 64.
  skin->numState = 2;
  skin->texture = -1;
  skin->bitmap = skLoadBitmap(module, pfResNum(id), nullptr);
  int32_t width = 0, height = 0;
  if (!skBitmapSize(skin->bitmap, &width, &height)) return -1;
  skin->width = width;
  skin->stateHeight = height / 2;
  skin->textRight = width;
  skin->textBottom = height / 2;
  skParseButtonDef(module, id, skin, nullptr);  // a faulty definition keeps what came before the fault
  if (skin->numState == 1) {
    skin->stateHeight = height;
    skin->textBottom = height;
  }
  return 0;
}

void skFreeButton(ButtonSkin* skin) {
  skDeleteBitmap(skin->bitmap);
  skin->bitmap = 0;
  // Slot 0 is what a zero-filled record holds, so only positive slots are freed. Resetting both
  // fields lets the skin be freed again without harm.
  if (skin->texture > 0) rnFreeTexture(skin->texture);
  skin->texture = -1;
}

void skSetTrans(ButtonSkin* skin, int32_t flag) { skin->trans = flag; }

void skSetTextRect(ButtonSkin* skin, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  skin->textLeft = left;
  skin->textTop = top;
  skin->textRight = right;
  skin->textBottom = bottom;
}

void skPlaceButton(PfWindow control, ButtonSkin* skin) {
  if (skin->bitmap) {
    pfSetWindowPos(control, HWND_TOP, 0, 0, skin->width, skin->stateHeight, SWP_NOMOVE | SWP_NOZORDER);
    return;
  }
  PfRect r;
  // A client rectangle starts at (0, 0), so right and bottom are the width and height. If the call
  // fails, the skin keeps its old values.
  if (!pfGetClientRect(control, &r)) return;
  skin->width = r.right;
  skin->stateHeight = r.bottom;
  skSetTextRect(skin, 0, 0, r.right, r.bottom);
}
