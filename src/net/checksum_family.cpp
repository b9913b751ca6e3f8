// File checksums for the game server.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "net/checksum.h"
#include "net/msgdefs.h"
#include "platform/os/pf_crc.h"
#include "platform/os/pf_file.h"
#include "core/alloc.h"

enum {
  CS_NAME_SIZE = 112,       // "s70"
  CS_CHUNK = 64 * 1024,     // bytes read at a time
  CS_PATH_SIZE = 4096
};

// Slots of the two messages: the answer echoes the first three.
enum { REQ_NUMBER = 0, REQ_OFFSET = 1, REQ_LENGTH = 2, REQ_NAME = 3 };
enum { RSP_RESULT = 3, RSP_CRC = 4, RSP_NAME = 5 };

int lsInitCsFamily() {
  if (lsRegisterCsFamily() != 0) return -1;
  return nmSetHandler(FAMILY_CS, csGET_CHECK_SUM, recv_csGET_CHECK_SUM);
}

uint32_t lsBufferCrc32(const uint8_t* bytes, uint32_t length) { return pfCrc32(0, bytes, length); }

int lsChecksumPath(const char* name, char* out, int32_t size) {
  if (strcmp(name, "EXEC") == 0) return pfProgramPath(out, size) == 0 ? 0 : CS_NO_FILE;
  if (!name[0] || strchr(name, '/') || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return CS_NO_FILE;
  // A link is followed: what it leads to must lie in this folder too.
  std::error_code error;
  std::filesystem::path target = std::filesystem::canonical(name, error);
  if (error) return CS_NO_FILE;
  std::filesystem::path folder = std::filesystem::canonical(std::filesystem::current_path(error), error);
  if (error || target.parent_path() != folder || !std::filesystem::is_regular_file(target, error))
    return CS_NO_FILE;
  int n = snprintf(out, (size_t)size, "%s", name);
  return n > 0 && n < size ? 0 : CS_NO_FILE;
}

// CRC over the range of an open file: a CsResult.
static int crcOfRange(FILE* file, uint32_t offset, uint32_t length, uint32_t* crc) {
  if (fseek(file, 0, SEEK_END) != 0) return CS_NO_FILE;
  long end = ftell(file);
  if (end < 0) return CS_NO_FILE;
  if ((uint64_t)offset + length > (uint64_t)end) return CS_TOO_SHORT;
  if (length == 0) return CS_NO_MEMORY;
  uint32_t chunkSize = length < (uint32_t)CS_CHUNK ? length : (uint32_t)CS_CHUNK;
  uint8_t* chunk = (uint8_t*)utAlloc((int32_t)chunkSize);
  if (!chunk) return CS_NO_MEMORY;
  int result = CS_DONE;
  uint32_t value = 0;
  if (fseek(file, (long)offset, SEEK_SET) != 0) result = CS_TOO_SHORT;
  for (uint32_t left = length; result == CS_DONE && left > 0;) {
    uint32_t want = left < chunkSize ? left : chunkSize;
    if (fread(chunk, 1, want, file) != want) {
      result = CS_TOO_SHORT;  // the file shrank while it was read
      break;
    }
    value = pfCrc32(value, chunk, want);
    left -= want;
  }
  utFree(chunk);
  if (result == CS_DONE) *crc = value;
  return result;
}

int lsFileCrc32(const char* path, uint32_t offset, uint32_t length, uint32_t* crc) {
  FILE* file = fopen(path, "rb");
  if (!file) return CS_NO_FILE;
  int result = crcOfRange(file, offset, length, crc);
  fclose(file);
  return result;
}

int recv_csGET_CHECK_SUM(int connection, MessageRecord* record) {
  uint32_t request = record->slot[REQ_NUMBER];
  uint32_t offset = record->slot[REQ_OFFSET];
  uint32_t length = record->slot[REQ_LENGTH];
  char name[CS_NAME_SIZE];
  snprintf(name, sizeof name, "%.*s", CS_NAME_SIZE - 1, nmText(record, REQ_NAME));
  char path[CS_PATH_SIZE] = "";
  uint32_t crc = 0;
  int result = lsChecksumPath(name, path, sizeof path);
  if (result == 0) result = lsFileCrc32(path, offset, length, &crc);
  if (result != CS_DONE) crc = 0;
  // The answer names the file actually read (the program's path for "EXEC").
  const char* used = strcmp(name, "EXEC") == 0 && path[0] ? path : name;
  send_csGET_CHECK_SUM_RESPONSE(connection, request, offset, length, result, crc, used);
  return 0;
}

// Both messages begin with request number, offset and length.
static void startRecord(MessageRecord* record, uint32_t id, uint32_t request, uint32_t offset,
                        uint32_t length) {
  record->family = FAMILY_CS;
  record->id = id;
  record->slot[REQ_NUMBER] = request;
  record->slot[REQ_OFFSET] = offset;
  record->slot[REQ_LENGTH] = length;
}

int send_csGET_CHECK_SUM_RESPONSE(int connection, uint32_t request, uint32_t offset, uint32_t length,
                                  int32_t result, uint32_t crc, const char* name) {
  MessageRecord record;
  startRecord(&record, csGET_CHECK_SUM_RESPONSE, request, offset, length);
  record.slot[RSP_RESULT] = (uint32_t)result;
  record.slot[RSP_CRC] = crc;
  snprintf(nmText(&record, RSP_NAME), CS_NAME_SIZE, "%s", name ? name : "");
  return nmSend(connection, &record);
}

int send_csGET_CHECK_SUM(int connection, uint32_t request, uint32_t offset, uint32_t length,
                         const char* name) {
  MessageRecord record;
  startRecord(&record, csGET_CHECK_SUM, request, offset, length);
  snprintf(nmText(&record, REQ_NAME), CS_NAME_SIZE, "%s", name ? name : "");
  return nmSend(connection, &record);
}
