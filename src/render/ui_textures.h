// The interface's two loose textures, the dialog background "dlgback.bmp"
// and the mouse cursor "cursor.bmp" (palette index 0 transparent), loaded at
// the session start, and the cursor drawn over each frame.
#pragma once
#include <cstdint>

enum { RN_UI_DIALOG_BACK = 0, RN_UI_CURSOR = 1, RN_UI_TEXTURES = 2 };

// Loads both textures (a missing file leaves its slot at -1), then the text
// fonts. 0.
int rnLoadUiTextures();
// Frees the text fonts and both textures.
void rnFreeUiTextures();
// The slot of texture index (RN_UI_...), -1 when not loaded.
int32_t rnGetUiTexture(int32_t index);

// The cursor texture as a 16 x 16 quad at the mouse position, point-filtered;
// nothing while the display's cursor is hidden or without the texture.
void rnDrawCursor();
