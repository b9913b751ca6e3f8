/*
 * Sets or clears the low 21 state bits of a record and tests its shape for zero.
 */
#include "scene/plane_state_stub.h"

#include "flight/plane_record.h"

void plSetPlaneState(PlaneRecord* record, uint32_t bits, int on) {
  if (!record) return;
  bits &= 0x1FFFFF;
  if (on)
    record->visualState |= bits;
  else
    record->visualState &= ~bits;
}

int plHasBayDoors(const PlaneRecord* record) { return record->shape == 0 ? 1 : 0; }
