// Asking whether OpenGL 3.3 core can be had here without loading the GL
// driver into this process: the program starts itself again with one option,
// and that short-lived copy makes a context on a hidden window, prints one
// byte ("1" or "0") and ends. The driver (tens of MiB) is loaded only by the
// copy; this process loads it when a device is started.
#pragma once
#include <cstdint>

// The option a copy of the program is started with to answer the question.
// Any program that links the platform answers it before its own start
// (main or the test runner) and ends.
extern const char kPfGlProbeOption[];

// Starts the copy and returns at once (the question then runs beside this
// process's own start-up); a second call while one is asked does nothing.
// 0, or -1 when the copy cannot be started.
int pfGlProbeStart();
// The answer of the copy started (one is started first when none is): 1 when
// it answered "1" within timeoutMs of its start; 0 when it answered "0",
// could not be started, ended without an answer or ran out of time (it is
// then ended). The copy is collected either way.
int pfGlProbeAnswer(int32_t timeoutMs);
// Without waiting: -1 while the copy asked has not answered and is within
// timeoutMs of its start, and when none is asked; else what pfGlProbeAnswer
// gives (the copy is then collected).
int pfGlProbePoll(int32_t timeoutMs);
// 1 while a copy is asked and its answer not yet taken.
int pfGlProbeAsked();
// Ends and collects a copy whose answer is no longer wanted.
void pfGlProbeCancel();
// Both in one.
int pfGlProbeInChild(int32_t timeoutMs);

// 1 when a context can be made in this process (it is then released; the
// driver it loaded stays).
int pfGlContextHere();

// 1 when a shared library whose file name contains namePart is mapped into
// this process (read from /proc/self/maps); 0 for an empty namePart.
int pfLibraryMapped(const char* namePart);
