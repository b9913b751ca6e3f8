#include "flight/biplane_failures.h"

#include "flight/damage.h"
#include "flight/flight_ctrl.h"
#include "flight/plane_record.h"
#include "platform/os/pf_rand.h"
#include "core/clock.h"
#include "core/matab.h"

int32_t gTankFire;
static int32_t gFailureDeadline;  // frame-clock ms; 0 never passes
static int32_t gDestructionDraws;

static const uint32_t kArmingBit = 0x40000000;
// The systems that may fail, by draw 0..11; draw 12 destroys the aircraft.
static const uint32_t kFailures[12] = {512,        1024,    2048,        4096,       8192,    0x8000000,
                                       0x10000000, 0x80000, 0x80000000u, 0x20000000, 0x20000, 256};

void fmResetBiplaneFailures() {
  gTankFire = 0;
  gFailureDeadline = 0;
  gDestructionDraws = 0;
}

void fmBiplaneFailures() {
  PlaneRecord& p = gOwnPlane;
  if (((uint32_t)p.failedSystems.value & kArmingBit) && !gTankFire) {
    gTankFire = 1;
    gFailureDeadline = gClock.nowMs + 15000 + pfRand() * 10000 / 32767;
  }
  if (!gTankFire) {
    gDestructionDraws = 0;
    return;
  }
  if (gFailureDeadline == 0 || gClock.nowMs <= gFailureDeadline) return;
  if (maRandRange(0, 250) <= 247) return;
  int draw = maRandRange(0, 12);
  if (draw == 12) {
    if (++gDestructionDraws >= 2 && !p.flightEnded.value) fmMarkFlightEnded(kEndExploded);
    return;
  }
  uint32_t bit = kFailures[draw];
  if ((uint32_t)p.failedSystems.value & bit) return;
  fmApplySystemDamage(bit);
  gPlaneStateDirty = 1;
}
