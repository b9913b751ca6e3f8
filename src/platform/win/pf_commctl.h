// The common controls of dialogs beyond the plain ones (pf_controls.h):
// drop-down list combo box, tab control, trackbar, up-down, list view in
// report mode, progress bar, and the scroll bars of lists. Their numbers,
// records and notifications are those the program's pages are written
// against. Controls tell their parent of changes with WM_COMMAND (combo box),
// WM_NOTIFY (wParam the control id, lParam an NMHDR that starts a larger
// record) or WM_HSCROLL / WM_VSCROLL (trackbar, up-down).
//
// Logic and looks are apart: each class paints through the painter table
// (pfSetControlPainter), so a caller that draws controls its own way puts its
// painters there and keeps every rule of keyboard, mouse and messages. A
// caller that paints somewhere else altogether (another frame, another
// time) subclasses the control, answers WM_PAINT with pfValidateRect, and
// reads what to draw from the control: BM_GETSTATE, CB_GETCURSEL,
// CB_GETLBTEXT, CB_GETDROPPEDSTATE, CB_GETDROPPEDCONTROLRECT,
// CB_GETHIGHLIGHT, SBM_GETSCROLLINFO (lists' bars), TCM_GETITEMRECT,
// TCM_GETITEM, TCM_GETCURSEL, TBM_GETTHUMBRECT, TBM_GETCHANNELRECT,
// UDM_GETPRESSED, LVM_GETCOLUMN, LVM_GETITEMTEXT, LVM_GETITEMSTATE,
// PBM_GETPOS and PBM_GETRANGE.
#pragma once
#include "platform/win/pf_winmsg.h"

enum : uint32_t {
  WM_HSCROLL = 0x0114,
  WM_VSCROLL = 0x0115,
};

// Class names (also the names a dialog template gives).
#define PF_WC_COMBOBOX "ComboBox"
#define PF_WC_TABCONTROL "SysTabControl32"
#define PF_WC_TRACKBAR "msctls_trackbar32"
#define PF_WC_UPDOWN "msctls_updown32"
#define PF_WC_LISTVIEW "SysListView32"
#define PF_WC_PROGRESS "msctls_progress32"

// The header of every WM_NOTIFY record.
struct PfNmHdr {
  PfWindow from;
  uintptr_t idFrom;
  int32_t code;
};
enum { NM_CLICK = -2, NM_DBLCLK = -3, NM_RETURN = -4, NM_SETFOCUS = -7, NM_KILLFOCUS = -8 };

// Scroll codes of WM_HSCROLL / WM_VSCROLL (low word of wParam; the high word
// holds the position for the thumb codes) and of the trackbar's TB_ names.
enum {
  SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5,
  SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8,
  TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4, TB_THUMBTRACK = 5,
  TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8,
};

// Scroll-bar state a list reports (SBM_GETSCROLLINFO, lParam this record):
// the first row shown, rows in all and rows that fit; `shown` is 1 when the
// list draws its bar (SB_VERT in wParam; 0 for none).
struct PfScrollInfo {
  int32_t top, count, page, shown;
  PfRect bar;  // client rectangle of the bar when shown
};
enum : uint32_t { SBM_GETSCROLLINFO = 0x00EA };
enum { SB_VERT = 1, PF_SCROLL_WIDTH = 16, PF_SCROLL_ARROW = 16, PF_SCROLL_THUMB_LENGTH = 16 };

// ---- Combo box (the drop-down list kind) ----
enum : uint32_t { CBS_DROPDOWNLIST = 0x0003 };
enum : uint32_t {
  CB_ADDSTRING = 0x0143,       // lParam text: the index, or CB_ERRSPACE
  CB_DELETESTRING = 0x0144,    // the count left, or CB_ERR
  CB_GETCOUNT = 0x0146,
  CB_GETCURSEL = 0x0147,       // the chosen item or CB_ERR
  CB_GETLBTEXT = 0x0148,       // wParam item, lParam buffer of PF_COMBO_TEXT: the length or CB_ERR
  CB_GETLBTEXTLEN = 0x0149,
  CB_INSERTSTRING = 0x014A,    // wParam index (-1: the end)
  CB_RESETCONTENT = 0x014B,
  CB_FINDSTRINGEXACT = 0x0158, // wParam the item before the first looked at (-1: all), lParam text
  CB_SELECTSTRING = 0x014D,    // chooses the first item starting with the text (case-blind)
  CB_SETCURSEL = 0x014E,       // -1 clears; CB_ERR for an index out of range
  CB_SHOWDROPDOWN = 0x014F,
  CB_GETITEMDATA = 0x0150,
  CB_SETITEMDATA = 0x0151,
  CB_GETDROPPEDCONTROLRECT = 0x0152,  // lParam PfRect: the dropped list, screen coordinates
  CB_GETDROPPEDSTATE = 0x0157,
  CB_GETTOPINDEX = 0x015B,
  CB_GETHIGHLIGHT = 0x01F0,    // this system's: the highlighted item of the dropped list
};
enum { CB_ERR = -1, CB_ERRSPACE = -2 };
enum { CBN_SELCHANGE = 1, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8,
       CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10 };
enum { PF_COMBO_ITEMS = 128, PF_COMBO_TEXT = 80, PF_COMBOS = 32, PF_COMBO_FIELD_HEIGHT = 22, PF_ITEM_HEIGHT = 16 };

// ---- Tab control ----
struct PfTcItem {
  uint32_t mask, state, stateMask;
  char* text;  // TCIF_TEXT: the label (TCM_GETITEM copies it into text, textMax bytes)
  int32_t textMax, image;
  PfLParam param;  // TCIF_PARAM
};
enum : uint32_t { TCIF_TEXT = 0x0001, TCIF_PARAM = 0x0008 };
enum : uint32_t {
  TCM_GETITEMCOUNT = 0x1304,
  TCM_GETITEM = 0x1305,
  TCM_SETITEM = 0x1306,
  TCM_INSERTITEM = 0x1307,     // wParam index: the index given, or -1
  TCM_DELETEITEM = 0x1308,
  TCM_DELETEALLITEMS = 0x1309,
  TCM_GETITEMRECT = 0x130A,    // wParam index, lParam PfRect (client coordinates)
  TCM_GETCURSEL = 0x130B,
  TCM_SETCURSEL = 0x130C,      // no notification; the previous selection or -1
  TCM_ADJUSTRECT = 0x1328,     // wParam 1: display area to window rectangle; 0: the reverse
  TCM_GETCURFOCUS = 0x132F,
};
enum { TCN_SELCHANGE = -551, TCN_SELCHANGING = -552 };
enum { PF_TAB_ITEMS = 16, PF_TAB_TEXT = 64, PF_TABS = 16, PF_TAB_HEIGHT = 22, PF_TAB_PAD = 12 };

// ---- Trackbar ----
enum : uint32_t { TBS_HORZ = 0x0000, TBS_VERT = 0x0002 };
enum : uint32_t {
  TBM_GETPOS = 0x0400, TBM_GETRANGEMIN = 0x0401, TBM_GETRANGEMAX = 0x0402,
  TBM_SETPOS = 0x0405,       // wParam 1 redraws, lParam the position; no notification
  TBM_SETRANGE = 0x0406,     // lParam low word min, high word max
  TBM_SETRANGEMIN = 0x0407, TBM_SETRANGEMAX = 0x0408,
  TBM_SETPAGESIZE = 0x0415, TBM_GETPAGESIZE = 0x0416,  // set: lParam size, previous size back
  TBM_SETLINESIZE = 0x0417, TBM_GETLINESIZE = 0x0418,
  TBM_GETTHUMBRECT = 0x0419, TBM_GETCHANNELRECT = 0x041A,  // lParam PfRect, client coordinates
};
enum { PF_TRACKBARS = 128, PF_THUMB_LONG = 10, PF_THUMB_SHORT = 20, PF_CHANNEL_MARGIN = 8 };

// ---- Up-down ----
enum : uint32_t { UDS_WRAP = 0x0001, UDS_SETBUDDYINT = 0x0002, UDS_ALIGNRIGHT = 0x0004, UDS_ALIGNLEFT = 0x0008,
                  UDS_AUTOBUDDY = 0x0010, UDS_ARROWKEYS = 0x0020, UDS_HORZ = 0x0040, UDS_NOTHOUSANDS = 0x0080 };
enum : uint32_t {
  UDM_SETRANGE = 0x0465,  // lParam low word the upper end, high word the lower end
  UDM_GETRANGE = 0x0466,
  UDM_SETPOS = 0x0467,    // lParam low word; the previous position
  UDM_GETPOS = 0x0468,    // the position in the low word; the high word non-zero when the buddy's text is not one
  UDM_SETBUDDY = 0x0469, UDM_GETBUDDY = 0x046A,
  UDM_SETRANGE32 = 0x046F,  // wParam lower, lParam upper
  UDM_GETRANGE32 = 0x0470,  // wParam, lParam: int32_t* lower, upper
  UDM_SETPOS32 = 0x0471, UDM_GETPOS32 = 0x0472,  // GETPOS32: lParam int32_t* set non-zero on an error
};
enum : uint32_t { UDM_GETPRESSED = 0x047F };  // this system's: 1 the up arrow held, 2 the down one, else 0
struct PfNmUpDown {
  PfNmHdr hdr;
  int32_t pos, delta;
};
enum { UDN_DELTAPOS = -722 };  // a non-zero answer refuses the change
enum { PF_UPDOWNS = 32, PF_UPDOWN_WIDTH = 16 };

// ---- List view (report mode) ----
enum : uint32_t { LVS_REPORT = 0x0001, LVS_SINGLESEL = 0x0004, LVS_SHOWSELALWAYS = 0x0008, LVS_NOSORTHEADER = 0x8000 };
struct PfLvItem {
  uint32_t mask;
  int32_t item, subItem;
  uint32_t state, stateMask;
  char* text;
  int32_t textMax, image;
  PfLParam param;
};
struct PfLvColumn {
  uint32_t mask;
  int32_t fmt, cx;
  char* text;
  int32_t textMax, subItem;
};
enum : uint32_t { LVIF_TEXT = 0x0001, LVIF_PARAM = 0x0004, LVIF_STATE = 0x0008 };
enum : uint32_t { LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002 };
enum : uint32_t { LVCF_FMT = 0x0001, LVCF_WIDTH = 0x0002, LVCF_TEXT = 0x0004, LVCF_SUBITEM = 0x0008 };
enum : uint32_t { LVNI_ALL = 0x0000, LVNI_FOCUSED = 0x0001, LVNI_SELECTED = 0x0002 };
// Colours are 0x00RRGGBB as the drawing calls take them; CLR_NONE (the
// default) keeps the window colours and the parent's WM_CTLCOLORLISTBOX brush.
enum : uint32_t { CLR_NONE = 0xFFFFFFFF };
enum : uint32_t {
  LVM_GETBKCOLOR = 0x1000,
  LVM_SETBKCOLOR = 0x1001,  // lParam the rows' background
  LVM_GETITEMCOUNT = 0x1004,
  LVM_GETITEM = 0x1005,
  LVM_SETITEM = 0x1006,
  LVM_INSERTITEM = 0x1007,    // the new row's index, or -1
  LVM_DELETEITEM = 0x1008,
  LVM_DELETEALLITEMS = 0x1009,
  LVM_GETNEXTITEM = 0x100C,   // wParam start (-1: from the top), lParam LVNI_
  LVM_ENSUREVISIBLE = 0x1013,
  LVM_GETCOLUMN = 0x1019,
  LVM_INSERTCOLUMN = 0x101B,
  LVM_GETCOLUMNWIDTH = 0x101D,
  LVM_SETCOLUMNWIDTH = 0x101E,
  LVM_GETTOPINDEX = 0x1027,
  LVM_GETTEXTCOLOR = 0x1023,
  LVM_SETTEXTCOLOR = 0x1024,  // lParam the text of rows not chosen
  LVM_GETCOUNTPERPAGE = 0x1028,
  LVM_SETITEMSTATE = 0x102B,  // wParam row (-1: every row), lParam PfLvItem with state and stateMask
  LVM_GETITEMSTATE = 0x102C,  // wParam row, lParam mask
  LVM_GETITEMTEXT = 0x102D,   // wParam row, lParam PfLvItem (subItem, text, textMax): the length
  LVM_SETITEMTEXT = 0x102E,
  LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036,
};
struct PfNmListView {
  PfNmHdr hdr;
  int32_t item, subItem;
  uint32_t newState, oldState, changed;
  PfPoint action;
  PfLParam param;
};
struct PfNmLvKeyDown {
  PfNmHdr hdr;
  uint16_t vkey;
  uint32_t flags;
};
enum { LVN_ITEMCHANGING = -100, LVN_ITEMCHANGED = -101, LVN_COLUMNCLICK = -108, LVN_KEYDOWN = -155 };
enum { PF_LISTVIEWS = 4, PF_LV_ROWS = 160, PF_LV_COLUMNS = 4, PF_LV_TEXT = 48, PF_LV_HEADER = 20 };

// ---- Progress bar ----
enum : uint32_t {
  PBM_SETRANGE = 0x0401,  // lParam low word min, high word max; the old range back the same way
  PBM_SETPOS = 0x0402,    // the previous position
  PBM_DELTAPOS = 0x0403,
  PBM_SETSTEP = 0x0404,
  PBM_STEPIT = 0x0405,    // wraps to the minimum past the maximum
  PBM_SETRANGE32 = 0x0406,
  PBM_GETRANGE = 0x0407,  // wParam 1: the minimum, else the maximum
  PBM_GETPOS = 0x0408,
};

// The painter table: one painter per control kind, called with the
// control's device context from its WM_PAINT. Null paints nothing (the
// control is still validated). pfSetControlPainter returns the one replaced.
enum PfControlKind {
  PF_PAINT_COMBO, PF_PAINT_TAB, PF_PAINT_TRACKBAR, PF_PAINT_UPDOWN, PF_PAINT_LISTVIEW, PF_PAINT_PROGRESS,
  PF_PAINT_CHECKBOX, PF_PAINT_RADIO, PF_PAINT_GROUPBOX, PF_PAINT_LISTBOX, PF_PAINT_KINDS
};
typedef void (*PfControlPainter)(PfWindow control, PfDC dc);
PfControlPainter pfSetControlPainter(PfControlKind kind, PfControlPainter painter);
PfControlPainter pfGetControlPainter(PfControlKind kind);
// Puts the drawing subset's painters back in the table.
void pfResetControlPainters();
// Calls the kind's painter between pfBeginPaint and pfEndPaint.
void pfPaintControl(PfWindow control, PfControlKind kind);

// Registers the common control classes (pfRegisterControls does it too).
void pfRegisterCommonControls();

// Mouse capture: mouse input goes to the window that holds it (in its client
// coordinates) until released; the previous holder comes back.
PfWindow pfSetCapture(PfWindow window);
void pfReleaseCapture();
PfWindow pfGetCapture();

// Small helpers every control uses: the id-and-code WM_COMMAND to the
// parent, a WM_NOTIFY record's header filled and sent (the parent's answer
// comes back), the mouse point of a message's lParam.
void pfNotifyCommand(PfWindow control, int code);
PfResult pfNotifyParent(PfWindow control, int32_t code, PfNmHdr* hdr);
PfPoint pfPointOf(PfLParam lParam);
inline PfLParam pfMakeLong(int32_t low, int32_t high) {
  return (PfLParam)(int32_t)(((uint32_t)high << 16) | ((uint32_t)low & 0xFFFF));
}
