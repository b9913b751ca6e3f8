// Every benchmark program is wired as the 3D program is before its first
// case, as the test programs are: the libraries' import tables are filled by
// the program's own wiring, never left null.
#include "shell/links.h"

namespace {
const bool gWired = (ssWireProgram(SS_PROGRAM_3D), true);
}  // namespace
