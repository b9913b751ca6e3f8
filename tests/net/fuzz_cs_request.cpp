// A checksum request from a hostile server: the record's three numbers and
// its name field as they come (the name not necessarily terminated). The
// answer goes to the local channel, where nothing listens. The requests are
// answered in a folder of the target's own that holds game files, other
// files, a subfolder, a link to a file inside and a link to a file outside.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "net/checksum.h"
#include "net/msgdefs.h"

namespace {

void put(const char* path, const char* text) {
  FILE* f = fopen(path, "wb");
  if (!f) abort();
  fputs(text, f);
  fclose(f);
}

// The folder "cs-folder" beside "cs-outside"; the target works in the folder.
bool setUp() {
  mkdir("cs-folder", 0777);
  put("cs-outside", "a file outside the program's folder\n");
  if (chdir("cs-folder") != 0) return false;
  put("MISC.BIN", "aircraft data, 0123456789abcdef\n");
  put("def3d.trn", "an archive\n");
  put("login.cfg", "user\npassword\n");
  put("notes.txt", "");
  mkdir("sub", 0777);
  put("sub/inner.trn", "below the folder\n");
  unlink("link-in");
  unlink("link-out");
  if (symlink("MISC.BIN", "link-in") != 0 || symlink("../cs-outside", "link-out") != 0) return false;
  return nmInit(20) == 0 && lsInitCsFamily() == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = setUp();
  if (!started) abort();
  MessageRecord record;
  memset(&record, 0, sizeof record);
  record.family = FAMILY_CS;
  record.id = csGET_CHECK_SUM;
  memcpy(record.slot, data, size < 124 ? size : 124);  // the message's host size
  // Ranges of up to two read chunks take the same paths as longer ones.
  record.slot[2] &= 0x1FFFF;
  recv_csGET_CHECK_SUM(LocalConnection, &record);
  return 0;
}
