// The launch words of the command line and the program's launch record.
#include <cstdlib>
#include <cstring>

#include "net/launch_internal.h"

LaunchRecord gLaunchRecord;
LaunchRecord gLaunchWork;

enum { QUICK_TICKET_DEFAULT = 7352 };
static int32_t gQuickTicket;  // 0: not set

void lsSetQuickTicket(int32_t ticket) { gQuickTicket = ticket; }

int32_t lsQuickTicket() {
  if (gQuickTicket) return gQuickTicket;
  const char* setting = getenv("TV_QRN_TICKET");
  int32_t ticket;
  if (setting && lsScanInt(setting, &ticket)) return ticket;
  return QUICK_TICKET_DEFAULT;
}

static bool startsWith(const char* word, const char* prefix) {
  return strncmp(word, prefix, strlen(prefix)) == 0;
}

// The mode of the first launch word at text, LAUNCH_NONE when there is none.
static int readLaunchWords(LaunchRecord* record, const char* text) {
  for (;;) {
    while (lsIsBlank(*text)) text++;
    if (!*text) return LAUNCH_NONE;
    int32_t length = 0;
    while (text[length] && !lsIsBlank(text[length])) length++;
    if (startsWith(text, "-F")) return lsReadLaunchFile(record, text);
    if (startsWith(text, "-p")) return lsParseKeyValueList(record, text);
    if (startsWith(text, "AOL")) return lsParseAolLaunch(record, text);
    if (startsWith(text, "OSZEDN")) return lsQueryKernelLaunch(record);
    if (length == 5 && memcmp(text, "OSQRN", 5) == 0) {
      record->ticket = lsQuickTicket();
      record->flags = LAUNCH_MODE_32;
      return LAUNCH_MODE_32;
    }
    text += length;  // any other word, "OSONL" among them, is skipped
  }
}

int lsParseLaunchParameters(LaunchRecord* out, const char* commandLine) {
  memset(&gLaunchWork, 0, sizeof gLaunchWork);
  int mode = readLaunchWords(&gLaunchWork, commandLine ? commandLine : "");
  *out = gLaunchWork;
  return mode;
}
