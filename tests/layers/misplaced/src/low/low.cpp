#include "low/low.h"
  #  include "high/high.h"
#include <sys/types.h>
