/*
 * Writes a text log per pilot, flushed line by line, up to a size cap. Open checks the switch and
 * the name, then picks a file name that no open log holds; the set in openNames is shared by the
 * logs, and Close gives the name back. Writing to a closed log does nothing.
 */
#include "ai/pilot_log.h"

#include <cstring>
#include <set>
#include <string>

#include "platform/os/pf_file.h"

static int gPilotLogging;

// The file names of the logs open now.
static std::set<std::string>& openNames() {
  static std::set<std::string> names;
  return names;
}

void aiSetPilotLogging(int on) { gPilotLogging = on != 0; }

int aiPilotLogging() { return gPilotLogging; }

int aiPilotLogNameOk(const char* name) {
  if (!name || !name[0] || strlen(name) > 15) return 0;
  for (const char* c = name; *c; c++) {
    // With no dot or slash allowed, the name cannot lead out of the logs folder.
    bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' ||
              *c == '-';
    if (!ok) return 0;
  }
  return 1;
}

int PilotLog::Open(const char* name) {
  // An open log is closed first, so a refused call leaves the object closed.
  Close();
  if (!gPilotLogging || !aiPilotLogNameOk(name)) return 0;
  char candidate[sizeof fileName_];
  for (int n = 1; n < 1000; n++) {
    if (n == 1)
      snprintf(candidate, sizeof candidate, "%s.log", name);
    else
      snprintf(candidate, sizeof candidate, "%s-%d.log", name, n);
    if (!openNames().count(candidate)) break;
    // A candidate still empty after the loop means that the 999 names were taken.
    candidate[0] = 0;
  }
  if (!candidate[0]) return 0;
  file_ = pfCreateFileInFolder("logs", candidate);
  if (!file_) return 0;
  openNames().insert(candidate);
  strcpy(fileName_, candidate);
  written_ = 0;
  return 1;
}

void PilotLog::Close() {
  if (!file_) return;
  fclose(file_);
  file_ = nullptr;
  openNames().erase(fileName_);
  fileName_[0] = 0;
}

void PilotLog::Write(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteV(format, args);
  va_end(args);
}

void PilotLog::WriteV(const char* format, va_list args) {
  if (!file_ || written_ >= kPilotLogCap) return;
  char line[512];
  vsnprintf(line, sizeof line, format, args);
  size_t n = strlen(line);
  if (written_ + (long)n + 1 > kPilotLogCap) {
    static const char kCut[] = "(log cut off)";
    fputs(kCut, file_);
    fputc('\n', file_);
    // Filling the count up makes later calls return early, so the note is written once.
    written_ = kPilotLogCap;
  } else {
    fwrite(line, 1, n, file_);
    fputc('\n', file_);
    written_ += (long)n + 1;
  }
  fflush(file_);
}
