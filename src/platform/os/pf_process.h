// Ending the process and the debugger's output channel.
#pragma once

[[noreturn]] void pfExit(int code);
// Text for a developer watching the program (standard error).
void pfDebugOutput(const char* text);
