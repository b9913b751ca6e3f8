// Stand-in for the message console's print call until the console exists.
// The interface replaces this file.
#pragma once

// The console channels (colour pairs); all lead to the one console window.
extern int gConsoleChannel1;
extern int gConsoleChannel2;
extern int gConsoleChannel3;

// printf-style text (cut at 255 characters) for the message console.
// Returns the number of characters kept.
int apPrint(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
