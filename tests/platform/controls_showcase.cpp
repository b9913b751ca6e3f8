// Shows the dialog of every control on the display until it is closed (the
// screenshot test runs it on a virtual X display).
#include "platform/os/pf_sdl.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "showcase.h"

#include <cstdio>

int main() {
  if (pfSdlStart() != 0) {
    fprintf(stderr, "no display\n");
    return 2;
  }
  PfWindow d = showcaseCreate();
  if (!d) return 1;
  pfShowWindow(d, SW_SHOW);
  PfMsg msg;
  while (pfIsWindow(d) && pfGetMessage(&msg) > 0)
    if (!pfIsDialogMessage(d, &msg)) {
      pfTranslateMessage(&msg);
      pfDispatchMessage(&msg);
    }
  pfSdlStop();
  return 0;
}
