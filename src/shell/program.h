// The program's start: its folder, the game's registry key, the launch mode,
// the main window and the start-up checks, then the alternation of the
// front-end and flight loops until the program is asked to quit.
#pragma once
#include "core/program_vars.h"
#include "platform/win/pf_winmsg.h"

#include <cstddef>
#include <cstdint>

enum { WS_CLIENT_VERSION = 272000 };

// The program's exit status: a failed start is never reported as success.
enum { WS_EXIT_OK = 0, WS_EXIT_FAILED = 1, WS_EXIT_BAD_LAUNCH = 2 };

// The game's id: the service finds the client under this registry key.
extern const char kGameId[];


// The program: start-up, loops, connections closed. WS_EXIT_OK after the
// front end closed; a start-up failure shows its box (and writes its text to
// standard error when no box can be shown), then gives WS_EXIT_BAD_LAUNCH for
// a refused launch and WS_EXIT_FAILED for anything else.
int wsWinMain(const char* commandLine);

// The data files the program cannot run without (the dialog library, the
// aircraft data file and the object archives of this client): 0 when each is
// present and well formed, else -1 with the text of the box, naming the file
// and the program's folder.
int wsCheckDataFiles(char* text, size_t size);

// Sets gProgramPath and gProgramFolder (the path cut before its last "\" or
// "/"); 0, or -1 when the path does not fit.
int wsSetProgramPath(const char* path);
// Refreshes the game's registry key (created with built-in defaults when
// missing, else "version" rewritten and "exe" and "path" rewritten in lower
// case when they differ): 0, or -1 when the key can be neither opened nor
// created.
int wsRefreshGameKey();
// Decides on the launch mode: 1 (accepted; gTitleRunning set) or 0.
int wsAcceptLaunchMode(int32_t mode);
// 1 when the display layer can start, else 0.
int wsCheckDirectX6();
// 1 when a hardware 3D device exists, else 0 (3D client only).
int wsFindHardware3D();

// The same question without holding up the front end (3D client): noted as
// the program starts, asked and looked for by a timer of the main window
// once the front end's first frames are out, and taken by every session
// start (which asks at once when the timer has not yet). A "no" shows
// its box and closes the main window, which ends the loops; the program then
// ends with WS_EXIT_FAILED.
void wsAskHardware3D();
// Starts the main window's timer that asks, then looks for the answer.
void wsWatchHardware3D();
// One tick of that timer: the first asks; the others look, and do nothing
// until the answer is in.
void wsLookForHardware3D();
// Takes the answer, waiting for it when it is not in yet: 1 when a session
// may start (also when nothing was asked), 0 after the "no" box.
int wsRequireHardware3D();
// 1 once the answer was "no".
int wsRefusedHardware3D();
// Drops the question (its copy ended and collected) and forgets the answer.
void wsForgetHardware3D();
