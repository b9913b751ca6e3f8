// Tests that put their own entries in an import table: the program's wiring
// comes back when the scope ends, whatever the test changed.
#pragma once
#include "shell/links.h"

struct ProgramWiring {
  ProgramWiring() = default;
  ProgramWiring(const ProgramWiring&) = delete;
  ProgramWiring& operator=(const ProgramWiring&) = delete;
  ~ProgramWiring() { ssWireProgram(SS_PROGRAM_3D); }
};
