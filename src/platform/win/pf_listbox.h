// The standard "ListBox" control of dialogs: a single-selection list of text
// rows (one row per 16 pixels from the first row shown). A click or the
// arrow, Home, End and page keys choose a row and tell the parent with
// LBN_SELCHANGE; a double click sends LBN_DBLCLK (WM_COMMAND, control id in
// the low word). With WS_VSCROLL a scroll bar shows while the rows do not
// all fit (pf_commctl.h: SBM_GETSCROLLINFO tells where).
#pragma once
#include "platform/win/pf_winmsg.h"

enum : uint32_t {
  LB_ADDSTRING = 0x0180,    // lParam: the text; the new row's index, or LB_ERRSPACE when memory fails
  LB_RESETCONTENT = 0x0184,
  LB_SETCURSEL = 0x0186,    // wParam: the row (-1: none); LB_ERR for a row out of range
  LB_GETCURSEL = 0x0188,    // the chosen row, or LB_ERR
  LB_GETTEXT = 0x0189,      // wParam: the row, lParam: a buffer of PF_LIST_TEXT bytes; the length, or LB_ERR
  LB_GETCOUNT = 0x018B,
  LB_GETTOPINDEX = 0x018E,  // the first row shown
  LB_GETHORIZONTALEXTENT = 0x0193,
  LB_SETHORIZONTALEXTENT = 0x0194,  // wParam: the rows' width in pixels (kept; nothing scrolls sideways)
  LB_SETTOPINDEX = 0x0197,
};
enum { LB_ERR = -1, LB_ERRSPACE = -2, LBN_SELCHANGE = 1, LBN_DBLCLK = 2 };
// A list box holds as many rows as it is given (each cut to PF_LIST_TEXT - 1
// characters), and as many list boxes live as the dialogs make.
enum { PF_LIST_TEXT = 256, PF_LIST_ROW_HEIGHT = 16 };

// The window procedure of the class (registered by pfRegisterControls).
PfResult pfListBoxProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp);
