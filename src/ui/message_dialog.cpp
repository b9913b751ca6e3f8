// The message dialog: the lines of the general or a personal messages file
// in a modal list.
#include "core/program_vars.h"
#include "platform/os/pf_file.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/caller_dialogs.h"
#include "ui/text_lines.h"

#include <cstdio>
#include <cstring>

const char kApGeneralMessages[] = "messages.txt";

namespace {

// A messages file comes from the server: anything larger is not one.
constexpr long long kMaxMessageFile = 1 << 20;
// Pixels added past the widest line when the list's scroll range is set, so the end of that line
// does not touch the edge.
enum { EXTENT_MARGIN = 5 };
static_assert((int)AP_MESSAGE_LINE == (int)AP_TEXT_LINE, "a message line is a text line");

// Shared between apShowMessageFile, messageProc and addLine through one global, so it serves one
// message dialog at a time. file is a borrowed pointer, needed only while the modal call runs.
struct MessageDialog {
  const char* file;
  char caption[AP_MESSAGE_LINE];
  int32_t widest;
};
MessageDialog gMessage;

// Takes the list window through context, adds the line, then measures it and keeps the largest
// width in gMessage.widest. A failed measurement leaves the width alone, but the line has already
// been added.
void addLine(const char* line, void* context) {
  PfWindow list = (PfWindow)(uintptr_t)context;
  pfSendMessage(list, LB_ADDSTRING, 0, (PfLParam)line);
  PfDC dc = pfGetDC(list);
  if (!dc) return;
  PfSize size = {0, 0};
  if (pfGetTextExtent(dc, line, (int32_t)strlen(line), &size) && size.cx > gMessage.widest) gMessage.widest = size.cx;
  pfReleaseDC(list, dc);
}

PfResult messageProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam) {
  switch (message) {
    case WM_INITDIALOG: {
      PfWindow list = pfGetDlgItem(dialog, AP_MESSAGE_LIST);
      gMessage.widest = 0;
      // A file that cannot be read closes the dialog with 0, the same result as Cancel.
      if (apReadMessageFile(gMessage.file, addLine, (void*)(uintptr_t)list) < 0) {
        pfEndDialog(dialog, 0);
        return 1;
      }
      // A list box does not work out its own horizontal range. It is set after the reading, when
      // widest is final: a widest line of 300 pixels gives 305.
      pfSendMessage(list, LB_SETHORIZONTALEXTENT, (PfWParam)(gMessage.widest + EXTENT_MARGIN), 0);
      pfSetWindowText(dialog, gMessage.caption);
      return 1;
    }
    case WM_COMMAND:
      // The low word of wParam is the control's id; the high word carries a notification code and
      // is masked off.
      switch (wParam & 0xFFFF) {
        case IDOK:
          pfEndDialog(dialog, 1);
          return 1;
        case IDCANCEL:
          pfEndDialog(dialog, 0);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

}  // namespace

// Returns -1 when the name is null or the file is refused, otherwise what apReadTextLines returns.
int32_t apReadMessageFile(const char* file, void (*addLine)(const char* line, void* context), void* context) {
  FILE* f = nullptr;
  if (!file || pfOpenInputFile(file, kMaxMessageFile, &f) != PF_INPUT_OK) return -1;
  return apReadTextLines(f, addLine, context);
}

int apShowMessageFile(const char* file, const char* player) {
  // The name may come from a server: only files of the program's folder.
  if (!apIsPlainFileName(file)) return 0;
  gMessage.file = file;
  if (strcmp(file, kApGeneralMessages) == 0)
    snprintf(gMessage.caption, sizeof gMessage.caption, "General Message");
  else
    snprintf(gMessage.caption, sizeof gMessage.caption, "Personal message for %s", player ? player : "");
  // messageProc reads gMessage while this call runs, so file and caption are set before it and
  // file is cleared only after it. Any result but 1, a failure included, is reported as 0.
  int result = pfDialogBox(gDialogLibrary, AP_DLG_MESSAGE, gMainWindow, messageProc, 0);
  gMessage.file = nullptr;
  return result == 1 ? 1 : 0;
}
