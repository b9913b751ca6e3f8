// The vox family's definition rows: push-to-talk voice.
#include "net/msgdefs.h"

// Lays out the vox messages. voxBINARY_PACKET has room for a block of 768 bytes (1 + 1 + 192
// slots, 776 bytes), but a block of n bytes travels as 3 + n.
MessageDef gVoxMessageDefs[VOX_MESSAGE_COUNT] = {
    {voxTUNE_REQUEST, "l", "voxTUNE_REQUEST", 4, nullptr},
    {voxTUNE_RESPONSE, "bl", "voxTUNE_RESPONSE", 8, nullptr},
    {voxBEGIN, "b", "voxBEGIN", 4, nullptr},
    {voxEND, "b", "voxEND", 4, nullptr},
    {voxBINARY_PACKET, "bm300", "voxBINARY_PACKET", 776, nullptr},
};

int vxRegisterVoxFamily() { return nmRegisterFamily(FAMILY_VOX, gVoxMessageDefs, VOX_MESSAGE_COUNT); }
