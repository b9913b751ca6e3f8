/*
 * Keeps a fixed pool of window records and a table of classes, and runs the window life cycle on
 * them. A handle packs a slot number with a serial; looking it up through pfWindowRecord refuses
 * one kept past its window's end. Records form a tree through parent handles and sibling and child
 * slot indexes, and positions, visibility and hit tests are worked out by walking it. A change is
 * stored in the record before the window's procedure hears of it. That procedure may destroy the
 * window, so after a message the handle has to be looked up again before the record is used.
 */
#include "platform/win/pf_window.h"

#include "platform/pf_text.h"
#include "platform/win/pf_backend.h"
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_winpool.h"

#include <cstdio>
#include <cstring>

namespace {

struct ClassRec {
  char name[PF_MAX_CLASS_NAME];  // empty while free
  uint32_t key;                  // nameKey(name): most names are told apart by it alone
  PfWndProc proc;
  uint32_t style;
  // Bytes of extra storage per window, a multiple of 4; longSlot checks indexes against it.
  int32_t windowExtra;
};

// Frame of a captioned window: a 3-pixel border and a 20-line caption.
enum { FRAME_BORDER = 3, CAPTION_HEIGHT = 20, THIN_BORDER = 1, SLOT_BITS = 10 };

ClassRec gClasses[PF_MAX_CLASSES];
// Only a search bound: pfUnregisterClass empties a slot without lowering it, so findClass still
// has to skip empty names.
int gClassesUsed = 0;  // class slots from here on were never taken since the last reset
// Goes up whenever class slots are emptied, so anything remembered about a class can be checked
// for age.
uint32_t gClassRemovals = 0;
// Records never move, but a freed one is reused for another window, so a kept pointer can come to
// describe a different window. Keep the handle instead.
PfWindowRec gWindows[PF_MAX_WINDOWS];
int32_t gFirstFree = -1;  // slots freed since, the last freed first
int32_t gUntouched = 0;   // slots from here on were never used: still zero, as the program started
// Shared by all slots and not set back by pfResetWindowSystem, so handles from before a reset stay
// stale.
uint32_t gSerial = 0;
PfWindow gFocus = 0;
int gCursorCount = 0;

// A free slot (a freed one first, else the next never used; the pool's
// pages are touched only as windows come), or -1.
int takeSlot() {
  if (gFirstFree >= 0) {
    int index = gFirstFree;
    // The link has to be read here, because pfCreateWindow wipes the record as soon as it has the
    // index.
    gFirstFree = gWindows[index].nextFree;
    return index;
  }
  return gUntouched < PF_MAX_WINDOWS ? gUntouched++ : -1;
}

// The low 10 bits hold the slot plus one, so handle 0 gives -1 and is never a slot. Serial 3 in
// slot 4 makes 3 * 1024 + 5 = 3077, and 3077 & 1023 is 5, which gives slot 4 back.
int slotOf(PfWindow window) { return (int)(window & ((1u << SLOT_BITS) - 1)) - 1; }

// A name's length and first letter (blind to case): names that compare equal
// have the same key.
uint32_t nameKey(const char* name) {
  unsigned char first = (unsigned char)name[0];
  if (first >= 'A' && first <= 'Z') first = (unsigned char)(first + 32);
  // "Edit" and "EDIT" both give 4 << 8 | 101 = 1125. Equal keys do not prove equal names, so
  // findClass still compares the text.
  return (uint32_t)strlen(name) << 8 | first;
}

int findClass(const char* name) {
  if (!name) return -1;
  uint32_t key = nameKey(name);
  // A free slot has key 0, the same as an empty name, so the test of name[0] is what keeps an
  // empty name from finding a free slot.
  for (int i = 0; i < gClassesUsed; i++)
    if (gClasses[i].key == key && gClasses[i].name[0] && pfCaseCompare(gClasses[i].name, name) == 0) return i;
  return -1;
}

// Packs a into the low word and b into the high word, cutting both to 16 bits: (-1, 2) becomes
// 0x0002FFFF. The reader must sign-extend each half to get negative values back.
PfLParam packPoint(int32_t a, int32_t b) { return (PfLParam)(uint32_t)(((uint32_t)b << 16) | ((uint32_t)a & 0xFFFF)); }

// Appends at the end of the parent's list, which pfChildWindowFromPoint treats as the top of the
// stack. Links are slot indexes with -1 for none, since 0 is a real slot.
void linkChild(PfWindowRec* parent, int index) {
  PfWindowRec* rec = &gWindows[index];
  rec->prevSibling = parent->lastChild;
  rec->nextSibling = -1;
  if (parent->lastChild >= 0) gWindows[parent->lastChild].nextSibling = index;
  else parent->firstChild = index;
  parent->lastChild = index;
}

// Needs the record's parent and sibling links intact, so it must run before the record is wiped. A
// window without a parent is in no list and is left alone.
void unlinkChild(PfWindowRec* rec) {
  PfWindowRec* parent = pfWindowRecord(rec->parent);
  if (!parent) return;
  int index = (int)(rec - gWindows);
  if (rec->prevSibling >= 0) gWindows[rec->prevSibling].nextSibling = rec->nextSibling;
  else if (parent->firstChild == index) parent->firstChild = rec->nextSibling;
  if (rec->nextSibling >= 0) gWindows[rec->nextSibling].prevSibling = rec->prevSibling;
  else if (parent->lastChild == index) parent->lastChild = rec->prevSibling;
}

// Marks the whole tree before any WM_DESTROY is sent. pfDestroyWindow refuses marked windows, so a
// handler that destroys its own window or a child again cannot free records that the outer call is
// still walking.
void markDestroying(PfWindowRec* rec) {
  rec->destroying = 1;
  for (int c = rec->firstChild; c >= 0; c = gWindows[c].nextSibling) markDestroying(&gWindows[c]);
}

// WM_DESTROY goes to the window first and then to its children.
void sendDestroy(PfWindow window) {
  pfSendMessage(window, WM_DESTROY, 0, 0);
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return;
  for (int c = rec->firstChild; c >= 0; c = gWindows[c].nextSibling) sendDestroy(gWindows[c].handle);
}

// Frees from the leaves up. Each child unlinks itself, which moves rec->firstChild on and ends the
// loop, and it can do so only while its parent's record is still whole.
void freeWindow(PfWindowRec* rec) {
  while (rec->firstChild >= 0) freeWindow(&gWindows[rec->firstChild]);
  // The queue and the canvas are told by handle, so this comes before the wipe that clears it.
  pfQueueForget(rec->handle);
  pfCanvasForget(rec->handle);
  unlinkChild(rec);
  int index = (int)(rec - gWindows);
  *rec = PfWindowRec{};
  // Set after the wipe, which would otherwise lose the link to the rest of the free list.
  rec->nextFree = gFirstFree;
  gFirstFree = index;
}

// Hidden children are passed over along with everything below them; pfShowWindow invalidates them
// when they are shown.
void invalidateTree(PfWindowRec* rec) {
  pfInvalidateRect(rec->handle, nullptr, 1);
  for (int c = rec->firstChild; c >= 0; c = gWindows[c].nextSibling)
    if (gWindows[c].style & WS_VISIBLE) invalidateTree(&gWindows[c]);
}

// The screen position of the window's top left corner.
PfPoint windowOrigin(const PfWindowRec* rec) {
  // A child's x and y count from its parent's client area, so the parent's frame is added at each
  // level. A child at (10, 10) in a captioned parent at (100, 50) lies at (100 + 3 + 10, 50 + 23 +
  // 10) = (113, 83).
  PfPoint p = {rec->x, rec->y};
  const PfWindowRec* parent = pfWindowRecord(rec->parent);
  if (parent) {
    PfPoint o = windowOrigin(parent);
    PfRect inset;
    pfClientFrame(parent, &inset);
    p.x += o.x + inset.left;
    p.y += o.y + inset.top;
  }
  return p;
}

// Tells the back end about a change of a top-level window; any window's
// change is shown anew in its top-level window.
void topLevelChanged(PfWindow window, int destroyed) {
  pfCanvasTouch(window);
  PfWindowRec* rec = pfWindowRecord(window);
  if (rec && !rec->parent) pfGetBackend()->windowChanged(window, destroyed);
}

}  // namespace

// Returns null for 0, for a slot out of range and for a stale handle. A freed slot holds handle 0
// and a reused one a new serial, so the comparison catches both.
PfWindowRec* pfWindowRecord(PfWindow window) {
  int slot = slotOf(window);
  if (window == 0 || slot < 0 || slot >= PF_MAX_WINDOWS) return nullptr;
  PfWindowRec* rec = &gWindows[slot];
  return rec->handle == window ? rec : nullptr;
}

// Does no range check: i must be from 0 to pfWindowSlotsUsed() - 1. Slots freed in between are
// included and have handle 0.
PfWindowRec* pfWindowSlot(int i) { return &gWindows[i]; }

int pfWindowSlotsUsed() { return gUntouched; }

uint32_t pfClassRemovals() { return gClassRemovals; }

// Grows an empty rectangle by the frame and turns the outward offsets into widths. With a caption
// that is left 3, top 23, right 3, bottom 3.
void pfClientFrame(const PfWindowRec* rec, PfRect* inset) {
  PfRect r = {0, 0, 0, 0};
  pfAdjustWindowRect(&r, rec->style);
  *inset = PfRect{-r.left, -r.top, r.right, r.bottom};
}

void pfAdjustWindowRect(PfRect* rect, uint32_t style) {
  int border = 0;
  // WS_CAPTION is made of the WS_BORDER and WS_DLGFRAME bits, so both must be set, and this test
  // has to come before the ones for either bit alone.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    border = FRAME_BORDER;
    rect->top -= CAPTION_HEIGHT;
  } else if (style & WS_DLGFRAME) {
    border = FRAME_BORDER;
  } else if (style & WS_BORDER) {
    border = THIN_BORDER;
  }
  rect->left -= border;
  rect->top -= border;
  rect->right += border;
  rect->bottom += border;
}

// Returns 0 for a missing name or procedure, a name that does not fit with its terminator, a bad
// extra size, a name already taken in any letter case, or a full table.
int pfRegisterClass(const PfWindowClass* wc) {
  if (!wc || !wc->name || !wc->name[0] || !wc->proc) return 0;
  if (strlen(wc->name) >= PF_MAX_CLASS_NAME) return 0;
  if (wc->windowExtra < 0 || wc->windowExtra > PF_MAX_WINDOW_EXTRA || wc->windowExtra % 4) return 0;
  if (findClass(wc->name) >= 0) return 0;
  for (int i = 0; i < PF_MAX_CLASSES; i++) {
    ClassRec* c = &gClasses[i];
    if (c->name[0]) continue;
    strcpy(c->name, wc->name);
    c->key = nameKey(c->name);
    if (i >= gClassesUsed) gClassesUsed = i + 1;
    c->proc = wc->proc;
    c->style = wc->style;
    c->windowExtra = wc->windowExtra;
    return 1;
  }
  return 0;
}

int pfUnregisterClass(const char* name) {
  int index = findClass(name);
  if (index < 0) return 0;
  // Windows hold their class by slot index, so emptying a slot in use would leave them with a
  // blank class, or later with whichever class takes the slot.
  for (int i = 0; i < gUntouched; i++)
    if (gWindows[i].handle && gWindows[i].classIndex == index) return 0;
  gClasses[index] = ClassRec{};
  gClassRemovals++;
  return 1;
}

// Any parent makes the new window a linked child placed inside it, with or without WS_CHILD;
// WS_CHILD only makes the parent compulsory. The result is 0 if a check fails, if WM_CREATE
// answers -1, or if the window is gone after WM_CREATE.
PfWindow pfCreateWindow(uint32_t exStyle, const char* className, const char* caption, uint32_t style,
                        int32_t x, int32_t y, int32_t width, int32_t height, PfWindow parent,
                        int32_t id, void* createParam) {
  int cls = findClass(className);
  if (cls < 0) return 0;
  PfWindowRec* parentRec = pfWindowRecord(parent);
  if (parent && !parentRec) return 0;
  if ((style & WS_CHILD) && !parentRec) return 0;
  // Checked before anything changes, so takeSlot below cannot return -1.
  if (gFirstFree < 0 && gUntouched >= PF_MAX_WINDOWS) return 0;

  int32_t screenW, screenH;
  pfGetScreenSize(&screenW, &screenH);
  // A default x also replaces y, and a default width also replaces height: on an 800 by 600 screen
  // the size becomes 600 by 450.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = screenW * 3 / 4, height = screenH * 3 / 4;

  int index = takeSlot();
  PfWindowRec* rec = &gWindows[index];
  *rec = PfWindowRec{};
  // The serial has the 22 bits above the slot number and skips 0 when it wraps, so a slot repeats
  // a handle only after 4194303 creations.
  gSerial = (gSerial + 1) & ((1u << (32 - SLOT_BITS)) - 1);
  if (gSerial == 0) gSerial = 1;
  rec->handle = (gSerial << SLOT_BITS) | (uint32_t)(index + 1);
  rec->classIndex = (int16_t)cls;
  rec->proc = gClasses[cls].proc;
  // Starts hidden even if WS_VISIBLE was asked for. pfShowWindow at the end then sees a real
  // change and sends WM_SHOWWINDOW; with the bit already set it would return at once. WM_CREATE
  // still gets the full style.
  rec->style = style & ~WS_VISIBLE;
  rec->exStyle = exStyle;
  rec->x = x, rec->y = y, rec->width = width, rec->height = height;
  rec->parent = parent;
  rec->id = id;
  rec->firstChild = rec->lastChild = rec->nextSibling = rec->prevSibling = -1;
  rec->nextFree = -1;
  snprintf(rec->text, sizeof rec->text, "%s", caption ? caption : "");
  if (parentRec) linkChild(parentRec, index);

  PfWindow window = rec->handle;
  PfCreateInfo info = {createParam, parent, id, x, y, width, height, style, exStyle, caption, className};
  if (pfSendMessage(window, WM_CREATE, 0, (PfLParam)&info) == -1) {
    // The window is already linked, so refusal takes the normal way out and its procedure gets
    // WM_DESTROY too.
    pfDestroyWindow(window);
    return 0;
  }
  if (!pfIsWindow(window)) return 0;
  if (style & WS_VISIBLE) pfShowWindow(window, SW_SHOW);
  return window;
}

int pfIsWindow(PfWindow window) { return pfWindowRecord(window) != nullptr; }

// Returns 0 for a bad handle or a window already on its way out. Children go with it.
int pfDestroyWindow(PfWindow window) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec || rec->destroying) return 0;
  pfCanvasUncover(window);
  markDestroying(rec);
  rec->style &= ~WS_VISIBLE;
  topLevelChanged(window, 1);
  // Focus leaves before WM_DESTROY, so the window losing it gets WM_KILLFOCUS while its record and
  // its own state still exist.
  if (gFocus && (gFocus == window || pfIsChild(window, gFocus))) pfSetFocus(0);
  sendDestroy(window);
  // The record is still this window's after all those messages, because the destroying mark kept
  // nested calls from freeing it.
  freeWindow(rec);
  return 1;
}

PfResult pfDefWindowProc(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam) {
  (void)wParam;
  (void)lParam;
  switch (message) {
    case WM_CLOSE:
      pfDestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PfPaintInfo info;
      pfBeginPaint(window, &info);
      pfEndPaint(window, &info);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    // The answer 0 also lets WM_CREATE succeed for a procedure that passes it on, since only -1
    // refuses.
    default:
      return 0;
  }
}

// Returns the replaced procedure, which the caller must keep, both to pass messages on with
// pfCallWindowProc and to put it back. The up-down control does this with its buddy.
PfWndProc pfSetWindowProc(PfWindow window, PfWndProc proc) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec || !proc) return nullptr;
  PfWndProc old = rec->proc;
  rec->proc = proc;
  return old;
}

PfResult pfCallWindowProc(PfWndProc proc, PfWindow window, uint32_t message, PfWParam wParam,
                          PfLParam lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

static PfLParam* longSlot(PfWindowRec* rec, int32_t index) {
  switch (index) {
    case GWL_USERDATA: return &rec->userData;
    default: break;
  }
  // Indexes step by 4 but each names one whole PfLParam. With windowExtra 8, index 0 is extra[0],
  // 4 is extra[1], and 8 fails because 8 + 4 > 8.
  if (index < 0 || index % 4 || index + 4 > gClasses[rec->classIndex].windowExtra) return nullptr;
  return &rec->extra[index / 4];
}

PfLParam pfGetWindowLong(PfWindow window, int32_t index) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  switch (index) {
    case GWL_STYLE: return (PfLParam)rec->style;
    case GWL_EXSTYLE: return (PfLParam)rec->exStyle;
    case GWL_ID: return rec->id;
    default: break;
  }
  PfLParam* slot = longSlot(rec, index);
  return slot ? *slot : 0;
}

PfLParam pfSetWindowLong(PfWindow window, int32_t index, PfLParam value) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  PfLParam old;
  switch (index) {
    case GWL_STYLE:
      old = (PfLParam)rec->style;
      // Only stores the bits: no message, repaint or back end call follows, even if WS_VISIBLE or
      // the frame bits change.
      rec->style = (uint32_t)value;
      return old;
    case GWL_EXSTYLE:
      old = (PfLParam)rec->exStyle;
      rec->exStyle = (uint32_t)value;
      return old;
    case GWL_ID:
      old = rec->id;
      rec->id = (int32_t)value;
      return old;
    default: break;
  }
  PfLParam* slot = longSlot(rec, index);
  if (!slot) return 0;
  old = *slot;
  *slot = value;
  return old;
}

int pfGetClassName(PfWindow window, char* out, int size) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec || size <= 0) return 0;
  int n = snprintf(out, (size_t)size, "%s", gClasses[rec->classIndex].name);
  // snprintf returns the full length, so a cut copy reports what fitted: "Button" with size 4
  // leaves "But" and returns 3.
  return n < size ? n : size - 1;
}

uint32_t pfGetClassStyle(PfWindow window) {
  PfWindowRec* rec = pfWindowRecord(window);
  return rec ? gClasses[rec->classIndex].style : 0;
}

// Cuts the text to the record's buffer. It sends no message and does not call pfInvalidateRect,
// which is why the up-down's showInBuddy does so itself.
int pfSetWindowText(PfWindow window, const char* text) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  snprintf(rec->text, sizeof rec->text, "%s", text ? text : "");
  topLevelChanged(window, 0);
  return 1;
}

int pfGetWindowText(PfWindow window, char* out, int size) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (size <= 0) return 0;
  // Leaves an empty string even for a bad handle, so callers may read the buffer without checking
  // the result.
  out[0] = 0;
  if (!rec) return 0;
  int n = snprintf(out, (size_t)size, "%s", rec->text);
  return n < size ? n : size - 1;
}

int pfEnableWindow(PfWindow window, int enable) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  int was = (rec->style & WS_DISABLED) != 0;
  if (enable) rec->style &= ~(uint32_t)WS_DISABLED;
  else rec->style |= WS_DISABLED;
  // was means disabled, so it equals the wanted enabled state exactly when the state changes.
  if (was == (enable != 0)) pfInvalidateRect(window, nullptr, 1);  // drawn in its new state
  return was;
}

int pfIsWindowEnabled(PfWindow window) {
  PfWindowRec* rec = pfWindowRecord(window);
  return rec && !(rec->style & WS_DISABLED) ? 1 : 0;
}

// Returns whether the window was visible before. Any command but SW_HIDE shows it, and asking for
// the present state does nothing.
int pfShowWindow(PfWindow window, int command) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  int was = (rec->style & WS_VISIBLE) != 0;
  int show = command != SW_HIDE;
  if (show == was) return was;
  if (!show) pfCanvasUncover(window);
  if (show) rec->style |= WS_VISIBLE;
  else rec->style &= ~WS_VISIBLE;
  topLevelChanged(window, 0);
  pfSendMessage(window, WM_SHOWWINDOW, (PfWParam)show, 0);
  // The WM_SHOWWINDOW handler may have destroyed the window, so the handle is checked before rec
  // is used.
  if (show && pfWindowRecord(window)) invalidateTree(rec);
  return was;
}

int pfIsWindowVisible(PfWindow window) {
  for (PfWindowRec* rec = pfWindowRecord(window); rec; rec = pfWindowRecord(rec->parent))
    if (!(rec->style & WS_VISIBLE)) return 0;
  return pfIsWindow(window);
}

int pfSetWindowPos(PfWindow window, PfWindow insertAfter, int32_t x, int32_t y, int32_t width,
                   int32_t height, uint32_t flags) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  // Only the topmost mark is kept; any other insertAfter leaves the order among siblings as it
  // was.
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST) rec->topmost = 1;
    else if (insertAfter == HWND_NOTOPMOST) rec->topmost = 0;
  }
  int moved = !(flags & SWP_NOMOVE) && (x != rec->x || y != rec->y);
  int sized = !(flags & SWP_NOSIZE) && (width != rec->width || height != rec->height);
  int grew = sized && (width > rec->width || height > rec->height);
  uint32_t classStyle = gClasses[rec->classIndex].style;
  // A window that only shrinks is not invalidated unless its class asks for it with CS_HREDRAW or
  // CS_VREDRAW; one that grows always has new area to paint.
  int redraw = sized && (((classStyle & CS_HREDRAW) && width != rec->width) ||
                         ((classStyle & CS_VREDRAW) && height != rec->height));
  // Comes before the new position and size are stored, as in pfShowWindow and pfDestroyWindow,
  // where it also runs before the record changes.
  if (moved || sized) pfCanvasUncover(window);
  if (moved) rec->x = x, rec->y = y;
  if (sized) rec->width = width, rec->height = height;
  if (flags & SWP_HIDEWINDOW) pfShowWindow(window, SW_HIDE);
  if (moved) {
    PfRect inset;
    pfClientFrame(rec, &inset);
    pfSendMessage(window, WM_MOVE, 0, packPoint(rec->x + inset.left, rec->y + inset.top));
  }
  if ((sized || (flags & SWP_FRAMECHANGED)) && pfWindowRecord(window)) {
    PfRect client;
    pfGetClientRect(window, &client);
    pfSendMessage(window, WM_SIZE, 0, packPoint(client.right, client.bottom));
  }
  // WM_MOVE or WM_SIZE may have ended the window; the call still counts as done, but rec must not
  // be touched.
  if (!pfWindowRecord(window)) return 1;
  if (moved || sized || (flags & SWP_FRAMECHANGED)) topLevelChanged(window, 0);
  if ((redraw || grew || (flags & SWP_FRAMECHANGED)) && (rec->style & WS_VISIBLE))
    pfInvalidateRect(window, nullptr, 1);
  if (flags & SWP_SHOWWINDOW) pfShowWindow(window, SW_SHOW);
  return 1;
}

int pfMoveWindow(PfWindow window, int32_t x, int32_t y, int32_t width, int32_t height) {
  return pfSetWindowPos(window, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int pfGetWindowRect(PfWindow window, PfRect* out) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  PfPoint o = windowOrigin(rec);
  *out = PfRect{o.x, o.y, o.x + rec->width, o.y + rec->height};
  return 1;
}

int pfGetClientRect(PfWindow window, PfRect* out) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  PfRect inset;
  pfClientFrame(rec, &inset);
  // Held at 0 for windows smaller than their frame: a captioned window 4 wide would give 4 - 3 - 3
  // = -2.
  int32_t w = rec->width - inset.left - inset.right, h = rec->height - inset.top - inset.bottom;
  *out = PfRect{0, 0, w > 0 ? w : 0, h > 0 ? h : 0};
  return 1;
}

int pfClientToScreen(PfWindow window, PfPoint* pt) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  PfPoint o = windowOrigin(rec);
  PfRect inset;
  pfClientFrame(rec, &inset);
  pt->x += o.x + inset.left;
  pt->y += o.y + inset.top;
  return 1;
}

int pfScreenToClient(PfWindow window, PfPoint* pt) {
  // Finds where the client corner lies on the screen and subtracts it. On a bad handle the point
  // is left unchanged.
  PfPoint zero = {0, 0};
  if (!pfClientToScreen(window, &zero)) return 0;
  pt->x -= zero.x;
  pt->y -= zero.y;
  return 1;
}

int pfIsTopmost(PfWindow window) {
  PfWindowRec* rec = pfWindowRecord(window);
  return rec ? rec->topmost : 0;
}

PfWindow pfGetParent(PfWindow window) {
  PfWindowRec* rec = pfWindowRecord(window);
  return rec ? rec->parent : 0;
}

int pfIsChild(PfWindow parent, PfWindow child) {
  if (!pfIsWindow(parent)) return 0;
  for (PfWindowRec* rec = pfWindowRecord(child); rec; rec = pfWindowRecord(rec->parent))
    if (rec->parent == parent) return 1;
  return 0;
}

// Looks at direct children only and returns the first with this id in list order, which is
// creation order.
PfWindow pfGetDlgItem(PfWindow parent, int32_t id) {
  for (PfWindow c = pfGetFirstChild(parent); c; c = pfGetNextSibling(c))
    if (pfWindowRecord(c)->id == id) return c;
  return 0;
}

// pt is in the window's client coordinates. Returns the deepest visible, enabled window under it,
// or the window itself when no child is hit. A disabled child is passed over, so the point goes to
// what lies beneath.
PfWindow pfChildWindowFromPoint(PfWindow window, PfPoint pt) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  // Later children lie on top of earlier ones, topmost children over all.
  for (int pass = 0; pass < 2; pass++) {
    for (int c = rec->lastChild; c >= 0; c = gWindows[c].prevSibling) {
      const PfWindowRec* child = &gWindows[c];
      if (!(child->style & WS_VISIBLE) || (child->style & WS_DISABLED) || child->topmost != (pass == 0)) continue;
      if (pt.x < child->x || pt.y < child->y || pt.x >= child->x + child->width || pt.y >= child->y + child->height)
        continue;
      PfRect inset;
      pfClientFrame(child, &inset);
      // The point is moved into the child's client area for the next level: (15, 30) over a
      // frameless child at (10, 20) becomes (5, 10).
      return pfChildWindowFromPoint(child->handle, PfPoint{pt.x - child->x - inset.left, pt.y - child->y - inset.top});
    }
  }
  return window;
}

PfWindow pfGetFirstChild(PfWindow parent) {
  PfWindowRec* rec = pfWindowRecord(parent);
  return rec && rec->firstChild >= 0 ? gWindows[rec->firstChild].handle : 0;
}

PfWindow pfGetNextSibling(PfWindow child) {
  PfWindowRec* rec = pfWindowRecord(child);
  return rec && rec->nextSibling >= 0 ? gWindows[rec->nextSibling].handle : 0;
}

PfWindow pfSetFocus(PfWindow window) {
  if (window && !pfIsWindow(window)) return 0;
  PfWindow old = gFocus;
  if (old == window) return old;
  // Set before the messages, so pfGetFocus already gives the new window inside WM_KILLFOCUS. That
  // handler may move the focus again, so WM_SETFOCUS goes out only if the choice still stands.
  gFocus = window;
  if (pfIsWindow(old)) pfSendMessage(old, WM_KILLFOCUS, (PfWParam)window, 0);
  if (window && gFocus == window) pfSendMessage(window, WM_SETFOCUS, (PfWParam)old, 0);
  return old;
}

PfWindow pfGetFocus() { return pfIsWindow(gFocus) ? gFocus : 0; }

// The cursor shows while the count is 0 or more, and the back end hears only of crossings. Two
// hides take 0 to -2 with one call, and it takes two shows to bring the cursor back.
int pfShowCursor(int show) {
  int before = gCursorCount;
  gCursorCount += show ? 1 : -1;
  if ((before >= 0) != (gCursorCount >= 0)) pfGetBackend()->showCursor(gCursorCount >= 0);
  return gCursorCount;
}

void pfGetScreenSize(int32_t* width, int32_t* height) { pfGetBackend()->screenSize(width, height); }

void pfAppActivated(int active) {
  PfWindow tops[PF_MAX_WINDOWS];
  int count = 0;
  // Handles are gathered before any message goes out, because handlers may create or destroy
  // windows and so change the slots being walked.
  for (int i = 0; i < gUntouched; i++)
    if (gWindows[i].handle && !gWindows[i].parent && !gWindows[i].destroying) tops[count++] = gWindows[i].handle;
  for (int i = 0; i < count; i++) pfSendMessage(tops[i], WM_ACTIVATEAPP, (PfWParam)(active ? 1 : 0), 0);
}

void pfResetWindowSystem() {
  // Destroying the top-level windows takes their children along. This comes before the classes are
  // cleared because window records refer to them by index.
  for (int i = 0; i < gUntouched; i++)
    if (gWindows[i].handle && !gWindows[i].parent) pfDestroyWindow(gWindows[i].handle);
  for (ClassRec& c : gClasses) c = ClassRec{};
  gClassesUsed = 0;
  gClassRemovals++;
  pfQueueReset();
  gFocus = 0;
  // Makes a hidden cursor visible again before the count returns to 0, which stands for shown.
  if (gCursorCount < 0) pfGetBackend()->showCursor(1);
  gCursorCount = 0;
}
