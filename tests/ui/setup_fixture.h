// Driving the setup sheet in tests (the overlay sheet of a flight while it
// is open, else the modal one): its window, the current page, and
// controls changed as the user would change them.
#pragma once
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/setup.h"

#include <string>

inline PfWindow sheet() {
  if (PfWindow overlay = suSetupWindow()) return overlay;
  for (PfWindow p = pfGetFocus(); p; p = pfGetParent(p))
    if (pfGetDlgItem(p, PF_SHEET_TAB_ID)) return p;
  return 0;
}
inline PfWindow page() { return (PfWindow)pfSendMessage(sheet(), PSM_GETCURRENTPAGEHWND, 0, 0); }

// A control changed: its value, then the notification the page hears.
inline void notify(int32_t id, uint32_t code) {
  pfSendMessage(page(), WM_COMMAND, (PfWParam)(id | code << 16), (PfLParam)pfGetDlgItem(page(), id));
}
inline void slide(int32_t id, int32_t position) {
  pfSendDlgItemMessage(page(), id, TBM_SETPOS, 1, position);
  pfSendMessage(page(), WM_HSCROLL, 4, (PfLParam)pfGetDlgItem(page(), id));
}
inline void type(int32_t id, const char* text) {
  pfSetDlgItemText(page(), id, text);
  notify(id, EN_CHANGE);
}
inline void click(int32_t id, uint32_t checked = BST_CHECKED) {
  pfCheckDlgButton(page(), id, checked);
  notify(id, BN_CLICKED);
}
inline void choose(int32_t id, int32_t item) {
  pfSendDlgItemMessage(page(), id, CB_SETCURSEL, (PfWParam)item, 0);
  notify(id, CBN_SELCHANGE);
}
inline void press(int button) { pfSendMessage(sheet(), PSM_PRESSBUTTON, (PfWParam)button, 0); }
inline int32_t trackbar(int32_t id) { return (int32_t)pfSendDlgItemMessage(page(), id, TBM_GETPOS, 0, 0); }
inline std::string text(int32_t id) {
  char out[300];
  pfGetDlgItemText(page(), id, out, sizeof out);
  return out;
}
