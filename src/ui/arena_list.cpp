// The arena list: a modal list of the lobby's arenas with their players.
#include "core/program_vars.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/skin_bitmap.h"
#include "ui/caller_dialogs.h"
#include "ui/skin.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs a modal dialog over an array of arenas lent by the caller and copies the picked record
// back. The dialog procedure is started without any data of its own, so apChooseArena first parks
// the array, the bounded count and the output pointer in gArena, where the other functions find
// them. Rows are built once, when the dialog starts, and each carries its array index; take reads
// that index back from the selected row, and only an accepted choice ends the dialog with 1. As
// gArena is the single shared state, one list can be open at a time.
enum : uint16_t { ARENA_SKIN = 101, ARENA_BACKGROUND = 102 };
// Columns: name, players, maximum (pixels).
const struct {
  const char* title;
  int32_t width;
} kColumns[] = {{"Arena", 160}, {"Players", 55}, {"Max", 50}};
// Text on black: 0x00RRGGBB as the drawing calls take it.
constexpr uint32_t kListText = 0x87873B, kListBack = 0x000000;

// The arenas and out pointers are borrowed and hold only while the dialog runs; skin and
// background belong to the dialog, from WM_INITDIALOG to WM_DESTROY.
struct ArenaList {
  const ArenaRecord* arenas;
  int32_t count;
  ArenaRecord* out;
  ButtonSkin skin;
  SkBitmap background;
};
ArenaList gArena;

void fillList(PfWindow list) {
  pfSendMessage(list, LVM_SETBKCOLOR, 0, kListBack);
  pfSendMessage(list, LVM_SETTEXTCOLOR, 0, kListText);
  for (int32_t c = 0; c < (int32_t)(sizeof kColumns / sizeof kColumns[0]); c++) {
    PfLvColumn col = {LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, 0, kColumns[c].width, (char*)kColumns[c].title, 0, c};
    pfSendMessage(list, LVM_INSERTCOLUMN, (PfWParam)c, (PfLParam)&col);
  }
  for (int32_t i = 0; i < gArena.count; i++) {
    const ArenaRecord& a = gArena.arenas[i];
    char name[sizeof a.name];
    // The precision stops reading at 79 of the field's 80 bytes, so a name that fills its field
    // without a terminator is still cut and ended properly.
    snprintf(name, sizeof name, "%.*s", (int)sizeof a.name - 1, a.name);
    PfLvItem item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.item = i;
    item.text = name;
    // The array index travels with the row, so take does not have to rely on the row's position.
    item.param = (PfLParam)i;
    int32_t row = (int32_t)pfSendMessage(list, LVM_INSERTITEM, 0, (PfLParam)&item);
    if (row < 0) break;
    char number[16];
    const int32_t values[2] = {a.players, a.maxPlayers};
    for (int32_t c = 0; c < 2; c++) {
      snprintf(number, sizeof number, "%d", values[c]);
      PfLvItem sub = {};
      // Column 0 already holds the name, so values 0 and 1 go to columns 1 and 2.
      sub.subItem = c + 1;
      sub.text = number;
      pfSendMessage(list, LVM_SETITEMTEXT, (PfWParam)row, (PfLParam)&sub);
    }
  }
}

// Takes the chosen arena: 1 when the dialog ends with it.
int take(PfWindow dialog) {
  PfWindow list = pfGetDlgItem(dialog, AP_ARENA_LIST);
  int32_t row = (int32_t)pfSendMessage(list, LVM_GETNEXTITEM, (PfWParam)-1, LVNI_SELECTED);
  PfLvItem item = {};
  item.mask = LVIF_PARAM;
  item.item = row;
  // No selection (row -1) skips the query, and a failed query also gives -1; the range check below
  // refuses both.
  int32_t index = row >= 0 && pfSendMessage(list, LVM_GETITEM, 0, (PfLParam)&item) ? (int32_t)item.param : -1;
  if (index < 0 || index >= gArena.count) {
    pfMessageBox(dialog, "Please select an arena.", "Talvenor", MB_OK);
    return 0;
  }
  const ArenaRecord& a = gArena.arenas[index];
  // With a maximum of 8, an arena with 7 players is taken and one with 8 is refused.
  if (a.players >= a.maxPlayers) {
    pfMessageBox(dialog, "That arena is full. Please select another.", "Talvenor", MB_OK);
    return 0;
  }
  *gArena.out = a;
  pfEndDialog(dialog, 1);
  return 1;
}

PfResult arenaProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam lParam) {
  switch (message) {
    case WM_INITDIALOG:
      gArena.skin = ButtonSkin{};
      gArena.skin.texture = -1;
      skLoadButton(gButtonLibrary, ARENA_SKIN, &gArena.skin);
      gArena.background = skLoadBitmap(gDialogBitmapLibrary, pfResNum(ARENA_BACKGROUND), nullptr);
      fillList(pfGetDlgItem(dialog, AP_ARENA_LIST));
      return 1;
    case WM_ERASEBKGND:
      return gArena.background ? skPaintBackground((PfDC)wParam, gArena.background) : 0;
    case WM_DRAWITEM: {
      const PfDrawItem* item = (const PfDrawItem*)lParam;
      skDrawOwnerButton(item->dc, item->control, &gArena.skin, (item->itemState & ODS_SELECTED) != 0);
      return 1;
    }
    case WM_NOTIFY: {
      const PfNmHdr* hdr = (const PfNmHdr*)lParam;
      if (hdr->idFrom == AP_ARENA_LIST && hdr->code == NM_DBLCLK) take(dialog);
      return 0;
    }
    case WM_COMMAND:
      switch (wParam & 0xFFFF) {
        case AP_ARENA_OK:
        case IDOK:
          take(dialog);
          return 1;
        case IDCANCEL:
          pfEndDialog(dialog, 0);
          return 1;
        default:
          return 0;
      }
    case WM_DESTROY:
      skFreeButton(&gArena.skin);
      skDeleteBitmap(gArena.background);
      gArena.background = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int apChooseArena(const ArenaRecord* arenas, int32_t count, ArenaRecord* out) {
  if (!out || (count > 0 && !arenas)) return 0;
  gArena.arenas = arenas;
  // 200 arenas become 160 and -3 becomes 0; an empty list still opens, and a null array is then
  // never read.
  gArena.count = count < 0 ? 0 : count > AP_ARENA_ROWS ? AP_ARENA_ROWS : count;
  gArena.out = out;
  int result = pfDialogBox(gDialogLibrary, AP_DLG_ARENA_LIST, gMainWindow, arenaProc, 0);
  gArena.arenas = nullptr;
  gArena.out = nullptr;
  // Any result but 1, such as a failure of the dialog call, counts as no choice.
  return result == 1 ? 1 : 0;
}
