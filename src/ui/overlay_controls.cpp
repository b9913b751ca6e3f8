/*
 * Replaces the window procedures of standard controls so that the renderer, and not the window
 * system, draws them. uiTakeOverControl finds the kind from the class name, stores the system's
 * procedure and installs a thin one that leads to controlProc. There UIM_PAINT goes to a painter
 * for the kind, list boxes get their own scrolling, and most other messages pass on to the stored
 * procedure, which still holds text, selection and check state. A list's scroll state lives in its
 * window's user word, while the stored procedures and the button art are shared by all controls
 * through gControls.
 */
#include "ui/overlay_controls.h"

#include "core/clock.h"
#include "core/program_vars.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/overlay.h"
#include "render/pixel_format.h"
#include "render/screen_rect.h"
#include "render/texture_font.h"
#include "ui/overlay_commctl.h"
#include "ui/overlay_dialog.h"
#include "ui/skin.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint32_t {
  BS_CHECKBOX = 0x2,
  BS_AUTOCHECKBOX = 0x3,
  BS_RADIOBUTTON = 0x4,
  BS_GROUPBOX = 0x7,
  BS_AUTORADIOBUTTON = 0x9,
  LBS_OWNERDRAWFIXED = 0x10,
  LBS_OWNERDRAWVARIABLE = 0x20,
  STATIC_OWNER_DRAW = 0xB,  // the low four bits of a static that offers owner drawing
  STATIC_TYPE_BITS = 0xF,
};
// The list's user word: the pressed part of its scroll bar (low 16 bits),
// the template's scroll-bar style bits, and the top row (bits 22 and up).
enum : uint32_t { SCROLL_PART_BITS = 0xFFFF, TOP_SHIFT = 22, TOP_BITS = 0x3FF };
// The order matters: pressBar uses these values as indexes into its table of steps.
enum { PART_NONE, PART_UP, PART_DOWN, PART_THUMB, PART_PAGE_UP, PART_PAGE_DOWN };
enum { SCROLL_SIDE = 16, SCROLL_THUMB = 16, PAGE_ROWS = 5, SKIN_SCROLL_UPPER = 108, SKIN_SCROLL_LOWER = 109 };
enum { SKIN_PUSH_BUTTON = 103, SKIN_TAB = 107, TEXT_FONT = 1, LINE_MEASURE_SIZE = 10, MAX_TEXT = 256, CARET_WIDTH = 2,
       TRANSLUCENT = 128, BLINK_PERIOD = 1000, BLINK_ON_AFTER = 500 };

// Procedures are stored by kind and not by window, since windows of one class start with the same
// system procedure. Each skin is loaded on first use and dropped when a control that uses it is
// destroyed.
struct Controls {
  PfWndProc systemProc[UI_CONTROL_KINDS];  // the window system's procedure of each kind
  UiSharedSkin pushSkin;                   // skin 103
  UiSharedSkin scrollUpper, scrollLower;   // skins 108 and 109: arrows and thumb
  UiSharedSkin tabSkin;                    // skin 107
  // Lasts for one list: paintList clears it when it ends.
  int32_t plainListText;
};
Controls gControls;

// Indexed by UiControlKind and parallel to kProcs; a new kind needs an entry at the same place in
// both.
const char* const kClassNames[UI_CONTROL_KINDS] = {nullptr,    "Button",          "Static",
                                                   "Edit",     "ListBox",         "ComboBox",
                                                   "SysTabControl32", "msctls_trackbar32", "msctls_updown32"};

RnRect rnRect(const PfRect& r) { return RnRect{r.left, r.top, r.right, r.bottom}; }

int32_t textSize() { return rnGetFontSize(TEXT_FONT); }

uint32_t styleOf(PfWindow w) { return (uint32_t)pfGetWindowLong(w, GWL_STYLE); }

// The dialog may replace the colours in q while it handles the message; colours it leaves alone
// come back as the defaults passed in.
ColorQuery askColors(PfWindow control, uint32_t message, int32_t item, uint32_t text, uint32_t back) {
  ColorQuery q = {item, text, back};
  pfSendMessage(pfGetParent(control), message, (PfWParam)pfGetWindowLong(control, GWL_ID), (PfLParam)&q);
  return q;
}

// Offers the control (item -1) or one item to its dialog: 1 when it drew it.
int offerDrawing(PfWindow control, int32_t item, uint32_t state, const PfRect& rect) {
  OwnerDrawRequest req = {};
  req.controlId = (uint32_t)pfGetWindowLong(control, GWL_ID);
  req.item = item;
  req.state = state;
  req.control = control;
  req.rect = rect;
  return pfSendMessage(pfGetParent(control), UIM_DRAWITEM, 0, (PfLParam)&req) != 0;
}

// The type bits of the style choose the drawing. Check boxes, radio buttons and group boxes finish
// inside the switch; the other types, and an owner-drawn button that its dialog declined, end as a
// push button.
void paintButton(PfWindow w) {
  PfRect r;
  pfGetWindowRect(w, &r);
  ColorQuery colors = askColors(w, UIM_BUTTONCOLORS, -1, UI_COLOR_TEXT, UI_COLOR_BACK);
  uint32_t type = styleOf(w) & BS_TYPEMASK;
  uint32_t state = (uint32_t)pfSendMessage(w, BM_GETSTATE, 0, 0);
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return skDrawCheckBox(w, state & (SK_STATE_CHECKED | SK_STATE_PUSHED));
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return skDrawRadioButton(w, state & (SK_STATE_CHECKED | SK_STATE_PUSHED));
    case BS_GROUPBOX: {
      uint16_t white = grRgbToPixel(0xFF, 0xFF, 0xFF);
      grLine(r.left, r.top, r.right, r.top, white);
      grLine(r.right, r.top, r.right, r.bottom, white);
      grLine(r.right, r.bottom, r.left, r.bottom, white);
      grLine(r.left, r.bottom, r.left, r.top, white);
      char text[MAX_TEXT];
      if (pfGetWindowText(w, text, sizeof text) > 0) rnText(text, r.left + 2, r.top + 16, textSize(), colors.text);
      return;
    }
    case BS_OWNERDRAW: {
      // A button that is pushed or checked counts as selected; a checked one carries the checked
      // flag as well.
      uint32_t odState = (state & (SK_STATE_CHECKED | SK_STATE_PUSHED)) ? UI_ODS_SELECTED : 0;
      if (state & SK_STATE_CHECKED) odState |= UI_ODS_CHECKED;
      if (offerDrawing(w, -1, odState, r)) return;
      break;
    }
    default:
      break;
  }
  skDrawPushButton(w, uiUseSharedSkin(&gControls.pushSkin, SKIN_PUSH_BUTTON), (state & BST_PUSHED) ? 1 : 0);
}

void paintStatic(PfWindow w) {
  PfRect r;
  pfGetWindowRect(w, &r);
  ColorQuery colors = askColors(w, UIM_STATICCOLORS, -1, UI_COLOR_TEXT, UI_COLOR_BACK);
  // Only statics of the owner-draw type are offered to the dialog; if it declines, the text is
  // drawn as usual.
  if ((styleOf(w) & STATIC_TYPE_BITS) == STATIC_OWNER_DRAW && offerDrawing(w, -1, 0, r)) return;
  char text[MAX_TEXT];
  if (pfGetWindowText(w, text, sizeof text) <= 0) return;
  int32_t lineHeight = rnFontHeight(LINE_MEASURE_SIZE);
  int32_t y = r.top + lineHeight;
  // y is the bottom of the text line, so it starts one line height below the top, and lines past
  // the control's lower edge are not drawn.
  for (char* line = text; line && y <= r.bottom; y += lineHeight) {
    char* end = line + strcspn(line, "\r\n");
    // The text is cut in place. keep remembers whether a line break or the end of the text stood
    // here, and so whether another line follows.
    char keep = *end;
    *end = 0;
    if (*line) rnText(line, r.left + 2, y, textSize(), colors.text);
    line = keep ? end + 1 : nullptr;
  }
}

void paintEdit(PfWindow w) {
  PfRect r;
  pfGetWindowRect(w, &r);
  ColorQuery colors = askColors(w, UIM_EDITCOLORS, -1, UI_COLOR_TEXT, UI_COLOR_BACK);
  RnRect face = rnRect(r);
  rnFillRect(&face, colors.back);
  char text[MAX_TEXT];
  int32_t length = pfGetWindowText(w, text, sizeof text);
  // A failed read counts as empty text, which keeps the index and the fill length below from going
  // negative.
  if (length < 0) length = 0;
  // A password is never shown in clear.
  if (styleOf(w) & ES_PASSWORD) memset(text, '*', (size_t)length);
  text[length] = 0;
  int32_t size = textSize();
  if (length) rnText(text, r.left + 2, r.bottom - 4, size, colors.text);
  if (pfGetFocus() != w || !uiCaretVisible(gClock.nowMs)) return;
  // The caret stands after the text, where the window system's edit field
  // types the next character.
  int32_t x = r.left + 2 + rnTextWidth(text, length, size);
  RnRect caret = {x, r.bottom - 16, x + CARET_WIDTH, r.bottom - 4};
  rnFillRectAlpha(&caret, TRANSLUCENT, UI_COLOR_TEXT);
}

uint32_t userWord(PfWindow list) { return (uint32_t)pfGetWindowLong(list, GWL_USERDATA); }

void setUserWord(PfWindow list, uint32_t word) { pfSetWindowLong(list, GWL_USERDATA, (PfLParam)word); }

// For example, top row 5 with the vertical bar's bit is the word 0x01600000; shifted right by 22
// it gives 5, and the lower bits fall away.
int32_t topRow(PfWindow list) { return (int32_t)(userWord(list) >> TOP_SHIFT & TOP_BITS); }

int32_t rowCount(PfWindow list) { return (int32_t)pfSendMessage(list, LB_GETCOUNT, 0, 0); }

void setTopRow(PfWindow list, int32_t top) {
  int32_t count = rowCount(list);
  // The upper limit is applied first, so that an empty list, whose limit is -1, still ends at 0.
  if (top > count - 1) top = count - 1;
  if (top < 0) top = 0;
  setUserWord(list, (userWord(list) & ~(TOP_BITS << TOP_SHIFT)) | ((uint32_t)top << TOP_SHIFT));
}

// Changes only the low 16 bits; the top row and the style bits stay.
void setPart(PfWindow list, int32_t part) {
  setUserWord(list, (userWord(list) & ~SCROLL_PART_BITS) | (uint32_t)part);
}

// The toolkit's vertical scroll bar: when the template asked for one and the
// rows do not all fit.
int needsScrollBar(PfWindow list, const PfRect& r) {
  // The wish for a bar is read from the user word, because uiTakeOverControl took the bit out of
  // the window style.
  return (userWord(list) & WS_VSCROLL) && (r.bottom - r.top + 1) / PF_LIST_ROW_HEIGHT < rowCount(list);
}

// Places the thumb by the top row's share of all rows. In a bar 200 high the thumb can travel 200
// - 32 - 16 = 152 pixels; with 40 rows and top row 10 that is 38, so it stands 54 below the top
// with the arrow's 16. An empty list puts it right under the arrow.
int32_t thumbTop(PfWindow list, const PfRect& r) {
  int32_t count = rowCount(list), height = r.bottom - r.top;
  return r.top + SCROLL_SIDE + (count > 0 ? (height - 2 * SCROLL_SIDE - SCROLL_THUMB) * topRow(list) / count : 0);
}

// A press at screen point y inside the bar: the part hit, acted on.
int32_t pressBar(PfWindow list, const PfRect& r, int32_t y) {
  int32_t thumb = thumbTop(list, r), part;
  if (y < r.top + SCROLL_SIDE) part = PART_UP;
  else if (y >= r.bottom - SCROLL_SIDE) part = PART_DOWN;
  else if (y >= thumb && y < thumb + SCROLL_THUMB) part = PART_THUMB;
  else part = y < thumb ? PART_PAGE_UP : PART_PAGE_DOWN;
  // Rows to move for each part, indexed by the PART values: arrows one row, the space beside the
  // thumb five, the thumb none until it is dragged. setTopRow keeps the result in range.
  static const int32_t kStep[] = {0, -1, 1, 0, -PAGE_ROWS, PAGE_ROWS};
  setTopRow(list, topRow(list) + kStep[part]);
  // Remembered for later messages: it lets a move drag the thumb and a paint repeat a held arrow.
  setPart(list, part);
  return part;
}

void dragThumb(PfWindow list, const PfRect& r, int32_t y) {
  int32_t track = r.bottom - r.top - 2 * SCROLL_SIDE - SCROLL_THUMB;
  if (track <= 0) return;
  // The inverse of thumbTop, taken from the thumb's centre: 24 pixels are the arrow's 16 and half
  // the thumb's 16. In a bar 200 high with 40 rows, a pointer 100 below the top gives 76 * 40 /
  // 152 = row 20. Results outside the list are clamped by setTopRow.
  setTopRow(list, (y - r.top - 3 * SCROLL_SIDE / 2) * rowCount(list) / track);
}

void paintScrollBar(PfWindow list, const PfRect& r) {
  uiDrawScrollBar(PfRect{r.right - SCROLL_SIDE, r.top, r.right, r.bottom}, thumbTop(list, r));
}

// The list's mouse: presses in the scroll bar are the toolkit's; presses on
// the rows go to the list box with the scrolled rows counted in, so that it
// selects the row under the pointer and tells its dialog as always. 1 when
// the message was taken.
int listMouse(PfWindow w, uint32_t m, PfWParam wp, PfLParam* lp) {
  PfRect r;
  pfGetWindowRect(w, &r);
  // The coordinates are signed 16-bit values; the casts keep a position left of or above the
  // control negative.
  PfPoint at = {(int16_t)(*lp & 0xFFFF), (int16_t)(*lp >> 16 & 0xFFFF)};
  PfPoint screen = at;
  pfClientToScreen(w, &screen);
  // Compared in screen coordinates, since r is the window's screen rectangle.
  int inBar = needsScrollBar(w, r) && screen.x >= r.right - SCROLL_SIDE;
  int32_t part = (int32_t)(userWord(w) & SCROLL_PART_BITS);
  switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (inBar) {
        pressBar(w, r, screen.y);
        return 1;
      }
      break;
    case WM_MOUSEMOVE:
      // A drag goes on while the button is held, even when the pointer leaves the bar. A move
      // without the button ends any press, which also covers a release that never reached this
      // list.
      if (part == PART_THUMB && (wp & MK_LBUTTON)) dragThumb(w, r, screen.y);
      else if (!(wp & MK_LBUTTON)) setPart(w, PART_NONE);
      return 0;
    case WM_LBUTTONUP:
      setPart(w, PART_NONE);
      return 0;
    default:
      return 0;
  }
  // The toolkit keeps its own top row: the list box itself is held at its
  // first row and given the press as if it were unscrolled.
  pfSendMessage(w, LB_SETTOPINDEX, 0, 0);
  // Adds the height of the rows scrolled away. With top row 7, a press on the third visible row
  // lands on item 9, counted from 0. controlProc passes the changed lp on to the system's
  // procedure.
  int32_t y = at.y + (needsScrollBar(w, r) ? topRow(w) : 0) * PF_LIST_ROW_HEIGHT;
  *lp = (PfLParam)(((uint32_t)y << 16) | ((uint32_t)at.x & 0xFFFF));
  return 0;
}

// The auto-repeat of a held arrow, once for every 100 ms boundary a frame crossed.
void repeatArrow(PfWindow list) {
  int32_t part = (int32_t)(userWord(list) & SCROLL_PART_BITS);
  if (part != PART_UP && part != PART_DOWN) return;
  // Called while painting, so a slow frame catches up: three boundaries crossed move three rows.
  // It goes on until the part is cleared by a release or by a move without the button.
  for (int32_t i = 0; i < gClock.ticks100; i++) setTopRow(list, topRow(list) + (part == PART_UP ? -1 : 1));
}

// After the keys moved the selection: the top row follows it into view.
void followSelection(PfWindow list) {
  PfRect r;
  pfGetWindowRect(list, &r);
  if (!needsScrollBar(list, r)) return;
  int32_t selected = (int32_t)pfSendMessage(list, LB_GETCURSEL, 0, 0), rows = (r.bottom - r.top + 1) / PF_LIST_ROW_HEIGHT;
  if (selected < 0) return;
  if (selected < topRow(list)) setTopRow(list, selected);
  // Puts the selection on the last visible row. With 8 rows showing from row 0 and item 10
  // selected, the top row becomes 3 and rows 3 to 10 are in view.
  if (rows > 0 && selected >= topRow(list) + rows) setTopRow(list, selected - rows + 1);
}

// Draws the background first, then the scroll bar, then the rows. An owner-drawn list offers its
// background and then each row to the dialog, and whatever is declined is drawn here.
void paintList(PfWindow w) {
  PfRect r;
  pfGetWindowRect(w, &r);
  uint32_t style = styleOf(w);
  int ownerDraw = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  ColorQuery colors = askColors(w, UIM_LISTCOLORS, -1, UI_COLOR_TEXT, UI_COLOR_BACK);
  if (!ownerDraw || !offerDrawing(w, -1, 0, r)) {
    RnRect face = rnRect(r);
    rnFillRect(&face, colors.back);
  }
  int bar = needsScrollBar(w, r);
  if (bar) {
    paintScrollBar(w, r);
    // Runs after the bar is drawn but before the rows read the top row, so the rows show the new
    // position at once and the thumb follows with the next paint.
    repeatArrow(w);
  }
  int32_t count = rowCount(w);
  int32_t selected = (int32_t)pfSendMessage(w, LB_GETCURSEL, 0, 0);
  int32_t size = textSize();
  // Rows of the window system's list box height, from the top row on.
  for (int32_t i = bar ? topRow(w) : 0, at = 0; i < count; i++, at++) {
    PfRect item = {r.left, r.top + at * PF_LIST_ROW_HEIGHT, r.right - (bar ? SCROLL_SIDE : 0),
                   r.top + (at + 1) * PF_LIST_ROW_HEIGHT};
    // Only whole rows are drawn; the first one that would cross the bottom ends the loop.
    if (item.bottom > r.bottom) break;
    if (ownerDraw && offerDrawing(w, i, i == selected ? UI_ODS_SELECTED : 0, item)) continue;
    char text[PF_LIST_TEXT];
    if (pfSendMessage(w, LB_GETTEXT, (PfWParam)i, (PfLParam)text) < 0) snprintf(text, sizeof text, "Error");
    if (!gControls.plainListText) rnSetTextMode(RN_TEXT_CELLS);
    rnText(text, item.left, item.bottom, size, i == selected ? UI_COLOR_TEXT : colors.text);
    // The text mode belongs to the renderer and would otherwise carry over to text drawn later.
    if (!gControls.plainListText) rnSetTextMode(RN_TEXT_NORMAL);
  }
  gControls.plainListText = 0;
}

// What every taken-over control shares: the window system never paints it;
// UIM_PAINT paints it through the renderer while it is visible.
PfResult controlProc(UiControlKind kind, PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  switch (m) {
    case WM_PAINT:
      // Marks the area as painted; without this the window system would keep sending WM_PAINT.
      pfValidateRect(w, nullptr);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased, so the window system does not fill it.
      return 1;
    case UIM_PAINT:
      if (!pfIsWindowVisible(w)) return 0;
      if (kind == UI_CONTROL_BUTTON) paintButton(w);
      if (kind == UI_CONTROL_STATIC) paintStatic(w);
      if (kind == UI_CONTROL_EDIT) paintEdit(w);
      if (kind == UI_CONTROL_LIST) paintList(w);
      // Relies on the order of the kinds: the combo and those after it are painted in
      // overlay_commctl.cpp.
      if (kind >= UI_CONTROL_COMBO) uiPaintCommonControl(kind, w);
      return 0;
    case UIM_RESETSCROLL:
      // Clears only the pressed part in the low 16 bits; the style bits and the top row survive.
      pfSetWindowLong(w, GWL_USERDATA, pfGetWindowLong(w, GWL_USERDATA) & ~(PfLParam)0xFFFF);
      return 0;
    case WM_DESTROY:
      // Other controls may still use the shared art; uiUseSharedSkin loads it again at their next
      // paint.
      if (kind == UI_CONTROL_BUTTON) uiFreeSharedSkin(&gControls.pushSkin);
      if (kind == UI_CONTROL_LIST) uiFreeSharedSkin(&gControls.scrollUpper), uiFreeSharedSkin(&gControls.scrollLower);
      if (kind >= UI_CONTROL_COMBO) uiForgetCommonControl(kind, w);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      // listMouse may rewrite lp. When it returns 0, the changed value goes on to the system's
      // procedure below.
      if (kind == UI_CONTROL_LIST && listMouse(w, m, wp, &lp)) return 0;
      break;
    case WM_KEYDOWN:
      if (kind != UI_CONTROL_LIST) break;
      // The system's procedure must run first, because it moves the selection that followSelection
      // reads. Returning here keeps the key from being handled twice.
      pfCallWindowProc(gControls.systemProc[kind], w, m, wp, lp);
      followSelection(w);
      return 0;
    default:
      break;
  }
  // The default procedure steps in when none was stored for this kind.
  PfWndProc system = gControls.systemProc[kind];
  return system ? pfCallWindowProc(system, w, m, wp, lp) : pfDefWindowProc(w, m, wp, lp);
}

PfResult buttonProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  return controlProc(UI_CONTROL_BUTTON, w, m, wp, lp);
}
PfResult staticProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  return controlProc(UI_CONTROL_STATIC, w, m, wp, lp);
}
PfResult editProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  return controlProc(UI_CONTROL_EDIT, w, m, wp, lp);
}
PfResult listProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  return controlProc(UI_CONTROL_LIST, w, m, wp, lp);
}

PfResult comboProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  return controlProc(UI_CONTROL_COMBO, w, m, wp, lp);
}
PfResult tabProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) { return controlProc(UI_CONTROL_TAB, w, m, wp, lp); }
PfResult trackbarProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  return controlProc(UI_CONTROL_TRACKBAR, w, m, wp, lp);
}
PfResult upDownProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  return controlProc(UI_CONTROL_UPDOWN, w, m, wp, lp);
}

// Indexed by UiControlKind, in the same order as kClassNames.
const PfWndProc kProcs[UI_CONTROL_KINDS] = {nullptr,  buttonProc, staticProc,   editProc,  listProc,
                                            comboProc, tabProc,   trackbarProc, upDownProc};

UiControlKind kindOfClass(PfWindow control) {
  char name[PF_MAX_CLASS_NAME];
  if (pfGetClassName(control, name, sizeof name) <= 0) return UI_CONTROL_NONE;
  // Starts after UI_CONTROL_NONE, whose class name is null and must not reach strcmp.
  for (int k = UI_CONTROL_BUTTON; k < UI_CONTROL_KINDS; k++)
    if (strcmp(name, kClassNames[k]) == 0) return (UiControlKind)k;
  return UI_CONTROL_NONE;
}

}  // namespace

// Returns the kind found. A control of another class gives UI_CONTROL_NONE and is left untouched.
UiControlKind uiTakeOverControl(PfWindow control) {
  UiControlKind kind = kindOfClass(control);
  if (kind == UI_CONTROL_NONE) return kind;
  PfWndProc old = pfSetWindowProc(control, kProcs[kind]);
  // If the control was taken over before, old is the toolkit's own procedure. Storing that would
  // make controlProc call itself without end.
  if (old && old != kProcs[kind]) gControls.systemProc[kind] = old;
  if (kind == UI_CONTROL_EDIT) pfSetWindowText(control, "");
  if (kind == UI_CONTROL_LIST) {
    // The scroll bars are the toolkit's: their bits move to the user word.
    uint32_t style = styleOf(control);
    // Replaces the whole user word, so the list starts at top row 0 with no part pressed.
    pfSetWindowLong(control, GWL_USERDATA, (PfLParam)(style & (WS_VSCROLL | WS_HSCROLL)));
    pfSetWindowLong(control, GWL_STYLE, (PfLParam)(style & ~(WS_VSCROLL | WS_HSCROLL)));
    pfSendMessage(control, UIM_RESETSCROLL, 0, 0);
  }
  return kind;
}

void uiFillWindow(PfWindow window, uint32_t color) {
  PfRect r;
  if (!pfGetWindowRect(window, &r)) return;
  RnRect to = rnRect(r);
  rnFillRect(&to, color);
}

void uiFillWindowAlpha(PfWindow window, int32_t alpha, uint32_t color) {
  PfRect r;
  if (!pfGetWindowRect(window, &r)) return;
  RnRect to = rnRect(r);
  rnFillRectAlpha(&to, alpha, color);
}

// Loads the art on the first call and returns the same skin until uiFreeSharedSkin clears the
// loaded flag. The pointer refers to the shared entry, so callers fetch it anew for each paint and
// do not free it themselves.
ButtonSkin* uiUseSharedSkin(UiSharedSkin* shared, uint16_t id) {
  if (!shared->loaded) {
    shared->skin = ButtonSkin{};
    shared->skin.texture = -1;
    skLoadButton(gButtonLibrary, id, &shared->skin);
    shared->loaded = 1;
  }
  return &shared->skin;
}

void uiFreeSharedSkin(UiSharedSkin* shared) {
  // Several controls share one skin and each frees it when destroyed; the calls after the first do
  // nothing.
  if (!shared->loaded) return;
  skFreeButton(&shared->skin);
  shared->loaded = 0;
}

// Maps an id to its shared entry and loads it if needed. An id not listed gives null.
ButtonSkin* uiControlSkin(uint16_t id) {
  switch (id) {
    case SKIN_PUSH_BUTTON: return uiUseSharedSkin(&gControls.pushSkin, id);
    case SKIN_TAB: return uiUseSharedSkin(&gControls.tabSkin, id);
    case SKIN_SCROLL_UPPER: return uiUseSharedSkin(&gControls.scrollUpper, id);
    case SKIN_SCROLL_LOWER: return uiUseSharedSkin(&gControls.scrollLower, id);
    default: return nullptr;
  }
}

void uiFreeControlSkin(uint16_t id) {
  switch (id) {
    case SKIN_PUSH_BUTTON: return uiFreeSharedSkin(&gControls.pushSkin);
    case SKIN_TAB: return uiFreeSharedSkin(&gControls.tabSkin);
    case SKIN_SCROLL_UPPER: return uiFreeSharedSkin(&gControls.scrollUpper);
    case SKIN_SCROLL_LOWER: return uiFreeSharedSkin(&gControls.scrollLower);
    default: return;
  }
}

// Serves both lists and dropped combo lists. thumbTop is a screen position worked out by the
// caller and is not checked against the bar; the knob uses the same art as the up arrow.
void uiDrawScrollBar(const PfRect& bar, int32_t thumbTop) {
  RnRect field = rnRect(bar);
  rnFillRect(&field, UI_COLOR_GREY);
  ButtonSkin* upper = uiControlSkin(SKIN_SCROLL_UPPER);
  ButtonSkin* lower = uiControlSkin(SKIN_SCROLL_LOWER);
  PfRect up = {bar.left, bar.top, bar.right, bar.top + SCROLL_SIDE};
  PfRect down = {bar.left, bar.bottom - SCROLL_SIDE, bar.right, bar.bottom};
  PfRect knob = {bar.left, thumbTop, bar.right, thumbTop + SCROLL_THUMB};
  skDrawButtonTexture(upper, 0, nullptr, &up);
  skDrawButtonTexture(upper, 0, nullptr, &knob);
  skDrawButtonTexture(lower, 0, nullptr, &down);
}

int32_t uiListTopIndex(PfWindow list) { return topRow(list); }

// Applies to the next list painted and is then reset, so it must be set before each paint that
// needs it.
void uiSetListPlainText(int32_t flag) { gControls.plainListText = flag; }

// The caret shows in the second half of each second: 1700 leaves 700 and is visible, 1300 leaves
// 300 and is not. The remainder of a negative time is negative in C++, so a period is added: -200
// becomes 800.
int uiCaretVisible(int32_t nowMs) {
  int32_t phase = nowMs % BLINK_PERIOD;
  if (phase < 0) phase += BLINK_PERIOD;
  return phase > BLINK_ON_AFTER;
}
