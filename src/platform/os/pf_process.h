// Ending the process and the debugger's output channel.
#pragma once

[[noreturn]] void pfExit(int code);
// Text for a developer watching the program (standard error).
void pfDebugOutput(const char* text);
// With 0 that text is dropped (fuzz targets, which read bad input by the
// million); 1 again by default.
void pfSetDebugOutput(int on);
