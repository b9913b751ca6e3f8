// The tab control: a row of labelled tabs along the top, one chosen. A click
// on a tab, or Left, Right, Home and End while it has the focus, asks the
// parent with TCN_SELCHANGING (a non-zero answer keeps the old tab) and then
// tells it TCN_SELCHANGE. TCM_SETCURSEL chooses without telling.
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_commctl_procs.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cstdio>
#include <cstring>

namespace {

const int32_t FIRST_TAB_X = 2, TAB_TOP = 2, DISPLAY_MARGIN = 4;

struct TabItem {
  char text[PF_TAB_TEXT];
  PfLParam param;
};

struct Tabs {
  PfWindow window;  // 0 while free
  int32_t count, selected;
  TabItem items[PF_TAB_ITEMS];
};
Tabs gTabs[PF_TABS];

// Measures in the stock font on a temporary device context. Without a context the width is 0, and
// the tab shrinks to its padding.
int32_t textWidth(const char* text) {
  PfDC dc = pfCreateCompatibleDC(0);
  PfSize size = {0, 0};
  if (dc) {
    pfSelectObject(dc, pfGetStockObject(DEFAULT_FONT));
    pfGetTextExtent(dc, text, (int32_t)strlen(text), &size);
    pfDeleteDC(dc);
  }
  return size.cx;
}

// Tabs touch without gaps, so the left edge is the sum of the widths before it. Nothing is cached:
// a changed label moves the later tabs at the next call. The index must be that of an existing
// tab.
PfRect itemRect(const Tabs* t, int32_t i) {
  int32_t x = FIRST_TAB_X;
  for (int32_t k = 0; k < i; k++) x += textWidth(t->items[k].text) + 2 * PF_TAB_PAD;
  return PfRect{x, TAB_TOP, x + textWidth(t->items[i].text) + 2 * PF_TAB_PAD, TAB_TOP + PF_TAB_HEIGHT};
}

// Asks and tells the parent about a move to tab i; 1 when it moved.
int select(Tabs* t, int32_t i) {
  // Callers may pass an index off either end, such as Left on the first tab, and rely on this
  // refusal; the choice does not wrap round.
  if (i < 0 || i >= t->count || i == t->selected) return 0;
  PfNmHdr hdr = {};
  if (pfNotifyParent(t->window, TCN_SELCHANGING, &hdr)) return 0;
  // The parent's handler may have destroyed the control, and WM_DESTROY zeroes the record's
  // window.
  if (!pfIsWindow(t->window)) return 0;
  // Set between the two notices: a parent that asks for the selection sees the old tab during
  // TCN_SELCHANGING and the new one during TCN_SELCHANGE.
  t->selected = i;
  pfInvalidateRect(t->window, nullptr, 0);
  pfNotifyParent(t->window, TCN_SELCHANGE, &hdr);
  return 1;
}

int32_t insert(Tabs* t, int32_t at, const PfTcItem* item) {
  if (!item || t->count == PF_TAB_ITEMS || at < 0) return -1;
  // An index past the end appends.
  if (at > t->count) at = t->count;
  memmove(&t->items[at + 1], &t->items[at], sizeof(TabItem) * (size_t)(t->count - at));
  TabItem& n = t->items[at];
  n = TabItem{};
  if ((item->mask & TCIF_TEXT) && item->text) snprintf(n.text, sizeof n.text, "%s", item->text);
  if (item->mask & TCIF_PARAM) n.param = item->param;
  t->count++;
  // The same tab stays chosen when it shifts: with tab 1 chosen, an insert at 0 makes it 2.
  if (t->selected >= at) t->selected++;
  if (t->selected < 0) t->selected = 0;  // the first tab is chosen
  pfInvalidateRect(t->window, nullptr, 0);
  return at;
}

}  // namespace

PfResult pfTabProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  Tabs* t = pfControlRecord(gTabs, w);
  // Without a record only WM_CREATE may go on, since the cases below use t unchecked.
  if (!t && m != WM_CREATE) return m == WM_PAINT ? pfDefWindowProc(w, m, wp, lp) : -1;
  switch (m) {
    case WM_CREATE:
      t = pfControlClaim(gTabs, w);
      if (!t) return -1;
      // No tab is chosen until the first insert changes this to 0.
      t->selected = -1;
      return 0;
    case WM_DESTROY:
      t->window = 0;
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog code to leave the arrow keys to the control instead of moving the focus
      // with them.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      pfInvalidateRect(w, nullptr, 0);
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_LEFT) select(t, t->selected - 1);
      else if (wp == VK_RIGHT) select(t, t->selected + 1);
      else if (wp == VK_HOME) select(t, 0);
      else if (wp == VK_END) select(t, t->count - 1);
      return 0;
    case WM_LBUTTONDOWN: {
      PfPoint p = pfPointOf(lp);
      pfSetFocus(w);
      for (int32_t i = 0; i < t->count; i++) {
        PfRect r = itemRect(t, i);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
          select(t, i);
          // Leaving the loop at once matters, since the parent's handlers run inside select and
          // may have changed or removed the tabs.
          break;
        }
      }
      return 0;
    }
    case WM_PAINT:
      pfPaintControl(w, PF_PAINT_TAB);
      return 0;
    case TCM_GETITEMCOUNT:
      return t->count;
    case TCM_INSERTITEM:
      return insert(t, (int32_t)wp, (const PfTcItem*)lp);
    case TCM_SETITEM:
    case TCM_GETITEM: {
      PfTcItem* item = (PfTcItem*)lp;
      if (!item || (int32_t)wp < 0 || (int32_t)wp >= t->count) return 0;
      TabItem& it = t->items[wp];
      if (m == TCM_SETITEM) {
        // Only the fields named in the mask change; a label that is too long is cut to fit.
        if ((item->mask & TCIF_TEXT) && item->text) snprintf(it.text, sizeof it.text, "%s", item->text);
        if (item->mask & TCIF_PARAM) it.param = item->param;
        pfInvalidateRect(w, nullptr, 0);
        return 1;
      }
      // textMax is the size of the caller's buffer with the terminator, so a longer label arrives
      // cut short.
      if ((item->mask & TCIF_TEXT) && item->text && item->textMax > 0)
        snprintf(item->text, (size_t)item->textMax, "%s", it.text);
      if (item->mask & TCIF_PARAM) item->param = it.param;
      return 1;
    }
    case TCM_DELETEITEM:
      if ((int32_t)wp < 0 || (int32_t)wp >= t->count) return 0;
      memmove(&t->items[wp], &t->items[wp + 1], sizeof(TabItem) * (size_t)(t->count - (int32_t)wp - 1));
      t->count--;
      // Deleting a tab before the chosen one shifts the index with it. Deleting the chosen tab
      // passes the choice to the next one, or to the previous one if it was last; deleting the
      // only tab gives -1. The parent is not told.
      if (t->selected >= t->count || t->selected > (int32_t)wp) t->selected--;
      pfInvalidateRect(w, nullptr, 0);
      return 1;
    case TCM_DELETEALLITEMS:
      t->count = 0;
      t->selected = -1;
      pfInvalidateRect(w, nullptr, 0);
      return 1;
    case TCM_GETITEMRECT:
      if (!lp || (int32_t)wp < 0 || (int32_t)wp >= t->count) return 0;
      *(PfRect*)lp = itemRect(t, (int32_t)wp);
      return 1;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
      return t->selected;
    case TCM_SETCURSEL: {
      // The result is the tab chosen before, so -1 can mean either a bad index or that none was
      // chosen.
      int32_t old = t->selected;
      if ((int32_t)wp < 0 || (int32_t)wp >= t->count) return -1;
      t->selected = (int32_t)wp;
      pfInvalidateRect(w, nullptr, 0);
      return old;
    }
    // A non-zero wParam grows a display area to the whole control's rectangle; zero does the
    // reverse. The top moves further than the other sides because the row of tabs lies there.
    case TCM_ADJUSTRECT: {
      PfRect* r = (PfRect*)lp;
      if (!r) return 0;
      const int32_t top = TAB_TOP + PF_TAB_HEIGHT + DISPLAY_MARGIN, side = DISPLAY_MARGIN;
      if (wp) *r = PfRect{r->left - side, r->top - top, r->right + side, r->bottom + side};
      else *r = PfRect{r->left + side, r->top + top, r->right - side, r->bottom - side};
      return 0;
    }
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}
