/*
 * Storage for the shared launch facts; the text buffers start as empty strings.
 */
#include "core/program_vars.h"

char gProgramPath[256];
char gProgramFolder[256];
char gCommandLine[1024];
int32_t gLaunchMode;
int32_t gTitleRunning;
PfWindow gMainWindow;
PfResLib gDialogLibrary;
PfResLib gButtonLibrary;
PfResLib gDialogBitmapLibrary;
int32_t gClient2D;
