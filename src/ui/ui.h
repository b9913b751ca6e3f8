// What the shell and a session need of the interface: the dialog class and
// fonts, the modeless-panel filter, panels, plane selector, setup sheet, chat
// start, display-file viewer, the arena choice and the downloads of an online
// start. Those not built yet are in session_stub.cpp, which notes each call
// in the step log.
#pragma once
#include "platform/win/pf_winmsg.h"
#include "ui/chat.h"
#include "ui/console_lines.h"
#include "ui/radio.h"
#include "ui/tuner.h"

struct LaunchRecord;

// Creates the dialog fonts (render/font_atlas.h) for the video settings.
void uiInit();
// Offers a message to the modeless dialogs and sheets (ui/panels.h): non-zero
// when one took it.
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
// The player's manual beside the program in the desktop's document opener,
// started from an argument vector so a blank in the folder's name changes
// nothing. Without an opener, or when the opener fails (it ends with a
// failure within a few seconds), a box says so and where the manual is.
void apOpenManual();
void cmInit();
// A typed or generated line: radio chat, or a dot command. Until the chat
// line is built only the menu panel's two commands act, offline: ".FLY"
// starts a flight when none is flown, ".EXIT" ends the session. 0.
int cmSubmitLine(const char* line);
// The arena choice: 0 (no choice is made); -1 when its step is set to fail.
int apSelectArena(char* out, const char* login, const char* text, LaunchRecord* record, int32_t launchMode);
// Fetches the server's banner picture: 1.
int apDownloadBanner(int connection);
// Fetches and runs the terrain's installer: 0 when it ran to completion. No
// downloader exists yet: unless a test stands in for it, a box says so and
// the result is -1.
int apDownloadTerrain(const char* terrain);
typedef int (*TerrainDownloadScript)(const char* terrain);
void apScriptDownloadTerrain(TerrainDownloadScript script);
// Fetches and starts the update program: 1 when started, -1 on failure (no
// downloader exists yet: a box says so and the result is -1).
int apDownloadUpdate(const char* fileName, int32_t exitFlag);
