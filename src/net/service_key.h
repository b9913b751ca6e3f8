// The online service's registry key under the current user: where its kernel
// program and communications library live.
#pragma once
#include <cstdint>

// Reads a text value of the service's key into out: 0, or -1 when the key or
// the text value is missing or does not fit.
int lsServiceValue(const char* name, char* out, int32_t size);
