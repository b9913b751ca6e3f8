// The player report: a form naming a player and saying what happened, sent
// to the server as a file together with the last lines of the console.
#include "core/alloc.h"
#include "core/byteorder.h"
#include "core/fileutil.h"
#include "core/program_vars.h"
#include "net/gameid.h"
#include "net/net.h"
#include "net/transfer.h"
#include "platform/os/pf_file.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/caller_dialogs.h"
#include "ui/console_lines.h"
#include "ui/overlay_dialog.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/text_lines.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// Redraw all on removal, window panel, show request, the pass outside the scene.
constexpr uint32_t kReportFlags =
    UI_PANEL_DIRTY_ALL_ON_REMOVE | UI_PANEL_WINDOW | UI_PANEL_SHOW | UI_PANEL_GDI_PASS;
enum { NAME_SIZE = 32 };

// State of the one report form. The panel record outlives the dialog because reportProc passes its
// address to the hook with every message.
struct Report {
  PfWindow window;
  OverlayPanel panel;
  char* lines;  // the console's last lines when the form opened (utAlloc)
  int32_t lineBytes;
};
Report gReport;

// The upload's end: the report has gone, its file goes too.
int uploaded(int32_t event, const void* data, int32_t) {
  // Runs for every event the transfer reports; only the finish deletes, and only a name without a
  // path, so nothing outside the current folder can go.
  const char* name = (const char*)data;
  if (event == XF_FINISHED && apIsPlainFileName(name)) utDeleteFile(name);
  return 0;
}

void freeLines() {
  if (gReport.lines) utFree(gReport.lines);
  gReport.lines = nullptr;
  gReport.lineBytes = 0;
}

// Writes the report file: 0, or -1.
int writeReport(const char* name, const char* reporter, const char* reported, const char* text) {
  // Zeroed first, so the unused bytes behind each string go into the file as zeros rather than as
  // leftover stack contents.
  uint8_t head[AP_REPORT_AT_LINES] = {};
  snprintf((char*)head + AP_REPORT_AT_REPORTER, AP_REPORT_HANDLE_SIZE, "%s", reporter);
  snprintf((char*)head + AP_REPORT_AT_REPORTED, AP_REPORT_HANDLE_SIZE, "%s", reported);
  snprintf((char*)head + AP_REPORT_AT_TEXT, AP_REPORT_TEXT_SIZE, "%s", text);
  utPutLE32(head + AP_REPORT_AT_LENGTH, (uint32_t)gReport.lineBytes);
  FILE* f = pfCreateFileNoFollow(name);
  if (!f) return -1;
  bool ok = fwrite(head, 1, sizeof head, f) == sizeof head;
  if (ok && gReport.lineBytes > 0) ok = fwrite(gReport.lines, 1, (size_t)gReport.lineBytes, f) == (size_t)gReport.lineBytes;
  // fclose stands first so that the file is closed even after a failed write; an error while
  // closing also fails the report, since buffered bytes may not have reached the disk.
  ok = fclose(f) == 0 && ok;
  if (!ok) utDeleteFile(name);
  return ok ? 0 : -1;
}

// Reads the fields, writes the file and starts the upload. Must run while the dialog and the
// console snapshot still exist, because WM_DESTROY frees the lines writeReport needs.
void send(PfWindow dialog) {
  char reporter[AP_REPORT_HANDLE_SIZE], reported[AP_REPORT_HANDLE_SIZE], text[AP_REPORT_TEXT_SIZE];
  giIdToFileName(arGetOwnPlayerId(), reporter);
  pfGetDlgItemText(dialog, AP_REPORT_HANDLE, reported, sizeof reported);
  pfGetDlgItemText(dialog, AP_REPORT_TEXT, text, sizeof text);
  char name[NAME_SIZE];
  apReportFileName(reporter, pfCalendarSeconds(), name, sizeof name);
  if (writeReport(name, reporter, reported, text) != 0) {
    pfMessageBox(gMainWindow, "The report could not be written.", "Talvenor", MB_OK);
    return;
  }
  // Once the upload has started the file must stay on disk; uploaded() deletes it at the end. Only
  // a failed start deletes it here.
  if (xfStartUpload(gGameConnection, name, name, XF_PROGRESS_BLOCKS, XF_BLOCK_SIZE, uploaded, 0) != 0) {
    utDeleteFile(name);
    pfMessageBox(gMainWindow, "The report could not be sent.", "Talvenor", MB_OK);
  }
}

// The hook sees every message before the form's own handling. OK and Cancel both end in
// WM_DESTROY, the one place where lines, registration and window handle are given up.
PfResult reportProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  uiPanelDialogHook(w, m, wp, lp, &gReport.panel);
  switch (m) {
    case WM_INITDIALOG:
      freeLines();
      // The console is copied as the form opens, so lines printed while the player types neither
      // enter the report nor push older ones out.
      gReport.lines = apConsoleLines(AP_REPORT_LINES, &gReport.lineBytes);
      if (!gReport.lines) gReport.lineBytes = 0;
      // One less than the buffers in send(), leaving room for the terminator, so the player cannot
      // type text that would be cut later.
      pfSendDlgItemMessage(w, AP_REPORT_HANDLE, EM_LIMITTEXT, AP_REPORT_HANDLE_SIZE - 1, 0);
      pfSendDlgItemMessage(w, AP_REPORT_TEXT, EM_LIMITTEXT, AP_REPORT_TEXT_SIZE - 1, 0);
      pfSetFocus(pfGetDlgItem(w, AP_REPORT_HANDLE));
      // By the window system's convention 0 keeps the focus just set; 1 would let the dialog
      // choose its default control.
      return 0;
    case UIM_PAINT:
      uiDrawDialogBackground(w);
      return 1;
    case WM_COMMAND:
      switch (wp & 0xFFFF) {
        case IDOK:
          // Send before destroying. The form closes even when sending failed, after the message
          // box.
          send(w);
          pfDestroyWindow(w);
          return 1;
        case IDCANCEL:
          pfDestroyWindow(w);
          return 1;
        default:
          return 0;
      }
    case WM_CLOSE:
      pfDestroyWindow(w);
      return 1;
    case WM_DESTROY:
      freeLines();
      apUnregisterDialog(w);
      if (gReport.window == w) gReport.window = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// Makes "handle.seconds": "Red.Fox 1" at 1700000000 becomes "Red_Fox_1.1700000000". Blanks,
// control characters, separators, dots and bytes from 0x7F up turn into '_', so the handle adds no
// folder or second dot. A null or empty handle gives "_". -1 when the name does not fit in size.
int apReportFileName(const char* handle, int64_t seconds, char* out, int32_t size) {
  char safe[AP_REPORT_HANDLE_SIZE] = {};
  int32_t n = 0;
  for (; handle && handle[n] && n < AP_REPORT_HANDLE_SIZE - 1; n++) {
    unsigned char c = (unsigned char)handle[n];
    safe[n] = c <= ' ' || c >= 0x7F || c == '/' || c == '\\' || c == '.' ? '_' : (char)c;
  }
  if (n == 0) safe[n++] = '_';
  int written = snprintf(out, (size_t)(size > 0 ? size : 0), "%s.%" PRId64, safe, seconds);
  return written < 0 || written >= size ? -1 : 0;
}

int apOpenPlayerReport() {
  if (apPlayerReportWindow()) return -1;
  // The record is set before the dialog is created, because WM_INITDIALOG already hands it to the
  // hook during creation.
  gReport.panel = OverlayPanel{};
  gReport.panel.flags = kReportFlags;
  PfWindow w = apCreatePanelDialogPlain(gDialogLibrary, AP_DLG_PLAYER_REPORT, gMainWindow, reportProc);
  if (!w) return -1;
  gReport.window = w;
  apRegisterDialog(w, 0);
  // Centred on the screen.
  PfRect r, screen;
  apScreenRect(&screen);
  pfGetWindowRect(w, &r);
  PfPoint at = {(screen.left + screen.right - (r.right - r.left)) / 2,
                (screen.top + screen.bottom - (r.bottom - r.top)) / 2};
  // The position was worked out in screen coordinates, while moving a child window takes its
  // parent's client coordinates.
  pfScreenToClient(pfGetParent(w), &at);
  pfMoveWindow(w, at.x, at.y, r.right - r.left, r.bottom - r.top);
  return 0;
}

void apClosePlayerReport() {
  if (PfWindow w = apPlayerReportWindow()) pfDestroyWindow(w);
  // WM_DESTROY has normally cleared this already; a handle whose window is no longer alive is
  // dropped here.
  gReport.window = 0;
}

// A remembered handle counts only while its window lives, so a stale one does not block opening
// the form again.
PfWindow apPlayerReportWindow() { return gReport.window && pfIsWindow(gReport.window) ? gReport.window : 0; }
