// The key reference sheet: nine pages, each listing the keys of one group of
// key functions as the key map binds them now, over the group's picture
// when the picture file lies beside the program.
#include "core/alloc.h"
#include "core/program_vars.h"
#include "devices/keymap.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/image.h"
#include "render/screen_rect.h"
#include "render/texture.h"
#include "render/texture_font.h"
#include "ui/overlay_controls.h"
#include "ui/overlay_dialog.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/setup.h"
#include "ui/selector.h"
#include "ui/property_sheet.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint16_t { PAGE_TEMPLATE = 102 };
enum { PAGES = 9, TITLE_TEXT = 64, GROUP_SIZE = 16, TEXT_FONT = 1, KEY_COLUMN = 260, LINE_GAP = 4 };
// Redraw all on removal, window panel, timer, show request.
constexpr uint32_t kSheetFlags = UI_PANEL_DIRTY_ALL_ON_REMOVE | UI_PANEL_WINDOW | UI_PANEL_TIMER | UI_PANEL_SHOW;

struct PageKind {
  uint16_t titleString;
  const char* picture;
  const char* fallbackTitle;
  const char* functions[GROUP_SIZE];  // key function names, null-ended
};

// An entry's place here is its page number, used for titles, pictures and the sheet's page records
// alike. The longest lists have 15 names, which leaves the sixteenth pointer null as the end mark.
const PageKind kPages[PAGES] = {
    {59, "aircraft.pcx", "Aircraft",
     {"KF_GEAR", "KF_LEFTRUDDER", "KF_RIGHTRUDDER", "KF_CENTERRUDDER", "KF_RAISEFLAPS", "KF_LOWERFLAPS", "KF_FLAPSUP",
      "KF_FLAPSDOWN", "KF_AUTOLEVEL", "KF_AUTOSPEED", "KF_AUTOANGLE", "KF_TOGGLE_DIVE", "KF_EJECT", "KF_CENTER_STICK",
      "KF_TOGGLEMOUSE"}},
    {65, "engine.pcx", "Engine",
     {"KF_THROTTLEUP", "KF_THROTTLEDOWN", "KF_THROTTLEFULL", "KF_THROTTLEZERO", "KF_WEP", "KF_ENGTOGGLE",
      "KF_SELECTENG1", "KF_SELECTENG2", "KF_SELECTENG3", "KF_SELECTENG4", "KF_SELECTALLENG", "KF_TOGGLEENG1",
      "KF_TOGGLEENG2", "KF_TOGGLEENG3", "KF_TOGGLEENG4"}},
    {66, "trim.pcx", "Trim",
     {"KF_ELEVTRIMUP", "KF_ELEVTRIMDOWN", "KF_RUDTRIMRIGHT", "KF_RUDTRIMLEFT", "KF_AILERONTRIMRIGHT",
      "KF_AILERONTRIMLEFT"}},
    {60, "views.pcx", "Views",
     {"KF_TRACKVIEW", "KF_FIXEDVIEW", "KF_ZOOM_IN", "KF_ZOOM_OUT", "KF_VIEW_RANGE", "KF_LANDING_VIEW",
      "KF_FOSTER_MOUNT", "KF_TOGGLECLOUDS", "KF_TOGGLEHORIZON", "KF_TOGGLE_CLUTTER"}},
    {67, "bomber.pcx", "Bomber",
     {"KF_BOMB_SIGHT", "KF_BAY_DOORS", "KF_TOGLEPICKLE", "KF_SELECT_CELL1", "KF_SELECT_CELL2", "KF_SELECT_CELL3",
      "KF_SELECT_CELL4", "KF_SELECT_CELL5", "KF_SELECT_CELL6", "KF_SELECT_ALL_CELLS", "KF_DESELECT_ALL_CELLS",
      "KF_VENT_GAS", "KF_VENT_BALLAST", "KF_STOP_VENTING", "KF_EMERGENCY_BALLAST"}},
    {61, "gunner.pcx", "Gunner",
     {"KF_GUNNERTOGGLE", "KF_JUMP_1", "KF_JUMP_2", "KF_JUMP_3", "KF_JUMP_4", "KF_JUMP_5", "KF_JUMP_6", "KF_JUMP_7"}},
    {62, "radio.pcx", "Radio",
     {"KF_TALKR1", "KF_TALKR2", "KF_TALKR3", "KF_TALKR4", "KF_TOGGLEMSGWND", "KF_MOVEMSGWND", "KF_TEXT_BACKGND"}},
    {63, "misc.pcx", "Misc",
     {"KF_MAPTOGGLE", "KF_ICONTOGGLE", "KF_SAVESCREEN", "KF_FPSTOGGLE", "KF_SMOKETOGGLE", "KF_KEYHELP", "KF_PAUSE"}},
    {64, "custom.pcx", "Custom", {"KF_STICK_SET_1", "KF_STICK_SET_2", "KF_STICK_SET_3", "KF_STICK_SET_4"}},
};

// A page's picture, read once when the page is made and freed with it.
struct PagePicture {
  ImageBuffer* image;
  int32_t texture;  // -1 none
};

// One static record, since the sheet's page records point at the titles here and each page keeps a
// pointer to its own page record while it lives.
struct KeyReference {
  PfWindow sheet;
  OverlayPanel panel;
  UiSheetPage pages[PAGES];
  char titles[PAGES][TITLE_TEXT];
  PagePicture pictures[PAGES];
  int32_t pictureReads;  // pictures read since start (tests)
};
KeyReference gKeys;

void readPicture(int32_t page) {
  PagePicture& p = gKeys.pictures[page];
  // Set to empty first, so that a missing file or a failed image leaves a page that paints without
  // a picture and has nothing to free.
  p = PagePicture{nullptr, -1};
  BmColor palette[BM_PALETTE_COLORS];
  int32_t width = 0, height = 0;
  // Counted before the read, so a file that is not there counts as well.
  gKeys.pictureReads++;
  uint8_t* pixels = bmReadPcxFile(kPages[page].picture, palette, &width, &height);
  if (!pixels) return;
  p.image = rnNewImage(width, height, 8, 0, -1, 0);
  if (p.image) {
    uint8_t* rows = rnImagePixels(p.image);
    // The pixels read are packed, width bytes to a row, while the image's rows lie stride bytes
    // apart; one single copy would slant the picture wherever the two differ.
    for (int32_t y = 0; y < height; y++) memcpy(rows + (size_t)y * p.image->stride, pixels + (size_t)y * width, (size_t)width);
    for (int32_t c = 0; c < BM_PALETTE_COLORS; c++) {
      // Drops the low eight bits of each colour part: 0xFF00 becomes 0xFF.
      p.image->palette[c][0] = (uint8_t)(palette[c].red >> 8);
      p.image->palette[c][1] = (uint8_t)(palette[c].green >> 8);
      p.image->palette[c][2] = (uint8_t)(palette[c].blue >> 8);
    }
    p.texture = rnNewTexture(p.image);
  }
  // The image has its own copy by now, so the pixels go whether or not an image could be made.
  utFree(pixels);
}

void freePicture(int32_t page) {
  PagePicture& p = gKeys.pictures[page];
  // Both 0 and -1 count as no texture, here and in paintPage. The record is emptied afterwards, so
  // freeing twice does nothing.
  if (p.texture > 0) rnFreeTexture(p.texture);
  if (p.image) utFree(p.image);
  p = PagePicture{nullptr, -1};
}

// Reads the page number back from the record stored at WM_INITDIALOG. Without a record it is -1,
// which the callers' range checks turn away.
int32_t pageIndexOf(PfWindow page) {
  const UiSheetPage* record = (const UiSheetPage*)uiGetDialogRecord(page);
  return record ? (int32_t)record->param : -1;
}

void paintPage(PfWindow w, int32_t page) {
  PfRect r;
  if (!pfGetWindowRect(w, &r)) return;
  RnRect face = {r.left, r.top, r.right, r.bottom};
  rnFillRectAlpha(&face, 192, UI_COLOR_BACK);
  const PagePicture& p = gKeys.pictures[page];
  if (p.texture > 0) {
    float u = 1, v = 1;
    rnGetTextureScale(p.texture, &u, &v);
    // The picture keeps its own size in pixels, starting two pixels left of the page; it is not
    // stretched to fit.
    RnRect to = {r.left - 2, r.top, r.left - 2 + p.image->width, r.top + p.image->height};
    RnTexRect tex = {0, v, u, 0};
    rnDrawTexturedRect(&to, p.texture, &tex);
  }
  int32_t size = rnGetFontSize(TEXT_FONT), line = rnFontHeight(size) + LINE_GAP;
  char name[32], key[32];
  // The call in the condition also fills name and key. The loop ends at the first row the page
  // does not have, or once y has passed the bottom edge, so rows that do not fit are left out.
  for (int32_t row = 0, y = r.top + line; y <= r.bottom && apKeyReferenceLine(page, row, name, key); row++, y += line) {
    rnText(name, r.left + 8, y, size, UI_COLOR_TEXT);
    rnText(key, r.left + KEY_COLUMN, y, size, UI_COLOR_SELECTED_ITEM);
  }
}

PfResult pageProc(PfWindow w, uint32_t m, PfWParam, PfLParam lp) {
  switch (m) {
    case WM_INITDIALOG: {
      UiSheetPage* record = (UiSheetPage*)lp;
      // Stored before the range check, because painting and destroying find their page through
      // this record.
      uiSetDialogRecord(w, record);
      int32_t page = record ? (int32_t)record->param : -1;
      if (page < 0 || page >= PAGES) return 0;
      pfSetWindowText(w, kPages[page].picture);
      readPicture(page);
      return 0;
    }
    case UIM_PAINT: {
      int32_t page = pageIndexOf(w);
      if (page >= 0 && page < PAGES) paintPage(w, page);
      return 1;
    }
    case WM_DESTROY: {
      int32_t page = pageIndexOf(w);
      if (page >= 0 && page < PAGES) freePicture(page);
      return 0;
    }
    default:
      return 0;
  }
}

// The sheet's own part: it registers as a panel and as a modeless sheet,
// passes timer ticks to its page and forgets its window when destroyed.
PfResult sheetPreHandler(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  // The panel list sees each message before the sheet's own handling, including WM_DESTROY.
  uiPanelDialogHook(w, m, wp, lp, &gKeys.panel);
  switch (m) {
    case WM_INITDIALOG:
      apRegisterDialog(w, 1);
      return 0;
    case WM_TIMER:
      // Only the page in front gets the tick; with no current page it is dropped.
      if (PfWindow page = uiSheetCurrentPage(w)) pfSendMessage(page, WM_TIMER, wp, lp);
      return 1;
    case WM_DESTROY:
      apUnregisterDialog(w);
      // Compared first, so that the end of some other window cannot clear the handle of the
      // current sheet.
      if (gKeys.sheet == w) gKeys.sheet = 0;
      return 0;
    default:
      return 0;
  }
}

void keyReferenceSheet() {
  // An open sheet is left as it is. Going on would overwrite the titles, page records and panel it
  // is still using.
  if (apKeyReferenceWindow()) return;
  for (int32_t i = 0; i < PAGES; i++) {
    // A result of 0 or less means the library gave no string, and the built-in title is used
    // instead.
    if (pfLoadString(gDialogLibrary, kPages[i].titleString, gKeys.titles[i], TITLE_TEXT) <= 0)
      snprintf(gKeys.titles[i], TITLE_TEXT, "%s", kPages[i].fallbackTitle);
    // The last value, i, comes back as the record's param and is how a page learns which group it
    // shows.
    gKeys.pages[i] = UiSheetPage{PSP_USETITLE, PAGE_TEMPLATE, pageProc, gKeys.titles[i], i};
  }
  // Made ready before the sheet is created, because sheetPreHandler passes this panel on from its
  // first message.
  gKeys.panel = OverlayPanel{};
  gKeys.panel.flags = kSheetFlags;
  UiSheetHeader header = {gMainWindow, gDialogLibrary, PAGES, 0, gKeys.pages, sheetPreHandler, "PLANE SELECTOR"};
  gKeys.sheet = uiCreatePropertySheet(&header);
  if (!gKeys.sheet) return;
  apPlaceBelowMenuPanel(gKeys.sheet, 4);
}

}  // namespace

// Closes the other screens first, then opens the sheet. The result is 0 even when no sheet could
// be made; apKeyReferenceWindow tells whether one is open.
int apOpenKeyReference() {
  suCloseSetup();
  apCloseResultsPanels();
  feCloseSelector();
  keyReferenceSheet();
  return 0;
}

void apCloseKeyReference() {
  if (gKeys.sheet && pfIsWindow(gKeys.sheet)) pfDestroyWindow(gKeys.sheet);
  // WM_DESTROY normally clears the handle already; this also covers a handle whose window was gone
  // before.
  gKeys.sheet = 0;
}

PfWindow apKeyReferenceWindow() { return gKeys.sheet && pfIsWindow(gKeys.sheet) ? gKeys.sheet : 0; }

int32_t apKeyReferencePictureReads() { return gKeys.pictureReads; }

// Rows count only functions the key map knows, so there are no gaps: if a page's second name is
// unknown, row 1 is its third name. Returns 0 for a page or row out of range, and then name and
// key are not written.
int apKeyReferenceLine(int32_t page, int32_t row, char name[32], char key[32]) {
  if (page < 0 || page >= PAGES || row < 0) return 0;
  int32_t shown = 0;
  for (const char* function : kPages[page].functions) {
    if (!function) break;
    int32_t id = kmFindFunction(function);
    // The count goes up only for a known function, as the test on id comes first. For row 2 the
    // first two known ones are passed over and the third is taken.
    if (id < 0 || shown++ != row) continue;
    snprintf(name, 32, "%s", function + 3);  // without "KF_"
    kmKeyText(id, key, 32);
    // A function without a key still gets its row, with a dash in the key column.
    if (!key[0]) snprintf(key, 32, "-");
    return 1;
  }
  return 0;
}
