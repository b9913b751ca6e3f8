// The aircraft names and descriptions of the plane-text library PLNTXT.DLL:
// string n is aircraft n's name, the PLANETEXT resource n + 100 its
// description. A description ends at its first '&' (or a zero byte) and is
// shown a line at a time, broken at CR and LF.
#pragma once
#include "platform/res/pf_resource.h"

#include <cstdint>

enum { FE_TEXT_LINE = 96, FE_PLANE_TEXT_BASE = 100 };

typedef void (*FeTextLineSink)(void* context, const char* line);

// Hands each line of the description bytes to the sink: the bytes up to the
// first '&' or zero byte, split at CR and LF; empty lines are skipped, a line
// longer than FE_TEXT_LINE - 1 characters is cut. The number of lines.
int32_t feSplitDescription(const char* bytes, uint32_t size, FeTextLineSink sink, void* context);
// The aircraft's name into out; 0 when the library has none for it.
int fePlaneName(PfResLib library, int32_t plane, char* out, int size);
// The aircraft's name, then the lines of its description; -1 (nothing
// handed over) when the library has no name for it, else the line count.
int32_t fePlaneDescription(PfResLib library, int32_t plane, FeTextLineSink sink, void* context);
