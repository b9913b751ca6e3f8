// The message console: the one text window of a session. It keeps the
// newest lines of everything printed (apPrint lands here while the console
// exists), each line in the colours that were current when it began, and
// follows the newest line unless the player scrolled back. A session's
// arena panels create it and destroy it; without it printed text goes to the
// debug output.
#pragma once
#include "platform/win/pf_winmsg.h"

#include <cstdint>

enum {
  AP_CONSOLE_MAX_LINES = 50,  // the oldest line goes beyond this
  AP_LINE_CHARS = 81,         // a line is closed when it holds this many characters
  AP_TEXT_COLOR = 11,         // colour table indices the console starts with
  AP_BACK_COLOR = 1,
  AP_SMALL_LINES = 4,         // visible lines, normal and enlarged
  AP_LARGE_LINES = 25,
  AP_PAGE_INTERVAL_MS = 30000,  // one page request in this time
  AP_PANEL_ALPHA = 180,
  AP_CONSOLE_BUTTONS = 9,
  AP_TIMER_MS = 1000,  // the console's timer
};

// The console's control ids (dialog 114).
enum {
  AP_ID_SIZE = 1020,
  AP_ID_LINE_UP = 1021,
  AP_ID_LINE_DOWN = 1022,
  AP_ID_RADIO = 1036,
  AP_ID_LIST = 1037,
  AP_ID_TALK = 1038,
  AP_ID_ROSTER = 1039,
  AP_ID_EXIT = 1040,
  AP_ID_KEYS = 1042,
  AP_ID_ROOM = 1044,
};

struct ConsoleLine {
  char text[AP_LINE_CHARS + 1];
  uint8_t textColor, backColor;  // colour table indices
};

// Appends text on a channel (0..3, all the one console; any other number is
// taken as channel 2): a line feed closes the current line and opens a new
// one in the current colours; other characters continue the last line,
// which is closed when it is full. 0.
int apAppendText(int channel, const char* text);
int apPrintText(int channel, const char* text);
// For channels 1..3 sets the text colour (0..255) and returns the previous
// one; any other channel: 0, nothing changes.
int apSetChannelColor(int channel, int color);

// -1 when the console exists, else creates it (and takes apPrint's text): 0.
int apCreateConsole();
int apDestroyConsole();  // 0
int apConsoleExists();

// Lines, oldest first: the count, and line i (null outside).
int apConsoleLineCount();
const ConsoleLine* apConsoleLine(int index);
// The last count lines (all when count <= 0 or not below the number of
// lines), each followed by CR LF, without a terminating zero, in a block from
// utAlloc the caller frees with utFree; *total gets its bytes. Null when the
// console has no lines or memory fails.
char* apConsoleLines(int count, int32_t* total);

// Scrolling. The top line shown; the view follows the newest line until a
// line-up or line-down asks otherwise, and follows again when scrolled down
// past the end.
int apConsoleTopLine();
int apConsoleFollowing();
void apScrollConsole(int index);  // negative: the remembered top line
void apConsoleLineUp();
void apConsoleLineDown();
int apConsoleVisibleLines();  // 4, or 25 enlarged

// Size and place; both flags outlive the console.
void apToggleConsoleSize();
void apToggleConsoleExtra();
int apConsoleEnlarged();
int apConsoleAtTop();
void apLayoutConsole();
// The console's screen rectangle and 0; an empty one and -1 without it.
int apGetConsoleRect(PfRect* rect);
void apSetPanelAlpha(int32_t alpha);  // 0..255
int32_t apGetPanelAlpha();

// The command buttons: what a click on control id does (dot lines through
// the chat line, key functions through the flight's key handler).
void apConsoleCommand(int32_t id);
// A page request: refused with a console line within 30 s of the last
// accepted one; else ".PAGE" is submitted. 1 when sent.
int apPageRequest();
// The button at a screen point (0: none), and a click there: 1 when it hit
// a button (whose command then ran).
int32_t apConsoleButtonAt(int32_t x, int32_t y);
int apConsoleClick(int32_t x, int32_t y);
// Once a second: relabels the command buttons when the flying state changed
// and blinks the TALK button while a talk request waits. The labels of
// buttons 1040 and 1044 for a test.
void apConsoleTimer();
const char* apConsoleButtonLabel(int32_t id);
// The TALK button's blink: set while a talk request waits; highlighted now.
void apSetTalkWaiting(int waiting);
int apTalkWaiting();
int apTalkHighlighted();

// The 2D client's console is dialog 114 of the dialog library, opened and
// closed with the console; it is placed where the layout puts the console
// and painted again when its lines change. Without the 2D client these do
// nothing.
void apOpenConsoleDialog();
void apCloseConsoleDialog();
void apPlaceConsoleDialog();
void apRedrawConsoleDialog();
PfWindow apConsoleDialog();

// Draws the console through the renderer (inside the open scene, after the
// views): its translucent panel, the visible lines in their colours and the
// buttons with their labels; runs the console's timer once a second.
void apPaintConsole();


// Back to the program's start: no console, no lines, the flags and colours
// as they began.
void apResetConsole();
