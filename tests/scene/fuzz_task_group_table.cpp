// The task-group table of a field archive: any text is read without a fault.
#include "platform/os/pf_process.h"
#include "scene/task_groups.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (pfSetDebugOutput(0), true);  // refusals are expected by the million
  (void)quiet;
  TaskGroupRow rows[WD_MAX_TABLE_ROWS];
  if (size > 65536) return 0;
  wdParseTaskGroupTable((const char*)data, (uint32_t)size, rows, WD_MAX_TABLE_ROWS);
  for (int32_t n : {0, 1, 3}) wdParseTaskGroupTable((const char*)data, (uint32_t)size, rows, n);
  return 0;
}
