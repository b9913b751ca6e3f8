// The task-group table of a field archive: any text is read without a fault,
// into a table of full size and into one of 0 to 3 rows (by the input's
// length), whose rows past the end are never written.
#include "platform/os/pf_process.h"
#include "scene/task_groups.h"
#include "core/console.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (pfSetDebugOutput(0), apSetPrintSink([](int, const char*) {}), true);
  (void)quiet;
  // A full table and more fit in 2 KB; longer texts take the same paths line by line.
  if (size > 2048) size = 2048;
  TaskGroupRow rows[WD_MAX_TABLE_ROWS];
  wdParseTaskGroupTable((const char*)data, (uint32_t)size, rows, WD_MAX_TABLE_ROWS);
  // The small table on the heap at its size, so that a row written past it is caught.
  int32_t max = (int32_t)(size % 4);
  TaskGroupRow* small = new TaskGroupRow[max];
  wdParseTaskGroupTable((const char*)data, (uint32_t)size, small, max);
  delete[] small;
  return 0;
}
