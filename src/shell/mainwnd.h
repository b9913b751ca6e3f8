// The main window (class "TVClass") and its two forms: the captioned
// 640 x 480 front-end form with the title and the main menu, and the
// borderless full-screen flight form in which the frame step draws. The two
// message loops that belong to the forms, and the thread hooks of the flight
// form.
#pragma once
#include "core/program_vars.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_winmsg.h"

#include <cstdint>

// Main-window commands: show the main menu; act on a menu result (lParam).
enum { WS_CMD_MAIN_MENU = 101, WS_CMD_MENU_RESULT = 102 };
// Window timers of the front-end form.
enum { WS_TITLE_TIMER = 20, WS_HARDWARE3D_TIMER = 21, WS_BANNER_TIMER = 50 };
// What the keyboard hook posts to the key-map editor: (virtual key, keystroke flags).
enum { WS_MSG_EDITOR_KEY = 1054 };

extern int32_t gInFlightWindow;   // 1 while the window is in flight form
extern int32_t gLastSessionKind;  // kind of the session that last entered the flight form
extern int32_t gRestorePending;   // re-activated in flight form: repaint the cockpit once
extern int32_t gBannerShown;      // 1 once the title has ended

// The four resource libraries, loaded when the window is created (0 when missing).
extern PfResLib gTitleLibrary;         // "title.dll"
// gButtonLibrary ("bitbut.dll"), gDialogBitmapLibrary ("dlgbit.dll") and
// gDialogLibrary ("tvdlgs.dll") are in core/program_vars.h.

PfResult wsMainWndProc(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam);

// Registers "TVClass" and creates the main window in front-end form (not yet
// shown): the window, or 0.
PfWindow wsCreateMainWindow();
// Gives the window a client area of width x height.
void wsSetClientSize(PfWindow window, int32_t width, int32_t height);
// Centres the window on the screen.
void wsCentreWindow(PfWindow window);
// The flight form's size from Video.cfg: 640 x 480 unless it names 1024 x 768.
void wsFlightScreenSize(int32_t* width, int32_t* height);

// The loops: 0 when the window changed form, 1 when WM_QUIT arrived.
int wsFrontEndLoop();
int wsFlightLoop();
// How both loops hand on a message they took: to the in-game dialogs'
// keyboard handling first, else translated and dispatched.
void wsDeliverMessage(const PfMsg* msg);
// Dispatches every message already waiting. A WM_QUIT met here is posted
// again, so the loop outside still sees it.
void wsPumpMessages();
// A text shown in a box "SYSTEM MESSAGE" when the flight loop ends.
void wsSetSystemMessage(const char* text);

// The form switch: to the flight form of a session kind (1), back to the
// front-end form (0).
int wsEnterFlightWindow(int32_t kind);
int wsLeaveFlightWindow();

// The flight form's thread hooks. Installing first removes a hook still
// installed; install gives 1 when the hook was set.
int wsInstallKeyboardHook();
void wsRemoveKeyboardHook();
int wsInstallMouseHook();
void wsRemoveMouseHook();
// The key-map editor: key messages go to the editor window while it is set.
void wsHookKeysForEditor(PfWindow editor);
void wsUnhookKeysForEditor();
PfResult wsKeyboardHookProc(int code, PfWParam wParam, PfLParam lParam);
PfResult wsMouseHookProc(int code, PfWParam wParam, PfLParam lParam);

// The title animation: with stop, or when the title bitmap has scrolled
// through, ends it (the menu follows in the front-end form) and gives 1; else
// one step drawn into the main window's context (0), or -1 when the title
// bitmap is missing. Its rectangle in client coordinates.
int wsDrawTitleAnimation(PfDC dc, int stop);
const PfRect* wsTitleRect();
// The banner: with stop, frees it (the file is read again at the next
// paint); else the next 468 x 60 picture of "tvbanner.bmp" (nothing when the
// file is missing or not a palette picture). 0. Its rectangle.
int wsDrawBanner(PfDC dc, int stop);
const PfRect* wsBannerRect();

// The main menu (dialog 217) run modally: its result (-1 when it cannot be shown).
int wsRunMainMenu();
// Acts on a menu result.
void wsMenuCommand(int32_t result);
