// Dialog skins: the front-end screens and in-flight dialogs drawn with
// bitmaps instead of system controls. Backgrounds come from the dialog-bitmap
// library, buttons from the button library, where each button bitmap holds
// its states stacked (normal on top) and the string of the same id describes
// it: items FIELD:value separated by "|" (TRANS:0|1, NUMSTATE:n,
// TEXTRECT:top,bottom,left,right). Skins are placed from dialog templates and
// drawn either through the window system's drawing calls (front-end screens)
// or through the 3D renderer (overlay dialogs).
#pragma once
#include "platform/win/pf_gdi.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_winmsg.h"
#include "render/skin_bitmap.h"

#include <cstdint>

// A button's skin; a zero-filled record counts as not loaded.
struct ButtonSkin {
  int32_t width;        // bitmap width in pixels
  int32_t stateHeight;  // height of one state
  int32_t trans;        // 1: magenta is transparent in the texture
  int32_t numState;     // states stacked vertically
  int32_t state;        // the state drawn last (0 normal, 1 pushed)
  int32_t textLeft, textTop, textRight, textBottom;  // label rectangle, pixels of one state
  SkBitmap bitmap;      // 0 when not loaded
  float uLeft, vTop, uRight, vBottom;  // the bitmap inside its texture
  int32_t texture;      // texture slot; -1 (or 0 in a zero record) none
};

enum { SK_ERROR_TEXT = 256, SK_DEF_TEXT = 255 };

// Loads button bitmap `id` of the library and its definition string: 0, or -1
// when the bitmap is missing (the skin then has no bitmap and the defaults).
int skLoadButton(PfResLib module, uint16_t id, ButtonSkin* skin);
// Parses the definition string `id` into the skin: 1, or 0 at the first
// error (fields before it are kept; the text goes to error, 256 bytes, when
// given). A missing or empty string gives 0, an empty text and no change.
int skParseButtonDef(PfResLib module, uint16_t id, ButtonSkin* skin, char* error);
// The same on a definition text (outside bytes: anything may come).
int skParseButtonText(const char* text, ButtonSkin* skin, char* error);
// Deletes the bitmap and frees the texture.
void skFreeButton(ButtonSkin* skin);
void skSetTrans(ButtonSkin* skin, int32_t flag);
void skSetTextRect(ButtonSkin* skin, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Placing windows.
// The front end's skin origin, in the main window's client coordinates.
void skSetOrigin(int32_t x, int32_t y);
// Moves the window to the skin origin with the bitmap's size; -1 without a
// bitmap, else 0.
int skFitWindowToBitmap(PfWindow window, SkBitmap bitmap);
// Gives the window the bitmap's size where it stands; -1 without a bitmap.
int skSizeWindowToBitmap(PfWindow window, SkBitmap bitmap);
// With a bitmap the control takes the skin's size; without one the skin
// takes the control's size and its whole area as label rectangle.
void skPlaceButton(PfWindow control, ButtonSkin* skin);
// Moves every control named by an item of dialog template `id` to the
// item's place and size (dialog units doubled); 0, or -1 when the template
// is missing or damaged (controls placed before the damage stay placed).
int skLayoutDialog(PfResLib module, uint16_t id, PfWindow dialog);

// Drawing through the window system (front-end screens).
// The whole bitmap at (0, 0); 1, or 0 without a bitmap.
int skPaintBackground(PfDC dc, SkBitmap bitmap);
// Loads bitmap id of the library, draws it at (0, 0) and deletes it; 1, or 0
// when it is missing.
int skPaintTitle(PfResLib module, PfDC dc, uint16_t id);
// An owner-drawn button: its state of the skin (a grey rectangle without a
// bitmap) at (0, 0), then the control's text as label.
void skDrawOwnerButton(PfDC dc, PfWindow control, ButtonSkin* skin, int32_t pushed);
// The same with magenta transparent over the background bitmap, taken at the
// control's place in its parent.
void skDrawTransparentButton(PfDC dc, PfWindow control, ButtonSkin* skin, int32_t pushed, SkBitmap background);

// Drawing through the 3D renderer (overlay dialogs), in screen pixels.
// The skin's state 0 or 1 stretched over the rectangle, with the label.
void skDrawButtonTexture(ButtonSkin* skin, int32_t state, const char* label, const PfRect* rect);
void skDrawPushButton(PfWindow control, ButtonSkin* skin, int32_t pushed);
// A button's state word as radio buttons and check boxes report it.
enum { SK_STATE_CHECKED = 0x1, SK_STATE_PUSHED = 0x4 };
void skDrawRadioButton(PfWindow control, uint32_t state);
void skDrawCheckBox(PfWindow control, uint32_t state);

// The items of a dialog template of size bytes: the offset of the first item
// (after the header), and of the item after the one at offset; -1 when the
// template ends first.
int32_t uiFirstDialogItem(const uint8_t* tmpl, uint32_t size);
int32_t uiNextDialogItem(const uint8_t* tmpl, uint32_t size, int32_t item);
