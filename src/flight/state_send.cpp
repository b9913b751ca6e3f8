// The own aircraft's damage and state bits sent to the game server when they
// changed; offline there is no one to send them to.
#include "flight/fly_step.h"

#include "core/session_flags.h"
#include "flight/chute.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/gun_positions.h"
#include "flight/plane_record.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "net/net.h"

void fcSendPlaneState() {
  if (!gPlaneStateDirty || gGunPositions.ridingAsGunner) return;
  if (gNetworkActive && gGameConnection >= 0) {
    const PlaneRecord& p = gChuteActive ? gFmFlight.chuteRecord : gOwnPlane;
    MessageRecord r{};
    r.family = FAMILY_PI;
    r.id = piSET_PLAYER_PLANE_DAMAGE;
    r.slot[0] = p.destroyedParts;
    r.slot[1] = p.visualState;
    nmSend(gGameConnection, &r);
  }
  gPlaneStateDirty = 0;
}
