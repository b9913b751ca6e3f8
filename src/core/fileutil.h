// Small file helpers used across the program.
#pragma once
#include <cstdio>

// 1 when something is at the path (links followed): a file, or anything else
// in its place, which its reader then refuses by name; else 0. Nothing is
// opened, so a pipe there is never waited on.
int utFileExists(const char* path);
// Creates a folder: 0 on success, -1 on failure (an existing folder fails too).
int utMakeDir(const char* path);
// Deletes a regular file only: 0 on success (or the system's failure), -1 when
// the path does not exist, -2 for a folder or character device, -3 otherwise.
int utDeleteFile(const char* path);
// Reads one line of at most size - 1 characters, dropping a trailing "\n"
// (a "\r" before it stays); null at the end of the file.
char* utReadLine(char* buffer, int size, FILE* file);
