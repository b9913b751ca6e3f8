#include "type_check.h"

#include <memory>

#include "flight/misc_codec.h"
#include "flight/params_derive.h"
#include "flight/plane_record.h"
#include "text_input.h"

void mgCheckType(const PlaneDirEntry& entry, const PlaneParams* block) {
  char why[200];
  if (pdCheckPlaneParams(block, why, sizeof why) < 0) {
    txError("%s: %s", entry.name, why);
    return;
  }
  if (block->powerRowCount != kPowerRows)
    txError("%s: the power table has %d altitude rows; all %d are needed", entry.name, (int)block->powerRowCount,
            kPowerRows);
  auto record = std::make_unique<PlaneRecord>();
  if (fmLoadPlaneParams(record.get(), block) < 0)
    txError(
        "%s: the flight-model derivation does not settle or gives a coefficient that is not positive "
        "(lift %g, induced drag %g, parasite drag %g)",
        entry.name, record->liftSlope, record->inducedDragCo, record->parasiteDragCo);
}
