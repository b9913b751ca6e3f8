// The rm family's definition rows: text radio.
#include "net/msgdefs.h"

// Lays out the rm messages. The s40 text fills 64 bytes, at most 63 characters and a terminator,
// so rmRADIO_TALK is 2 + 16 = 18 slots, 72 bytes.
MessageDef gRmMessageDefs[RM_MESSAGE_COUNT] = {
    {rmRADIO_TALK, "lls40", "rmRADIO_TALK", 72, nullptr},
    {rmRADIO_TUNE, "ww", "rmRADIO_TUNE", 8, nullptr},
    {rmRADIO_TALK_WITH_ACK, "llls40", "rmRADIO_TALK_WITH_ACK", 76, nullptr},
    {rmRADIO_TALK_RESPONSE, "l", "rmRADIO_TALK_RESPONSE", 4, nullptr},
};

int cmRegisterRmFamily() { return nmRegisterFamily(FAMILY_RM, gRmMessageDefs, RM_MESSAGE_COUNT); }
