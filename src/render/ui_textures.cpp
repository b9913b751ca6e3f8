/*
 * Loads and frees the interface's textures and fonts as one set, with the release also registered
 * to run at exit.
 */
#include "render/ui_textures.h"

#include "core/alloc.h"
#include "render/texture.h"
#include "render/texture_font.h"

static int32_t gUiTextures[RN_UI_TEXTURES] = {-1, -1};

int rnLoadUiTextures() {
  utAtExit(rnFreeUiTextures);
  gUiTextures[RN_UI_DIALOG_BACK] = rnLoadTexture("dlgback.bmp", nullptr, -1);
  gUiTextures[RN_UI_CURSOR] = rnLoadTexture("cursor.bmp", nullptr, 0);
  rnLoadTextFonts();
  return 0;
}

void rnFreeUiTextures() {
  utRemoveExitHook(rnFreeUiTextures);
  rnFreeTextFonts();
  for (int32_t& slot : gUiTextures) {
    if (slot > 0) rnFreeTexture(slot);
    // A slot of -1 keeps a second call from freeing it again.
    slot = -1;
  }
}

int32_t rnGetUiTexture(int32_t index) { return index >= 0 && index < RN_UI_TEXTURES ? gUiTextures[index] : -1; }
