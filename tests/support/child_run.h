// Runs a program as a child process from an argument vector and keeps its
// exit status and both output streams. Its standard input is /dev/null or a
// pseudo-terminal (to see that a program never waits on a terminal), and a
// child that has not ended after the limit is killed and reported as such,
// so a hang fails the test instead of stalling the suite.
#pragma once
#include <string>
#include <vector>

struct ChildRun {
  int status = -1;       // exit code; 128 + signal when a signal ended it
  bool hung = false;     // still running at the limit (then killed)
  std::string out, err;  // standard output and standard error
};

struct ChildOptions {
  std::vector<std::string> env;    // NAME=VALUE entries set for the child
  std::vector<std::string> unset;  // names removed from the child's environment
  std::string folder;              // working folder ("": the current one)
  bool terminalInput = false;      // standard input is a pseudo-terminal
  std::string typed;               // typed on that terminal at the start ("\x04": end of input)
  double limitSeconds = 120;       // a guard against hangs, not a speed check
};

ChildRun runChild(const std::vector<std::string>& argv, const ChildOptions& options = {});
