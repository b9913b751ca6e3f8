// Message boxes: a modal box with a text, a caption and OK, OK/Cancel or
// Yes/No, over the owner window; the answer is the button chosen.
#pragma once
#include "platform/win/pf_winmsg.h"

enum : uint32_t { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNO = 4 };
enum { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// IDOK, IDCANCEL, IDYES or IDNO. A kind other than the three is shown as MB_OK.
int pfMessageBox(PfWindow owner, const char* text, const char* caption, uint32_t kind);
