// The 133 named parameters of an aircraft parameter block, in the order of
// the aircraft text formats, with their byte offsets in PlaneParams.
#pragma once
#include <cstdint>

#include "flight/plane_data.h"

struct ParamName {
  const char* name;  // spelled as the text formats spell it
  int32_t offset;    // byte offset in PlaneParams
  int32_t kind;      // 1: one double; 2: three doubles (x, y, z in feet)
};

extern const ParamName kParamNames[kNamedParams];

// Index of the parameter of that name (letter case aside), or -1.
int pdParamIndex(const char* name);
// Index of the parameter of exactly that name, or -1.
int pdParamIndexExact(const char* name);
// Reads or writes component k (0 for kind 1, 0..2 for kind 2) of parameter i.
double pdGetParam(const PlaneParams* params, int i, int k);
void pdPutParam(PlaneParams* params, int i, int k, double value);
