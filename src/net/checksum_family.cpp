// File checksums for the game server.
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <cctype>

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

// The extensions (letter case aside) of the game's data files: archives and
// terrains, their texture companions, resource libraries, pictures.
static const char* const kDataExtensions[] = {".trn", ".tex", ".dll", ".pcx"};
// Data files named one by one.
static const char* const kDataFiles[] = {"MISC.BIN", "tvbanner.bmp", "dlgback.bmp", "cursor.bmp"};
// Cockpit art lives in a folder of its own.
static const char kArtFolder[] = "cockpits";
static const char kArtExtension[] = ".vew";

// The first n characters of a and b are equal, letter case aside.
static bool sameBlind(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i])) return false;
    if (!a[i]) return true;
  }
  return true;
}

static bool endsWithBlind(const char* name, const char* ending) {
  size_t n = strlen(name), e = strlen(ending);
  return n > e && sameBlind(name + n - e, ending, e + 1);
}

// A plain file name: not empty, no folder part, not "." or "..".
static bool plainName(const char* name) {
  return name[0] && !strchr(name, '/') && !strchr(name, '\\') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

int lsChecksumDataName(const char* name, char* out, int32_t size) {
  char path[CS_NAME_SIZE + 16];
  bool allowed = false;
  size_t folder = strlen(kArtFolder);
  if (sameBlind(name, kArtFolder, folder) && (name[folder] == '\\' || name[folder] == '/')) {
    const char* file = name + folder + 1;
    allowed = plainName(file) && endsWithBlind(file, kArtExtension);
    snprintf(path, sizeof path, "%s/%s", kArtFolder, file);
  } else if (plainName(name)) {
    for (const char* ext : kDataExtensions) allowed = allowed || endsWithBlind(name, ext);
    for (const char* file : kDataFiles) allowed = allowed || sameBlind(name, file, strlen(file) + 1);
    snprintf(path, sizeof path, "%s", name);
  }
  if (!allowed) return CS_NO_FILE;
  int n = snprintf(out, (size_t)size, "%s", path);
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
  FILE* file = nullptr;
  if (pfOpenInputFile(path, INT64_MAX, &file) != PF_INPUT_OK) return CS_NO_FILE;
  int result = crcOfRange(file, offset, length, crc);
  fclose(file);
  return result;
}

int lsDataFileCrc32(const char* name, uint32_t offset, uint32_t length, uint32_t* crc) {
  char path[CS_NAME_SIZE + 16];
  if (lsChecksumDataName(name, path, sizeof path) != 0) return CS_NO_FILE;
  // Opened once, links refused, and read from what was opened; names match
  // without regard to case, as the check above has them.
  FILE* file = pfOpenPlainFileAnyCase(path);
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
  int result;
  bool exec = strcmp(name, "EXEC") == 0;
  if (exec) {
    result = pfProgramPath(path, sizeof path) == 0 ? lsFileCrc32(path, offset, length, &crc) : CS_NO_FILE;
  } else {
    result = lsDataFileCrc32(name, offset, length, &crc);
  }
  if (result != CS_DONE) crc = 0;
  // The answer names the file actually read: for "EXEC" the program's file
  // by its name alone, as the folders above it (the user's name among them)
  // are nobody else's business.
  const char* slash = strrchr(path, '/');
  const char* used = exec && path[0] ? (slash ? slash + 1 : path) : name;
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
