// The arna family's definition rows: arena settings, boats, fields and terrain.
#include "net/msgdefs.h"

// Describes the arna messages as data: each row ties an id to its payload format, its name, the
// byte size of its unpacked slots and a handler that starts out null. The size is four bytes a
// slot, so it must change with the format: s20s20 is two texts of hex 20 = 32 bytes, 8 slots each,
// and 16 x 4 = 64.
MessageDef gArnaMessageDefs[ARNA_MESSAGE_COUNT] = {
    {arnaSET_CONFIG, "llllll w lll bbbbbll lllll bbb", "arnaSET_CONFIG", 100, nullptr},
    {arnaSET_TIME, "bbb", "arnaSET_TIME", 12, nullptr},
    {arnaSET_TASKGROUP_POSITION, "wlll", "arnaSET_TASKGROUP_POSITION", 16, nullptr},
    {arnaSET_TASKGROUP_DESTINATION, "wll lll lll", "arnaSET_TASKGROUP_DESTINATION", 36, nullptr},
    {arnaSINK_BOAT, "ww", "arnaSINK_BOAT", 8, nullptr},
    {arnaRAISE_BOAT, "ww", "arnaRAISE_BOAT", 8, nullptr},
    {arnaSET_FIELD_OWNER, "wl", "arnaSET_FIELD_OWNER", 8, nullptr},
    {arnaOBJECT_DAMAGE, "wbb", "arnaOBJECT_DAMAGE", 12, nullptr},
    {arnaSET_TERRAIN, "s20s20", "arnaSET_TERRAIN", 64, nullptr},
    {arnaOBJECT_DAMAGE_RESPONSE, "l", "arnaOBJECT_DAMAGE_RESPONSE", 4, nullptr},
    {arnaMAP_VECTOR, "ll", "arnaMAP_VECTOR", 8, nullptr},
    {arnaREFRESH_FIELD_OBJECTS, "l", "arnaREFRESH_FIELD_OBJECTS", 4, nullptr},
};

// Called through this family's row in gMessageFamilyInfo.
int arRegisterArnaFamily() { return nmRegisterFamily(FAMILY_ARNA, gArnaMessageDefs, ARNA_MESSAGE_COUNT); }
