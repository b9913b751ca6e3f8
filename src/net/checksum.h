// The checksum family (27): the game server asks for the CRC-32 of a byte
// range of one of the game's data files, or of the program itself ("EXEC"),
// and the client answers on the same connection.
#pragma once
#include <cstdint>

#include "net/message_layer.h"

// Results of a checksum request.
enum CsResult {
  CS_DONE = 0,
  CS_NO_FILE = -1,    // the file does not open, or the name is not allowed
  CS_TOO_SHORT = -2,  // the file is shorter than offset + length
  CS_NO_MEMORY = -3   // no memory for the range (a length of 0 included)
};

// Registers the family and installs the request handler: 0, or -1.
int lsInitCsFamily();

// Answers a request with csGET_CHECK_SUM_RESPONSE on the same connection; the
// answer to "EXEC" names the program's file without its folders.
int recv_csGET_CHECK_SUM(int connection, MessageRecord* record);

// The requests answered are for "EXEC", the running program's file, and for
// the game's own data files in the program's folder: archives and terrains
// (.trn), their texture companions (.tex), resource libraries (.dll), PCX
// pictures, MISC.BIN, the loose front-end pictures and the cockpit art
// ("cockpits\<name>.VEW", either separator). Settings, logs, keys and every
// other file are refused as if missing, so that a server cannot read them a
// range at a time.
// For a data file's name: 0 with its path relative to the program's folder
// in out, or CS_NO_FILE.
int lsChecksumDataName(const char* name, char* out, int32_t size);
// CRC-32 of a range of a data file: opened once by its path with no link
// followed, checked to be a regular file, and read from what was opened. Its
// name matches without regard to case, as the check of allowed names does.
int lsDataFileCrc32(const char* name, uint32_t offset, uint32_t length, uint32_t* crc);

// CRC-32 of length bytes from offset of a regular file, read in chunks: a
// CsResult.
int lsFileCrc32(const char* path, uint32_t offset, uint32_t length, uint32_t* crc);
// CRC-32 of a buffer.
uint32_t lsBufferCrc32(const uint8_t* bytes, uint32_t length);

int send_csGET_CHECK_SUM_RESPONSE(int connection, uint32_t request, uint32_t offset, uint32_t length,
                                  int32_t result, uint32_t crc, const char* name);
// The server's request.
int send_csGET_CHECK_SUM(int connection, uint32_t request, uint32_t offset, uint32_t length,
                         const char* name);
