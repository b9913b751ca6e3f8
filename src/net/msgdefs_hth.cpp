// The hth family's definition rows: head-to-head game: flight ends, settings and names.
#include "net/msgdefs.h"

MessageDef gHthMessageDefs[HTH_MESSAGE_COUNT] = {
    {hthEXIT_FLIGHT, "l", "hthEXIT_FLIGHT", 4, nullptr},
    {hthCONFIG, "l", "hthCONFIG", 4, nullptr},
    {hthSET_HOST_PLANE, "l", "hthSET_HOST_PLANE", 4, nullptr},
    {hthSET_USER_NAME, "l", "hthSET_USER_NAME", 4, nullptr},
};

int hhRegisterHthFamily() { return nmRegisterFamily(FAMILY_HTH, gHthMessageDefs, HTH_MESSAGE_COUNT); }
