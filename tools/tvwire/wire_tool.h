// tvwire: prints the frames of a capture of the message protocol, and
// builds single frames from a message name and field values.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/message_layer.h"

// The row of a message by its name (all families are registered), or null;
// family gets its index.
const MessageDef* twFindByName(const char* name, int* family);
// The printing prefix of a family ("bg"), or null.
const char* twFamilyPrefix(int family);

// One line per frame (and per run of skipped bytes) of a byte stream; with
// hex, each frame's bytes follow on a line of their own.
std::string twPrintStream(const std::vector<uint8_t>& bytes, bool hex);
// The fields of a record by a format, as twPrintStream shows them.
std::string twFormatFields(const char* format, const uint32_t* slots);

// Fills a record's fields from command-line values by the row's format:
// "" on success, else the error text.
std::string twParseFields(const char* format, const char* name, int argc, char** argv, uint32_t* slots);
