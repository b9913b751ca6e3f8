// Returns every AI global to its state at program start: the registries of
// pilots, drone types, pilot parameters and sites, the formation table, the
// random generator (seed 1), the AI clock and the pilot-log switch. Tests
// call it so that many missions can run in one process.
#pragma once

void aiResetForTests();
