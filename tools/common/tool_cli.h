// The command-line conventions every tool of the data kit keeps: -h and
// --help print the usage on standard output, --version the tool's version;
// a usage error goes to standard error with exit status 2, any other failure
// with status 1.
#pragma once

#include <string>

enum { TOOL_OK = 0, TOOL_FAILED = 1, TOOL_USAGE = 2 };

// Answers -h, --help or --version given as the first argument: the exit
// status (0) when it did, -1 when the first argument is none of them.
int tlStandardOption(int argc, char** argv, const char* tool, const char* usage);

// "TOOL: WHY" and the usage on standard error; TOOL_USAGE.
int tlUsageError(const char* tool, const char* usage, const std::string& why);

// "TOOL: WHY" on standard error; TOOL_FAILED.
int tlFailure(const char* tool, const std::string& why);

// True when the first argument looks like an option this tool does not know
// (a word starting with "-", other than "-" itself).
bool tlIsOption(const char* arg);

