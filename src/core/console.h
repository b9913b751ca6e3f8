// Console lines and message boxes for every subsystem. The message console
// and the dialog toolkit sit above the subsystems that print, so the text
// goes through these two calls to whatever the interface registered; until
// it registers, lines go to the debug output and boxes to the platform's box
// over the main window.
#pragma once

// The console channels (colour pairs); all lead to the one console window.
extern int gConsoleChannel1;
extern int gConsoleChannel2;
extern int gConsoleChannel3;

// printf-style text (cut at 255 characters) for the message console.
// Returns the number of characters kept.
int apPrint(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The kinds of message box.
enum { AP_BOX_OK = 1, AP_BOX_OK_CANCEL = 2, AP_BOX_YES_NO = 3 };
// Modal message box of a kind (AP_BOX_*); 1 only for Yes.
int apMessageBox(const char* text, const char* caption, int kind);

// Where the text goes: the console's line printer and the interface's box.
// Null restores the default.
typedef void (*ApPrintSink)(int channel, const char* text);
typedef int (*ApBoxSink)(const char* text, const char* caption, int kind);
void apSetPrintSink(ApPrintSink sink);
void apSetBoxSink(ApBoxSink sink);
