// What the programs a test started printed. A test that runs a program as a
// child process keeps the child's standard output and error here; when the
// test fails, they are printed after its failures, so a failed run shows why
// the child ended as it did. The record is emptied as each test starts.
#pragma once
#include <string>

// One run of a child: the command (for the reader), its exit status as the
// test saw it (-1 when it did not end by itself) and what it printed.
void childLogKeep(const std::string& command, int status, const std::string& out, const std::string& err);

// The whole text of a file, or "" when it cannot be read (for children whose
// output went to files).
std::string childLogRead(const std::string& path);
