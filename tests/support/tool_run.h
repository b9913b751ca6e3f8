// Runs a command-line tool of the project in the test's folder and keeps
// what it printed (also in the child log, shown if the test fails). The test
// creates a ScratchDir first: the tool's output goes through the files
// stdout.txt and stderr.txt.
#pragma once
#include "support/child_log.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct ToolRun {
  int status;  // exit code, -1 when the tool did not exit normally
  std::string out, err;
};

inline std::string readText(const char* path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program (quoted) with the arguments, as a shell runs them.
inline ToolRun runTool(const char* program, const std::string& args) {
  std::string cmd = std::string("'") + program + "' " + args + " >stdout.txt 2>stderr.txt";
  int rc = std::system(cmd.c_str());
  ToolRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readText("stdout.txt"), readText("stderr.txt")};
  childLogKeep(std::string(program) + " " + args, r.status, r.out, r.err);
  return r;
}
