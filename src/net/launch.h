// Launch parameters: the command line the online service starts the client
// with, turned into a LaunchRecord and a launch mode.
//
// The command line is read word by word. "-F" names a launch file (the rest
// of the word, or the text of "-F[...]", which may hold blanks); "-p" starts
// a key=value list; "OSONL" is skipped; "AOL" starts a comma list; "OSZEDN"
// asks the communications kernel; the exact word "OSQRN" sets the quick-start
// ticket; other words are skipped.
//
// Launch modes: 0 no launch word; 16, 32 or 48 from the flags of a launch
// file or key list (flags & 0xF0 when that is one of them, else 16); 32 from
// "OSQRN"; 48 from the "AOL" and "OSZEDN" forms; -1 when a launch file cannot
// be read or a form fails. Every text field is cut to its size and always
// ends with a zero byte.
#pragma once
#include <cstddef>
#include <cstdint>

struct LaunchRecord {
  char login[20];
  int32_t ticket;     // issued by the service; 0 = none
  int32_t sessionid;  // game session id
  int32_t modeid;     // mode id of the game server
  uint8_t spare[40];  // no launch form fills it
  char sessionname[32];
  char accountText[16];  // no launch form fills it; the session start keeps a copy
  char hostadd[32];      // game server address (name or dotted address)
  int32_t port;          // game server port
  char infoadd[32];      // the service's ticket server
  int32_t infoport;      // 0: present the ticket on the communications kernel link
  char name[52];         // the player's name
  char persona[32];
  int32_t dspadvice;
  int32_t uuid;   // the player's service user number
  int32_t flags;  // launch flags; bits 0xF0 carry the launch mode
  char srctag[32];  // source tag ("ZIVOR", "ZEDN" or from the parameters)
};
static_assert(sizeof(LaunchRecord) == 320, "LaunchRecord is 320 bytes");
static_assert(offsetof(LaunchRecord, ticket) == 20 && offsetof(LaunchRecord, sessionid) == 24 &&
                  offsetof(LaunchRecord, modeid) == 28 && offsetof(LaunchRecord, spare) == 32 &&
                  offsetof(LaunchRecord, sessionname) == 72 && offsetof(LaunchRecord, accountText) == 104 &&
                  offsetof(LaunchRecord, hostadd) == 120 && offsetof(LaunchRecord, port) == 152 &&
                  offsetof(LaunchRecord, infoadd) == 156 && offsetof(LaunchRecord, infoport) == 188 &&
                  offsetof(LaunchRecord, name) == 192 && offsetof(LaunchRecord, persona) == 244 &&
                  offsetof(LaunchRecord, dspadvice) == 276 && offsetof(LaunchRecord, uuid) == 280 &&
                  offsetof(LaunchRecord, flags) == 284 && offsetof(LaunchRecord, srctag) == 288,
              "LaunchRecord field offsets");

enum {
  LAUNCH_FAILED = -1,
  LAUNCH_NONE = 0,
  LAUNCH_MODE_16 = 16,
  LAUNCH_MODE_32 = 32,
  LAUNCH_MODE_48 = 48,
};

// The program's launch parameters, filled once at start.
extern LaunchRecord gLaunchRecord;
// The parser's working copy, which the ticket login goes on updating.
extern LaunchRecord gLaunchWork;

// Clears the working record, reads the command line and copies the working
// record to out in every case: the launch mode.
int lsParseLaunchParameters(LaunchRecord* out, const char* commandLine);

// The forms, each given the command line from its launch word on.
int lsReadLaunchFile(LaunchRecord* record, const char* text);     // mode or -1
int lsParseKeyValueList(LaunchRecord* record, const char* text);  // mode
int lsParseAolLaunch(LaunchRecord* record, const char* text);     // 48 or -1
int lsQueryKernelLaunch(LaunchRecord* record);                    // 48 or -1

// Launch file lookups. A key counts when it comes before the first section
// header that follows the wanted section (key lines above the section count
// too); keys and sections are lower-case letters compared exactly. String:
// the value's length (cut to size - 1), 0 when not found, -1 when the file
// cannot be opened. Int: 0 (out unchanged when not found), -1 when the file
// cannot be opened. Only regular files are read.
int lsLaunchFileString(const char* section, const char* key, char* out, int size, const char* file);
int lsLaunchFileInt(const char* section, const char* key, int32_t* out, const char* file);

// The same lookups in a key=value list: the first pair with the key wins. A
// pair begins at the start of the list or right after a comma that is not
// inside a quoted value. String: length or 0; int: 1 found, 0 not (out unchanged).
int lsListString(const char* key, char* out, int size, const char* list);
int lsListInt(const char* key, int32_t* out, const char* list);

// The ticket the word "OSQRN" sets. It comes from lsSetQuickTicket, else the
// environment variable TV_QRN_TICKET when that holds a number, else 7352.
void lsSetQuickTicket(int32_t ticket);
int32_t lsQuickTicket();
