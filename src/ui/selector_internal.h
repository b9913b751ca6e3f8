// What the plane selector's pages share.
#pragma once
#include "platform/win/pf_dialog.h"

#include <cstdint>

// Submits a dot command built from the format, as the player's line would be.
void feSubmit(const char* format, int32_t value);

PfResult fePlanePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult feFieldPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult feGamePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
