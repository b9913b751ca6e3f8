// The server's message that shows a text file (a word, then the file's
// name) framed on the game connection with every handler the session
// installs, and the file it shows: whatever name it carries, only
// "display.txt" of the program's folder is shown, every line of it cut to a
// list line. The first byte is the message payload's length; the payload
// follows, then the file. The viewer stays open from one input to the next,
// as it does while a player reads it: a second message reloads it.
#include "core/program_vars.h"
#include "net/msgdefs.h"
#include "platform/os/pf_path.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "shell/session.h"
#include "support/fuzz_check.h"
#include "support/fuzz_frame.h"
#include "support/fuzz_windows.h"
#include "ui/panels.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

enum { SERVER = 2, VIEWER_LIST = 1037 };

bool setUp() {
  if (!fuzzMainWindow(64, 48)) return false;
  gDialogLibrary = pfResLoad(TV_GAME_DIR "/tvdlgs.dll");
  return gDialogLibrary && ssNetStart() == 0;
}

TV_FUZZ_CHECK void check() {
  PfWindow viewer = apDisplayViewerWindow();
  if (!viewer) return;
  PfWindow list = pfGetDlgItem(viewer, VIEWER_LIST);
  int32_t count = (int32_t)pfSendMessage(list, LB_GETCOUNT, 0, 0);
  if (count < 0) abort();
  for (int32_t i = 0; i < count; i++) {
    char text[PF_LIST_TEXT];
    int32_t length = (int32_t)pfSendMessage(list, LB_GETTEXT, (PfWParam)i, (PfLParam)text);
    if (length < 0 || length >= AP_DISPLAY_LINE || strlen(text) != (size_t)length) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  if (!ready) abort();
  if (size == 0) return 0;
  size_t n = data[0] < size - 1 ? data[0] : size - 1;
  if (pfPutMemoryFile("display.txt", data + 1 + n, size - 1 - n) != 0) abort();
  fuzzDeliverFrame(SERVER, FAMILY_FT, ftDISPLAY_FILE, data + 1, n);
  check();
  pfRemoveMemoryFile("display.txt");
  return 0;
}
