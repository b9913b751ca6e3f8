// Writing resource libraries (the data kit's side of pf_resource.h).
#pragma once
#include "platform/res/pf_resource.h"

struct PfResEntry {
  PfResId type;
  PfResId name;
  const void* data;
  uint32_t size;
};

enum {
  PF_RESW_OK = 0,
  PF_RESW_IO = -1,         // the file could not be written
  PF_RESW_DUPLICATE = -2,  // two entries with the same type and name
  PF_RESW_BAD_NAME = -3,   // an empty or too long name, or id 0
  PF_RESW_TOO_MANY = -4,   // more entries than a library holds
};

// Writes the entries as a library file (through a temporary file renamed
// over the target); a PF_RESW_ result. The entry index of a failure is
// stored in *bad when given.
int pfResWrite(const char* path, const PfResEntry* entries, int count, int* bad);
