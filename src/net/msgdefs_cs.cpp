// The cs family's definition rows: file checksums asked for by the server.
#include "net/msgdefs.h"

MessageDef gCsMessageDefs[CS_MESSAGE_COUNT] = {
    {csGET_CHECK_SUM, "llls70", "csGET_CHECK_SUM", 124, nullptr},
    {csGET_CHECK_SUM_RESPONSE, "llllls70", "csGET_CHECK_SUM_RESPONSE", 132, nullptr},
};

int lsRegisterCsFamily() { return nmRegisterFamily(FAMILY_CS, gCsMessageDefs, CS_MESSAGE_COUNT); }
