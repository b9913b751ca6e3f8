// Starting other programs: from an argument vector, never through a shell,
// so blanks and quotes in names and folders are passed as they are.
#pragma once
#include <cstdint>

typedef int32_t PfProcess;  // a started program, 0 for none

enum {
  PF_SPAWN_OK = 0,
  PF_SPAWN_NOT_STARTED = -1,  // the program cannot be found or run
  PF_SPAWN_NO_FOLDER = -2,    // the working folder cannot be entered
  PF_SPAWN_BAD_ARG = -3,      // no program named
  PF_SPAWN_RUNNING = -4,      // the wait ran out of time
  PF_SPAWN_UNKNOWN = -5,      // not a program this process started, or waited for already
};

// Starts argv[0] (searched along PATH when it holds no "/") with argv (ended
// by null) in workFolder (null: the current folder), in a process group of
// its own. *process (when given) receives the handle to wait for; programs
// nobody waits for are collected as they end.
int pfStartProcess(const char* const* argv, const char* workFolder, PfProcess* process);

// Waits at most timeoutMs (-1: without limit) for the program to end; its
// exit code (128 + signal when a signal ended it) goes to *exitCode.
int pfWaitProcess(PfProcess process, int32_t timeoutMs, int* exitCode);
