// The cn family's definition rows: game-session version check and route pings.
#include "net/msgdefs.h"

MessageDef gCnMessageDefs[CN_MESSAGE_COUNT] = {
    {cnVERSION_DATA, "s40llsF0sF0", "cnVERSION_DATA", 552, nullptr},
    {cnCLIENT_IS_READY, "s40lllsF0", "cnCLIENT_IS_READY", 316, nullptr},
    {cnPING_DATA, "lw", "cnPING_DATA", 8, nullptr},
};

int lsRegisterCnFamily() { return nmRegisterFamily(FAMILY_CN, gCnMessageDefs, CN_MESSAGE_COUNT); }
