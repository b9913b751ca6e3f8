// What the plane selector's pages share.
#pragma once
#include "platform/win/pf_dialog.h"

#include <cstdint>

// Submits a dot command built from the format, as the player's line would be.
void feSubmit(const char* format, int32_t value);

PfResult fePlanePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult feFieldPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult feGamePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);

PfResult fePilotPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult feGunnerPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult feScorePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);

// What the online pages share.
// The code of a WM_NOTIFY's header (the sheet's PSN_* or a server answer's
// notification), 0 without one.
int32_t feNotifyCode(PfLParam lParam);
// Submits a dot command with one text argument (the line is cut to its size).
void feSubmitText(const char* format, const char* text);
// The own handle into out[8].
void feOwnHandle(char* out);
// String id of the dialog library into out (empty when missing).
void feString(uint16_t id, char* out, int size);
// Reads an edit's text, at most most characters.
void feEditText(PfWindow page, int32_t id, char* out, int most);
// The handle after the ":" of a list line ("Tail Gunner Request: Pilots"),
// empty when the line has none.
void feHandleAfterColon(const char* line, char* out, int size);
