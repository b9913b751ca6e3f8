// The radio tuner window: a panel dialog over the main window, drawn over the
// 3D view and given its keys by the message loops. Enter in the entry sends
// its line on the current radio and closes the tuner; a channel field that
// loses the focus tunes its radio through the RADIO command and shows the
// radio's channel again.
#include "core/program_vars.h"
#include "core/session_flags.h"
#include "net/gameid.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_window.h"
#include "render/color.h"
#include "ui/chat.h"
#include "ui/console_lines.h"
#include "ui/overlay_dialog.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/radio.h"
#include "ui/tuner.h"

#include <cstdio>

namespace {

enum { kEnSetFocus = 0x0100, kEnKillFocus = 0x0200 };

// Redraw all on removal, window panel, show request, the pass outside the scene.
constexpr uint32_t kTunerFlags = UI_PANEL_DIRTY_ALL_ON_REMOVE | UI_PANEL_WINDOW | UI_PANEL_SHOW | UI_PANEL_GDI_PASS;

struct Tuner {
  PfWindow window;
  OverlayPanel panel;
  int32_t committing;  // a channel field is being tuned
} gTuner;

int32_t channelField(int32_t id) { return id >= FE_ID_CHANNEL1 && id < (int32_t)FE_ID_CHANNEL1 + (int32_t)CM_RADIOS ? id : 0; }

// The field's text as a RADIO command, then the radio's channel again.
void commitChannel(PfWindow dialog, int32_t id) {
  if (gTuner.committing) return;
  gTuner.committing = 1;
  char text[64], line[96];
  pfGetDlgItemText(dialog, id, text, sizeof text);
  snprintf(line, sizeof line, ".RADIO %d %s", id - FE_ID_CHANNEL1 + 1, text);
  cmSubmitLine(line);
  feRefreshRadioTuner();
  gTuner.committing = 0;
}

void chooseRadio(PfWindow dialog, int32_t radio) {
  gCurrentRadio = radio;
  pfSetFocus(pfGetDlgItem(dialog, FE_ID_ENTRY));
}

void submitEntry(PfWindow dialog) {
  PfWindow entry = pfGetDlgItem(dialog, FE_ID_ENTRY);
  PfWindow focus = pfGetFocus();
  if (focus != entry) {
    for (int i = 0; i < CM_RADIOS; i++)
      if (focus && focus == pfGetDlgItem(dialog, FE_ID_CHANNEL1 + i)) commitChannel(dialog, FE_ID_CHANNEL1 + i);
    pfSetFocus(entry);
    return;
  }
  char text[256];
  pfGetDlgItemText(dialog, FE_ID_ENTRY, text, sizeof text);
  if (!text[0]) return;
  cmSubmitLine(text);
  feCloseRadioTuner();
}

constexpr int32_t kPlainText = 11, kBackColor = 1;

// A colour table entry (0x00BBGGRR) as the window system's 0x00RRGGBB.
uint32_t windowColor(int32_t index) {
  uint32_t c = coGetColor(index);
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

PfResult controlColors(PfDC dc, PfWindow control) {
  pfSetTextColor(dc, windowColor(feTunerTextColor((int32_t)pfGetWindowLong(control, GWL_ID))));
  pfSetBkColor(dc, 0);
  return (PfResult)pfGetStockObject(BLACK_BRUSH);
}

PfResult tunerProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam lParam) {
  if (apPanelDialogCommon(dialog, message, wParam, lParam, &gTuner.panel, kTunerFlags)) return 1;
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return controlColors((PfDC)wParam, (PfWindow)lParam);
    case UIM_EDITCOLORS:
    case UIM_STATICCOLORS:
    case UIM_BUTTONCOLORS: {
      ColorQuery* q = (ColorQuery*)lParam;
      q->text = coGetColor(feTunerTextColor((int32_t)wParam));
      q->back = coGetColor(kBackColor);
      return 1;
    }
    case WM_INITDIALOG:
      gTuner.window = dialog;
      fePlaceRadioTuner();
      feRefreshRadioTuner();
      pfSendDlgItemMessage(dialog, FE_ID_ENTRY, EM_LIMITTEXT, FE_ENTRY_CHARS, 0);
      pfSetFocus(pfGetDlgItem(dialog, FE_ID_ENTRY));
      return 0;
    case WM_COMMAND: {
      int32_t id = (int32_t)(wParam & 0xFFFF), code = (int32_t)((wParam >> 16) & 0xFFFF);
      if (id == IDOK) {
        submitEntry(dialog);
      } else if (id == IDCANCEL) {
        // On the ground Esc empties the entry first; an empty entry (or
        // any in flight) closes, so that the keys are the flight's again.
        char text[4] = "";
        pfGetDlgItemText(dialog, FE_ID_ENTRY, text, sizeof text);
        if (gFlying || !text[0]) {
          feCloseRadioTuner();
        } else {
          pfSetDlgItemText(dialog, FE_ID_ENTRY, "");
        }
      } else if (id >= FE_ID_RADIO1 && id < (int32_t)FE_ID_RADIO1 + (int32_t)CM_RADIOS) {
        chooseRadio(dialog, id - FE_ID_RADIO1);
      } else if (channelField(id) && code == kEnKillFocus) {
        commitChannel(dialog, id);
      }
      return 1;
    }
    case WM_DESTROY:
      if (gTuner.window == dialog) gTuner.window = 0;
      return 0;
    default: return 0;
  }
}

}  // namespace

int feOpenRadioTuner() {
  if (gTuner.window) return -1;
  PfWindow window = apCreatePanelDialogPlain(gDialogLibrary, FE_TUNER_DIALOG, gMainWindow, tunerProc);
  if (!window) return 0;
  gTuner.window = window;
  pfShowWindow(window, SW_SHOW);
  return 0;
}

int feCloseRadioTuner() {
  if (gTuner.window) {
    PfWindow window = gTuner.window;
    gTuner.window = 0;
    pfDestroyWindow(window);
  }
  return 0;
}

PfWindow feRadioTunerWindow() { return gTuner.window; }

int32_t feTunerTextColor(int32_t id) {
  if (id == FE_ID_ENTRY) return cmChannelColor(cmGetRadioChannel(gCurrentRadio));
  if (channelField(id)) return cmChannelColor(gRadioChannels[id - FE_ID_CHANNEL1]);
  return kPlainText;
}

void feRefreshRadioTuner() {
  if (!gTuner.window) return;
  for (int i = 0; i < CM_RADIOS; i++) {
    int32_t channel = gRadioChannels[i];
    char text[16];
    if (cmIsPlayerChannel(channel)) {
      giIdToText((uint32_t)channel, text);
    } else {
      snprintf(text, sizeof text, "%d", channel);
    }
    pfSetDlgItemText(gTuner.window, FE_ID_CHANNEL1 + i, text);
  }
}

void fePlaceRadioTuner() {
  if (!gTuner.window) return;
  PfRect console, own;
  apGetConsoleRect(&console);
  pfGetWindowRect(gTuner.window, &own);
  int32_t height = own.bottom - own.top;
  int32_t y = console.top >= height ? console.top - height : console.bottom;
  pfSetWindowPos(gTuner.window, 0, 0, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
