#include "ui/ui_stub.h"

#include "platform/pf_msgbox.h"
#include "shell/program.h"

// The layer's own box over the main window.
int apMessageBox(const char* text, const char* caption, int kind) {
  uint32_t style = kind == 2 ? MB_OKCANCEL : kind == 3 ? MB_YESNO : MB_OK;
  return pfMessageBox(gMainWindow, text, caption, style) == IDYES;
}
