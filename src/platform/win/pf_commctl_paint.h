// The drawing subset's painters of the common controls and of check boxes,
// radio buttons, group boxes and list boxes: the defaults of the painter
// table (pf_commctl.h). Each draws the whole control into its canvas from
// what the control answers to its messages. Their backgrounds are the
// parent's choice as for the plain controls (pf_control_paint.h): check
// boxes, radio buttons, group boxes, tab controls and trackbars ask with
// WM_CTLCOLORSTATIC, combo boxes with WM_CTLCOLOREDIT, list boxes and list
// views with WM_CTLCOLORLISTBOX.
#pragma once
#include "platform/win/pf_gdi.h"

void pfPaintCombo(PfWindow combo, PfDC dc);
void pfPaintTab(PfWindow tab, PfDC dc);
void pfPaintTrackbar(PfWindow trackbar, PfDC dc);
void pfPaintUpDown(PfWindow updown, PfDC dc);
void pfPaintListView(PfWindow list, PfDC dc);
void pfPaintProgress(PfWindow bar, PfDC dc);
void pfPaintCheckBox(PfWindow button, PfDC dc);
void pfPaintRadio(PfWindow button, PfDC dc);
void pfPaintGroupBox(PfWindow button, PfDC dc);
void pfPaintListBox(PfWindow list, PfDC dc);

// Shared pieces: a raised or sunken bevel, a vertical scroll bar as the
// list reports it (SBM_GETSCROLLINFO), a triangle pointing up or down.
void pfDrawBevel(PfDC dc, PfRect r, int raised);
void pfDrawScrollBar(PfWindow list, PfDC dc);
void pfDrawArrow(PfDC dc, PfRect r, int up, uint32_t rgb);
void pfDrawFocus(PfDC dc, PfRect r);
