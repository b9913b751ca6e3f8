// The util family's definition rows: utility messages: watch dog, gunner attach, ammunition.
#include "net/msgdefs.h"

// Lays out the util messages, a mixed set of small numbers, texts, one flag-sized array and one
// raw block. In utilENABLED_PLANES_RESPONSE each b element still takes a whole slot, so 1 + 64
// slots make 260 bytes in memory, against at most 65 on the wire. An element's index is its
// position, so entries cannot be skipped when sending.
MessageDef gUtilMessageDefs[UTIL_MESSAGE_COUNT] = {
    {utilGET_CHECK_SUM, "llls40", "utilGET_CHECK_SUM", 76, nullptr},
    {utilSETHANDLE, "s20", "utilSETHANDLE", 32, nullptr},
    {utilINFO, "wl", "utilINFO", 8, nullptr},
    {utilSETVARIABLE, "s40s40", "utilSETVARIABLE", 128, nullptr},
    {utilWATCH_DOG, "l", "utilWATCH_DOG", 4, nullptr},
    {utilATTACH_REQUEST, "lw", "utilATTACH_REQUEST", 8, nullptr},
    {utilATTACH_ACCEPT, "lw", "utilATTACH_ACCEPT", 8, nullptr},
    {utilATTACH_JUMP, "ww", "utilATTACH_JUMP", 8, nullptr},
    {utilATTACH_NOTIFY, "www", "utilATTACH_NOTIFY", 12, nullptr},
    {utilSET_AMMO_LOAD, "wl", "utilSET_AMMO_LOAD", 8, nullptr},
    {utilENABLED_PLANES_RESPONSE, "a40(b)", "utilENABLED_PLANES_RESPONSE", 260, nullptr},
    {utilBINARY_PACKET, "bm300", "utilBINARY_PACKET", 776, nullptr},
};

int arRegisterUtilFamily() { return nmRegisterFamily(FAMILY_UTIL, gUtilMessageDefs, UTIL_MESSAGE_COUNT); }
