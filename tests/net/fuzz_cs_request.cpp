// A checksum request from a hostile server: the record's three numbers and
// its name field as they come (the name not necessarily terminated). The
// answer goes to the local channel, where nothing listens.
#include <cstdint>
#include <cstring>

#include "net/checksum.h"
#include "net/msgdefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = nmInit(20) == 0 && lsInitCsFamily() == 0;
  if (!started) return 0;
  MessageRecord record;
  memset(&record, 0, sizeof record);
  record.family = FAMILY_CS;
  record.id = csGET_CHECK_SUM;
  memcpy(record.slot, data, size < 124 ? size : 124);  // the message's host size
  recv_csGET_CHECK_SUM(LocalConnection, &record);
  return 0;
}
