// Serial ports (POSIX termios): raw 8N1 at a baud rate, non-blocking.
#pragma once
#include <cstdint>

// A handle (>= 0), or -1 when the port cannot be opened or set up. A file of
// the memory folder (pf_path.h) opens as a port that reads the file's bytes
// as they come (what is added to the file later is read later), takes every
// write, and hangs up when the file is removed: fuzz targets drive a device
// that way without a terminal.
int pfSerialOpen(const char* devicePath, int baud);
void pfSerialClose(int port);
// Bytes read (0 when none are waiting), or -1 when the port has failed or
// the other end has gone (a terminal line reports it as an error).
int pfSerialRead(int port, uint8_t* out, int size);
// Bytes written (possibly fewer than asked), or -1 on failure.
int pfSerialWrite(int port, const uint8_t* data, int size);
