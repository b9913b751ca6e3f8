/*
 * Draws the mouse cursor as one opaque textured quad whose top left corner sits at the pointer
 * position, unless it is hidden or has no texture.
 */
#include "render/display_input.h"
#include "render/render_state.h"
#include "render/screen_rect.h"
#include "render/texture.h"
#include "render/ui_textures.h"
#include "platform/win/pf_queue.h"

enum { CURSOR_SPAN = 15 };  // the quad's far corner from the hot spot

void rnDrawCursor() {
  int32_t slot = rnGetUiTexture(RN_UI_CURSOR);
  if (grCursorHidden() || slot <= 0) return;
  PfPoint at;
  pfGetCursorPos(&at);
  rnBindTexture(slot, RN_BIND_UI);
  // Nearest filtering keeps the cursor's texels sharp; linear is put back afterwards for later
  // draws.
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_NEAREST);
  rnSetRenderState(RN_RS_TEXTUREMIN, RN_FILTER_NEAREST);
  RnRect quad = {at.x, at.y, at.x + CURSOR_SPAN, at.y + CURSOR_SPAN};
  rnDrawQuad(&quad, nullptr, RN_OPAQUE, RN_OPAQUE, RN_OPAQUE, RN_OPAQUE, 0, 0, 0, 0);
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_LINEAR);
  rnSetRenderState(RN_RS_TEXTUREMIN, RN_FILTER_LINEAR);
  rnUnbindTexture();
}
