/*
 * Gives buttons, static text and edit fields their behaviour through window procedures whose state
 * lives in each window's extra bytes. Input changes that state by way of small setters, which
 * repaint only on a real change, and the parent hears of clicks and edits through pfNotifyCommand.
 * WM_PAINT leads to the painters, which read the state back with messages such as BM_GETSTATE, or
 * to the parent for owner-drawn controls. pfRegisterControls has to run before windows of these
 * classes are created; the dialog helpers at the end work purely by sending messages to the
 * buttons.
 */
#include "platform/win/pf_controls.h"

#include "platform/win/pf_commctl.h"
#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "platform/win/pf_winpool.h"

#include <cstring>

namespace {

// Byte offsets into the extra bytes reserved in kClasses: a button uses 8 for PRESSED and CHECKED,
// an edit field 4 for EDIT_LIMIT. The two 0 offsets belong to different classes. The default limit
// leaves room for the ending zero.
enum { PRESSED = 0, CHECKED = 4, EDIT_LIMIT = 0, DEFAULT_EDIT_LIMIT = PF_MAX_TEXT - 1 };

void notify(PfWindow control, int code) { pfNotifyCommand(control, code); }

uint32_t typeOf(PfWindow button) { return (uint32_t)pfGetWindowLong(button, GWL_STYLE) & BS_TYPEMASK; }

// Sends no notification, so setting a check by message stays silent; only click() tells the
// parent.
void setCheck(PfWindow button, PfLParam check) {
  if (pfGetWindowLong(button, CHECKED) == check) return;
  pfSetWindowLong(button, CHECKED, check);
  pfInvalidateRect(button, nullptr, 0);
}

// Siblings can be of any class, and the same style bits mean other things there, so the class name
// is compared as well as the type.
int isRadio(PfWindow w) {
  char name[16];
  uint32_t type = typeOf(w);
  return pfGetClassName(w, name, sizeof name) && strcmp(name, "Button") == 0 &&
         (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// A click: an automatic check box turns over, an automatic radio button is
// chosen in its group; then the parent hears of it.
void click(PfWindow w) {
  uint32_t type = typeOf(w);
  if (type == BS_AUTOCHECKBOX) setCheck(w, pfGetWindowLong(w, CHECKED) ? BST_UNCHECKED : BST_CHECKED);
  if (type == BS_AUTORADIOBUTTON) {
    PfWindow parent = pfGetParent(w);
    PfWindow start = 0;  // the first control of w's group
    for (PfWindow c = pfGetFirstChild(parent); c; c = pfGetNextSibling(c)) {
      // The latest WS_GROUP control up to and including w starts the group; with none, the
      // parent's first child does.
      if (!start || ((uint32_t)pfGetWindowLong(c, GWL_STYLE) & WS_GROUP)) start = c;
      if (c == w) break;
    }
    for (PfWindow c = start; c; c = pfGetNextSibling(c)) {
      // The next WS_GROUP control ends the group; start is exempt because it usually carries that
      // style itself. With children A (WS_GROUP), B, C (WS_GROUP), a click on B clears A and stops
      // at C.
      if (c != start && ((uint32_t)pfGetWindowLong(c, GWL_STYLE) & WS_GROUP)) break;
      if (c != w && isRadio(c) && typeOf(c) == BS_AUTORADIOBUTTON) setCheck(c, BST_UNCHECKED);
    }
    setCheck(w, BST_CHECKED);
  }
  // Comes after the checks have changed, so a parent that asks for them in its handler gets the
  // new state.
  notify(w, BN_CLICKED);
}

// WM_MOUSEMOVE calls this for every move while the button is held; without the early return each
// one would repaint it.
void setPressed(PfWindow button, int pressed) {
  if (pfGetWindowLong(button, PRESSED) == pressed) return;
  pfSetWindowLong(button, PRESSED, pressed);
  pfInvalidateRect(button, nullptr, 0);
}

// BS_PUSHLIKE counts only on check boxes and radio buttons. These look like push buttons but still
// keep a check state.
int pushLike(PfWindow button) {
  uint32_t type = typeOf(button);
  return ((uint32_t)pfGetWindowLong(button, GWL_STYLE) & BS_PUSHLIKE) &&
         (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

void paintButton(PfWindow button) {
  PfPaintInfo paint;
  pfBeginPaint(button, &paint);
  uint32_t type = typeOf(button);
  if (paint.dc && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || pushLike(button)))
    pfPaintPushButton(button, paint.dc, (int)pfGetWindowLong(button, PRESSED));
  // Only owner-drawn buttons go on from here; the others are done, and their paint is ended on the
  // way out.
  if (type != BS_OWNERDRAW) return pfEndPaint(button, &paint);
  PfDrawItem item = {};
  item.dc = paint.dc;
  item.controlType = ODT_BUTTON;
  item.controlId = (uint32_t)pfGetWindowLong(button, GWL_ID);
  item.itemAction = ODA_DRAWENTIRE;
  // The parent sees the pressed state and the focus only through these flags, so both setPressed
  // and the focus messages invalidate the button.
  item.itemState = (pfGetWindowLong(button, PRESSED) ? ODS_SELECTED : 0) | (pfGetFocus() == button ? ODS_FOCUS : 0);
  item.control = button;
  pfGetClientRect(button, &item.rect);
  pfSendMessage(pfGetParent(button), WM_DRAWITEM, item.controlId, (PfLParam)&item);
  pfEndPaint(button, &paint);
}

// Paints a control with one of the painters of pf_control_paint.h.
void paintWith(PfWindow control, void (*painter)(PfWindow, PfDC)) {
  PfPaintInfo paint;
  pfBeginPaint(control, &paint);
  if (paint.dc) painter(control, paint.dc);
  pfEndPaint(control, &paint);
}

// An owner-drawn static: the parent draws it all.
void paintOwnerStatic(PfWindow control) {
  PfPaintInfo paint;
  pfBeginPaint(control, &paint);
  PfDrawItem item = {};
  item.dc = paint.dc;
  item.controlType = ODT_STATIC;
  item.controlId = (uint32_t)pfGetWindowLong(control, GWL_ID);
  // itemState stays 0 from the initialiser: a static is neither pressed nor focused.
  item.itemAction = ODA_DRAWENTIRE;
  item.control = control;
  pfGetClientRect(control, &item.rect);
  if (paint.dc) pfSendMessage(pfGetParent(control), WM_DRAWITEM, item.controlId, (PfLParam)&item);
  pfEndPaint(control, &paint);
}

PfResult staticProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  if (m != WM_PAINT) return pfDefWindowProc(w, m, wp, lp);
  if (((uint32_t)pfGetWindowLong(w, GWL_STYLE) & SS_TYPEMASK) == SS_OWNERDRAW)
    paintOwnerStatic(w);
  else
    paintWith(w, pfPaintStatic);
  return 0;
}

// Takes client coordinates, which can be negative or past the edge while the mouse is captured.
// The far edges are outside: in a button 80 pixels wide, x = 79 hits and x = 80 misses.
int inside(PfWindow w, PfLParam lp) {
  PfRect r;
  PfPoint p = pfPointOf(lp);
  return pfGetClientRect(w, &r) && p.x >= 0 && p.y >= 0 && p.x < r.right && p.y < r.bottom;
}

// Serves the types that paintButton does not handle; whatever is not a check box or radio button
// gets the group box painter.
PfControlKind paintKind(uint32_t type) {
  if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) return PF_PAINT_CHECKBOX;
  if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return PF_PAINT_RADIO;
  return PF_PAINT_GROUPBOX;
}

// A mouse click runs from button down (focus, capture, pressed) through moves that follow the
// pointer to button up, which clicks only if still pressed. The space bar takes the same path
// without the capture.
PfResult buttonProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  uint32_t type = typeOf(w);
  if (type == BS_GROUPBOX) {
    if (m == WM_PAINT) pfPaintControl(w, PF_PAINT_GROUPBOX);
    if (m >= WM_MOUSEMOVE && m <= WM_RBUTTONDBLCLK) return 0;  // a frame takes no clicks
    return m == WM_PAINT ? 0 : pfDefWindowProc(w, m, wp, lp);
  }
  switch (m) {
    case BM_GETCHECK:
      return pfGetWindowLong(w, CHECKED);
    case BM_SETCHECK:
      // Push and owner-drawn buttons ignore the message, so they do not gain a check. For the
      // rest, any value but BST_CHECKED clears it.
      if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW)
        setCheck(w, wp == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
      return 0;
    case BM_SETSTATE:
      setPressed(w, wp ? 1 : 0);
      return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second press of a quick pair arrives as this message; it
    // must count as a press or every other fast click would be lost.
    case WM_LBUTTONDBLCLK:
      pfSetFocus(w);
      pfSetCapture(w);
      setPressed(w, 1);
      return 0;
    case WM_MOUSEMOVE:  // held down: pressed while over the button
      if (pfGetCapture() == w) setPressed(w, inside(w, lp));
      return 0;
    case WM_LBUTTONUP:
      if (pfGetCapture() == w) pfReleaseCapture();
      // Not pressed means that the pointer was dragged off or the focus was lost: the capture is
      // given back, but there is no click.
      if (!pfGetWindowLong(w, PRESSED)) return 0;
      // Raised before the click, so the parent's handler already finds the button up.
      setPressed(w, 0);
      if (inside(w, lp)) click(w);
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE) setPressed(w, 1);
      return 0;
    case WM_KEYUP:
      // A space released here counts only if it was pressed here; the focus may have arrived while
      // the key was down.
      if (wp != VK_SPACE || !pfGetWindowLong(w, PRESSED)) return 0;
      setPressed(w, 0);
      click(w);
      return 0;
    case WM_KILLFOCUS:
      // Cancels a press under way, so a space bar released after the focus has gone does not
      // click.
      setPressed(w, 0);
      pfInvalidateRect(w, nullptr, 0);  // the focus rectangle goes
      return 0;
    case BM_CLICK:
      click(w);
      return 0;
    case BM_GETSTATE:
      // CHECKED holds BST_CHECKED or BST_UNCHECKED itself, so it can be merged with the other
      // flags unchanged.
      return (pfGetWindowLong(w, PRESSED) ? BST_PUSHED : 0) | pfGetWindowLong(w, CHECKED) |
             (pfGetFocus() == w ? BST_FOCUS : 0);
    case WM_SETFOCUS:
      pfInvalidateRect(w, nullptr, 0);
      return 0;
    case WM_PAINT:
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW || pushLike(w)) paintButton(w);
      else pfPaintControl(w, paintKind(type));
      return 0;
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}

// Removes the last character (a whole UTF-8 sequence); 1 when there was one.
int dropLastChar(char* text) {
  // Lengths are in bytes. The loop steps back over continuation bytes, then the lead byte is cut:
  // "a" followed by a two-byte character has n = 3, goes to 2, and the zero at index 1 leaves "a".
  size_t n = strlen(text);
  if (n == 0) return 0;
  while (n > 0 && ((unsigned char)text[n - 1] & 0xC0) == 0x80) n--;
  text[n > 0 ? n - 1 : 0] = 0;
  return 1;
}

PfResult editProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  switch (m) {
    case WM_CREATE:
      pfSetWindowLong(w, EDIT_LIMIT, DEFAULT_EDIT_LIMIT);
      return 0;
    case EM_LIMITTEXT:
      // Zero or too large a limit means the default, so the stored value never exceeds what the
      // WM_CHAR buffer can hold.
      pfSetWindowLong(w, EDIT_LIMIT, wp == 0 || wp > DEFAULT_EDIT_LIMIT ? (PfLParam)DEFAULT_EDIT_LIMIT : (PfLParam)wp);
      return 0;
    case WM_LBUTTONDOWN:
      pfSetFocus(w);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      pfInvalidateRect(w, nullptr, 0);  // the caret comes or goes
      return 0;
    case WM_PAINT:
      paintWith(w, pfPaintEdit);
      return 0;
    case WM_CHAR: {
      char text[PF_MAX_TEXT];
      int len = pfGetWindowText(w, text, sizeof text);
      if (wp == '\b') {
        // Backspace in an empty field changes nothing, so no EN_CHANGE is sent.
        if (!dropLastChar(text)) return 0;
      } else if (wp >= 0x20 && wp < 0x7F && len < pfGetWindowLong(w, EDIT_LIMIT)) {
        // len is below the limit, at most PF_MAX_TEXT - 1, so the new character and its ending
        // zero both fit.
        text[len] = (char)wp;
        text[len + 1] = 0;
      } else {
        return 0;
      }
      pfSetWindowText(w, text);
      pfInvalidateRect(w, nullptr, 1);
      // Sent once the window holds the new text, so the parent can read it from its handler.
      notify(w, EN_CHANGE);
      return 0;
    }
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}

}  // namespace

void pfRegisterControls() {
  // Each dialog registers the controls: once they are, that is done again only
  // after some class has left the table.
  static bool registered = false;
  // The removal count at the last registration; a different count now means that a class may be
  // missing.
  static uint32_t registeredAt = 0;
  if (registered && registeredAt == pfClassRemovals()) return;
  static const PfWindowClass kClasses[] = {
      {"Button", buttonProc, CS_DBLCLKS, 8},
      {"Static", staticProc, 0, 0},
      {"Edit", editProc, 0, 4},
      {"ListBox", pfListBoxProc, CS_DBLCLKS, 4},
  };
  for (const PfWindowClass& wc : kClasses) pfRegisterClass(&wc);
  pfRegisterCommonControls();
  registered = true;
  registeredAt = pfClassRemovals();
}

// Answers 1 whenever the control exists, even if its type ignores BM_SETCHECK.
int pfCheckDlgButton(PfWindow dialog, int32_t id, uint32_t check) {
  PfWindow button = pfGetDlgItem(dialog, id);
  if (!button) return 0;
  pfSendMessage(button, BM_SETCHECK, check, 0);
  return 1;
}

uint32_t pfIsDlgButtonChecked(PfWindow dialog, int32_t id) {
  return (uint32_t)pfSendMessage(pfGetDlgItem(dialog, id), BM_GETCHECK, 0, 0);
}

// Goes by the id range, both ends included, and not by WS_GROUP: with 10 to 12 and check 11, 10
// and 12 are cleared and 11 is set. Ids without a control are passed over, and a check outside the
// range clears them all.
int pfCheckRadioButton(PfWindow dialog, int32_t first, int32_t last, int32_t check) {
  for (int32_t id = first; id <= last; id++) pfCheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
  return 1;
}
