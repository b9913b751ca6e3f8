// The headless back end: windows, queue, timers and painting work without a
// display. Tests drive it: they post input with pfPostInput, set the screen
// size, and give an idle function that runs whenever a get-message call would
// wait (it may post messages or move a test clock on).
#pragma once
#include "platform/win/pf_backend.h"

extern const PfBackend gPfHeadlessBackend;

// The screen of the headless back end (1024 x 768 at start).
void pfHeadlessSetScreenSize(int32_t width, int32_t height);

// Called in place of waiting, with the time-out (-1: none). Returns 0 after
// doing something, -1 when nothing more will come (the get call then fails
// instead of hanging). Null restores real waiting.
typedef int (*PfIdleProc)(int32_t timeoutMs);
void pfHeadlessSetIdle(PfIdleProc idle);

// Message boxes print "caption: text" on standard error and answer with the
// button set here when the box has it (IDCANCEL, IDNO), else OK or Yes.
// 0 restores the default.
void pfHeadlessSetMessageBoxAnswer(int answer);

// 1 while the pointer is shown.
int pfHeadlessCursorVisible();
