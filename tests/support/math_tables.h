// The sine, tangent and arctangent tables that every rotation of the scene
// reads, loaded once from a scene archive (the program loads them when its
// session starts).
#pragma once
#include "core/matab.h"
#include "core/pack.h"

inline bool loadMathTables(const char* archive) {
  if (!pkOpenMain(archive, 0)) return false;
  const int ok = maInit(2000);
  pkCloseMain();
  return ok == 1;
}
