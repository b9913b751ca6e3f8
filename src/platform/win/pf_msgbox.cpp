/*
 * Hands the box to the current back end, with null strings replaced by empty ones.
 */
#include "platform/win/pf_msgbox.h"

#include "platform/win/pf_backend.h"

int pfMessageBox(PfWindow owner, const char* text, const char* caption, uint32_t kind) {
  if (kind != MB_OKCANCEL && kind != MB_YESNO) kind = MB_OK;
  return pfGetBackend()->messageBox(owner, text ? text : "", caption ? caption : "", kind);
}
