// The bg family's definition rows: remote-plane slots and their updates.
#include "net/msgdefs.h"

// Lays out the bg messages as rows of id, format, name, unpacked size and handler. Array counts in
// a format are hex, so bgUPDATE has room for 31 elements in both arrays: 4 + (1 + 31 x 8) + (1 +
// 31 x 4) = 378 slots, or 1512 bytes.
MessageDef gBgMessageDefs[BG_MESSAGE_COUNT] = {
    {bgFILL_SLOT, "bllwwl", "bgFILL_SLOT", 24, nullptr},
    {bgUPDATE, "llll a1f(wbwwwlll)  a1f(bwww)", "bgUPDATE", 1512, nullptr},
    {bgPLANE_DAMAGE, "bll", "bgPLANE_DAMAGE", 12, nullptr},
    {bgRESEND_SLOT_INFO, "b", "bgRESEND_SLOT_INFO", 4, nullptr},
    {bgALL_PLANES_UPDATE, "wlllllwww", "bgALL_PLANES_UPDATE", 36, nullptr},
    {bgRADAR_PLANES_UPDATE, "a10(wwwb)", "bgRADAR_PLANES_UPDATE", 260, nullptr},
    {bgCLEAR_RADAR, "b", "bgCLEAR_RADAR", 4, nullptr},
};

int arRegisterBgFamily() { return nmRegisterFamily(FAMILY_BG, gBgMessageDefs, BG_MESSAGE_COUNT); }
