// The id family's definition rows: player ids and handles.
#include "net/msgdefs.h"

MessageDef gIdMessageDefs[ID_MESSAGE_COUNT] = {
    {idSET_PLAYER_ID, "s14s14", "idSET_PLAYER_ID", 40, nullptr},
    {idSET_PLAYER_ID_RESPONSE, "bs80", "idSET_PLAYER_ID_RESPONSE", 132, nullptr},
    {idSET_PERSONA, "s14s14s14", "idSET_PERSONA", 60, nullptr},
};

int giRegisterIdFamily() { return nmRegisterFamily(FAMILY_ID, gIdMessageDefs, ID_MESSAGE_COUNT); }
