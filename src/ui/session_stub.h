// Stand-ins for the interface calls of the shell and of a session (dialog
// class and fonts, the modeless-panel filter, panels, plane selector, setup
// sheet, chat start, display-file viewer) until those modules exist. Each
// notes its call in the step log. The interface modules replace this file.
#pragma once
#include "platform/pf_winmsg.h"

void uiInit();
void uiDeleteFonts();
// Non-zero when a modeless panel took the message: none exists yet, so 0.
int apPreTranslateMessage(const PfMsg* msg);
int uiPanelsInit();   // 0
int uiPanelsFrame();  // 0
void uiTickPanelTimers();
void uiPaintPanels();
void apInit();
void apCloseAllPanels();
void apShowDisplayFile(const char* fileName);
void feOpenPlaneSelector(int32_t ignored);
void suOpenSetup(int32_t modal);
void cmInit();
