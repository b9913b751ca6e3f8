// Arbitrary text as a dialog source: refused with a line and a reason, or
// compiled to a template that the program's reader reads back whole, item
// for item, and from which a dialog is built and destroyed.
#include "../../tools/tvres/dlg_compile.h"

#include "platform/win/pf_dialog.h"
#include "platform/win/pf_dlgtemplate.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_window.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

PfResult dialogProc(PfWindow, uint32_t message, PfWParam, PfLParam) { return message == WM_INITDIALOG; }

bool setUp() {
  pfResetWindowSystem();
  pfHeadlessSetScreenSize(160, 120);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size > 1 << 14) return 0;
  std::vector<uint8_t> out;
  DlgError error{0, ""};
  if (!dlgCompile(std::string((const char*)data, size), &out, &error)) {
    if (error.text.empty() || error.line < 0) abort();
    return 0;
  }
  PfDlgHeader h;
  int at = pfDlgReadHeader(out.data(), (uint32_t)out.size(), &h);
  if (at < 0) abort();
  for (int i = 0; i < h.count; i++) {
    PfDlgItem item;
    at = pfDlgReadItem(out.data(), (uint32_t)out.size(), (uint32_t)at, &item);
    if (at < 0) abort();
  }
  if ((size_t)at != out.size()) abort();
  if (h.count <= 64) {
    PfWindow d = pfCreateDialogIndirect(out.data(), (uint32_t)out.size(), 0, dialogProc, 0);
    if (d && pfDestroyWindow(d) != 1) abort();
  }
  return 0;
}
