// The program-wide facts every subsystem may read: where the program runs,
// how it was launched, its main window and dialog library, and which client
// it is. The shell sets them at start; nothing below the shell writes them.
#pragma once
#include "platform/res/pf_resource.h"
#include "platform/win/pf_winmsg.h"

#include <cstdint>

extern char gProgramPath[256];    // the running program file
extern char gProgramFolder[256];  // its folder, the current folder
extern char gCommandLine[1024];   // the command line, at most 1,023 characters
extern int32_t gLaunchMode;       // 0, 32 or 48 once accepted
extern int32_t gTitleRunning;     // 1 while the title animation runs
extern PfWindow gMainWindow;      // parent of every box and dialog
extern PfResLib gDialogLibrary;   // "tvdlgs.dll", every dialog template (0 when missing)
extern PfResLib gButtonLibrary;        // "bitbut.dll", button skins (0 when missing)
extern PfResLib gDialogBitmapLibrary;  // "dlgbit.dll", dialog backgrounds (0 when missing)
extern int32_t gClient2D;         // 1 in the 2D client
