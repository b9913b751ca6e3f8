// Three dialogs a caller may attach: the arena list, the message dialog and
// the player report. Nothing in the program opens them yet.
#pragma once
#include "platform/win/pf_winmsg.h"

#include <cstdint>

// ---- Arena list ----

// One arena as the lobby describes it; the chosen one is copied out whole.
struct ArenaRecord {
  char name[80];
  char host[64];
  int32_t players, maxPlayers;
  int32_t port, id, flags;
};
static_assert(sizeof(ArenaRecord) == 164, "an arena record is 164 bytes");

enum : uint16_t { AP_DLG_ARENA_LIST = 141, AP_DLG_MESSAGE = 142, AP_DLG_PLAYER_REPORT = 139 };
enum { AP_ARENA_LIST = 1009, AP_ARENA_OK = 1021, AP_ARENA_ROWS = 160 };

// Shows the arenas (at most AP_ARENA_ROWS) in a modal list: 1 with the
// chosen arena in *out, 0 when cancelled (or the dialog cannot be made).
// An arena is taken with OK or a double click; without a choice, or for a
// full arena, a box says so and the list stays.
int apChooseArena(const ArenaRecord* arenas, int32_t count, ArenaRecord* out);

// ---- Message dialog ----

enum { AP_MESSAGE_LIST = 1037, AP_MESSAGE_LINE = 256 };
// The general messages file, and the personal one of a player.
extern const char kApGeneralMessages[];
// Shows the lines of a message file of the program's folder in a modal list:
// 1 for OK, 0 for Cancel, and 0 at once when the file cannot be opened. The
// caption is "General Message" for the general messages file, else
// "Personal message for <player>". A name that is not of a file in the
// program's folder itself (a path, ".", "..") ends with 0 too.
int apShowMessageFile(const char* file, const char* player);
// Reads a message file line by line (end-of-line characters dropped, at most
// AP_MESSAGE_LINE - 1 characters a line, the rest of a longer line dropped):
// the number of lines, or -1 when it cannot be opened.
int32_t apReadMessageFile(const char* file, void (*addLine)(const char* line, void* context), void* context);

// ---- Player report ----

enum { AP_REPORT_HANDLE = 1404, AP_REPORT_TEXT = 1245, AP_REPORT_LINES = 100 };
// The report file's layout.
enum {
  AP_REPORT_AT_REPORTER = 0,
  AP_REPORT_AT_REPORTED = 7,
  AP_REPORT_AT_TEXT = 14,
  AP_REPORT_AT_LENGTH = 270,
  AP_REPORT_AT_LINES = 274,
  AP_REPORT_HANDLE_SIZE = 7,
  AP_REPORT_TEXT_SIZE = 256,
};
// Opens the report form (once): -1 when it is open or cannot be made, else 0.
// OK writes the report file, starts its upload on the game connection and
// closes the form; the upload's end deletes the file.
int apOpenPlayerReport();
void apClosePlayerReport();
PfWindow apPlayerReportWindow();
// The report file's name for a handle in file-name form and a time:
// "<handle>.<seconds>", the handle cut to 6 characters and every character
// that could leave the program's folder ("/", "\", ".", blanks and
// controls) made "_". 0, or -1 when out is too small.
int apReportFileName(const char* handle, int64_t seconds, char* out, int32_t size);
