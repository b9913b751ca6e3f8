// Per-pilot log files. Logging is off unless switched on; a log is written
// as "logs/<name>.log" in the program's folder (its current folder), the
// name made of letters, digits, '_' and '-' only, opened without following
// links, one file per pilot (a second pilot of the same name gets
// "<name>-2.log" and so on) and cut off at a size cap.
#pragma once
#include <cstdarg>
#include <cstdio>

constexpr long kPilotLogCap = 1 << 20;  // bytes a log may grow to

// Switches the opening of pilot logs on or off (off at start).
void aiSetPilotLogging(int on);
int aiPilotLogging();
// 1 when a name may name a log file.
int aiPilotLogNameOk(const char* name);

class PilotLog {
 public:
  PilotLog() = default;
  ~PilotLog() { Close(); }
  PilotLog(const PilotLog&) = delete;
  PilotLog& operator=(const PilotLog&) = delete;
  // Opens the log of the name: 1 when open, 0 when logging is off, the name
  // is refused or the file cannot be made.
  int Open(const char* name);
  void Close();
  int IsOpen() const { return file_ != nullptr; }
  // The file's name under logs/ ("" when closed).
  const char* FileName() const { return fileName_; }
  // Formats one line (at most 511 characters) and writes it with a newline,
  // until the cap is reached.
  void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void WriteV(const char* format, va_list args);

 private:
  FILE* file_ = nullptr;
  long written_ = 0;
  char fileName_[48] = {};
};
