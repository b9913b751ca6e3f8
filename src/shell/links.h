// The program's wiring: the one place where the import tables of the
// libraries below the shell are filled (shell/links.cpp).
#pragma once

enum SsProgram { SS_PROGRAM_3D = 0, SS_PROGRAM_2D = 1 };

// Fills every import table for the program: main() calls it first, and the
// test programs before their first test.
void ssWireProgram(SsProgram program);
