// How the plain standard controls look: the dialog's face, push buttons,
// static text, one-line edit fields and the list box's frame, drawn with the
// drawing subset (pf_gdi.h) into the control's own canvas. Text is the stock
// font (a 14-pixel cell), which fits the template layout of two pixels a
// dialog unit.
//
// Before a static, an edit field or a list box fills its background it asks
// its parent with WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT or WM_CTLCOLORLISTBOX
// (wParam the context, lParam the control): an answer that is a brush fills
// the background, and the parent may set the text colour on the context. A
// dialog asks itself with WM_CTLCOLORDLG when its procedure leaves
// WM_ERASEBKGND alone.
#pragma once
#include "platform/win/pf_gdi.h"

enum : uint32_t {
  PF_FACE_COLOR = 0xC0C0C0,       // dialogs, buttons and static text
  PF_LIGHT_COLOR = 0xFFFFFF,      // the lit edges of bevels
  PF_SHADOW_COLOR = 0x808080,     // the shaded edges of bevels; disabled text
  PF_DARK_COLOR = 0x000000,       // outer shaded edges, the default button's frame
  PF_WINDOW_COLOR = 0xFFFFFF,     // inside edit fields and lists
  PF_TEXT_COLOR = 0x000000,
  PF_SELECTION_COLOR = 0x000080,  // the chosen row of a list, with the selected text colour
  PF_SELECTED_TEXT_COLOR = 0xFFFFFF,
};

// Fills the rectangle with a colour; 1, or 0 when no brush could be made.
int pfFillColor(PfDC dc, const PfRect* rect, uint32_t rgb);
// The inner edge of a sunken frame along the inside of the rectangle: the
// outer edge is the control's thin border (WS_BORDER), which the dialog's
// face draws.
void pfDrawInnerEdge(PfDC dc, const PfRect* rect);
// Readies the context for the control's text (stock font, transparent, text
// colour) and fills the client area with the parent's answer to ctlColor,
// else with rgb.
void pfPaintControlBackground(PfWindow control, PfDC dc, uint32_t ctlColor, uint32_t rgb);

// WM_ERASEBKGND of a dialog: the brush the dialog answers WM_CTLCOLORDLG
// with, else the face colour, and the thin borders of its WS_BORDER controls
// as the outer edges of sunken frames. Answers 1 (erased).
PfResult pfEraseDialogFace(PfWindow dialog, PfDC dc);
// A push button: raised (sunken while pressed, the label one pixel down and
// right), a dark frame round a default button, the label centred (grey when
// disabled), a dotted focus rectangle while it has the focus. A checked
// push-like check box or radio button is sunken, filled with the selection
// colour under a label in the selected text colour.
void pfPaintPushButton(PfWindow button, PfDC dc, int pressed);
// Static text by its SS_ style: left, centred or right, broken into lines at
// blanks within the width unless the style says no wrapping.
void pfPaintStatic(PfWindow control, PfDC dc);
// An edit field: a white box (sunken with WS_BORDER), its text (stars for
// ES_PASSWORD) and, while focused, the caret after the last character; when
// the text is wider than the box its first characters are left out so the
// caret stays in view.
void pfPaintEdit(PfWindow edit, PfDC dc);
