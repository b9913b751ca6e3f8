// Reads arbitrary bytes as a dialog template, header and every item.
#include "platform/win/pf_dlgtemplate.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PfDlgHeader h;
  int at = pfDlgReadHeader(data, (uint32_t)size, &h);
  // A negative offset means the header was refused; otherwise it must stay within the bytes and
  // the title must end inside its array.
  if (at >= 0 && ((size_t)at > size || strlen(h.title) >= sizeof h.title)) abort();
  for (int i = 0; at >= 0 && i < h.count; i++) {
    PfDlgItem it;
    int next = pfDlgReadItem(data, (uint32_t)size, (uint32_t)at, &it);
    if (next >= 0 && (next <= at || (size_t)next > size || it.extraOffset + it.extraSize > size)) abort();
    // A refused item makes this negative, which ends the loop before the declared count.
    at = next;
  }
  return 0;
}
