// The chat line and the dot commands. Every typed line and every command a
// button or a page makes enters through cmSubmitLine: a line beginning with
// "." is a command, any other line is radio chat on the current radio. The
// client carries out its own commands and hands the rest to the game server
// (radio text on channel 1), or in a head-to-head game to the host's
// interpreter.
#pragma once
#include <cstdint>

enum {
  CM_LINE_CHARS = 255,  // a longer line is cut
  CM_TALK_WORD = 127,   // the longest word of a TALK line that is read
  CM_MAX_PLANE = 63,
  CM_MAX_LOADOUT = 7,
  CM_CRASH_VIEW = 6,    // the view state after a crash
};

// End reasons of a flight that the E command reports.
enum { CM_END_EXITED = 1, CM_END_CRASHED = 4, CM_END_DITCHED = 8 };

// Routes one line; the result of the dot interpreter for dot lines, else 0.
int cmSubmitLine(const char* text);
// The interpreter outside a head-to-head game: 0, -1 for a line without a
// keyword, 1 after a refused RADIO channel.
int cmDotCommand(const char* line);

// Gun positions by word (OBS, TAIL, NOSE, LEFT, RIGHT, TOP, BOTTOM; COCKPIT
// too when cockpit is set) or digit 0..6: the position, or -1.
int32_t cmGunPosition(const char* word, int cockpit);
