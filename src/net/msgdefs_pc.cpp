// The pc family's definition rows: player, flight start, squads and medals.
#include "net/msgdefs.h"

// Lays out the pc messages, from single-slot requests to long lists. Host records keep room for
// the full array, while the wire carries the counted elements alone: pcSEND_ONLINE_PLAYERS takes
// 1028 bytes unpacked, but with three entries its payload is 1 + 1 + 3 x 4 = 14 bytes. The largest
// row, pcSTART_FLIGHT, has 23 single slots, a count and 64 elements of 5 slots: 344 slots, 1376
// bytes.
MessageDef gPcMessageDefs[PC_MESSAGE_COUNT] = {
    {pcNEW_USER, "s10s40llllllllllllll", "pcNEW_USER", 136, nullptr},
    {pcSTART_FLIGHT, "lww wwwwwww bbllllllllww la40(blblw)", "pcSTART_FLIGHT", 1376, nullptr},
    {pcEXIT_FLIGHT, "wwww", "pcEXIT_FLIGHT", 16, nullptr},
    {pcMOVE_TO, "ll", "pcMOVE_TO", 8, nullptr},
    {pcCONFIG_USER, "llllllll", "pcCONFIG_USER", 32, nullptr},
    {pcSETSQDNINFO, "w s40", "pcSETSQDNINFO", 68, nullptr},
    {pcREQUEST_ONLINE_PLAYERS, "b", "pcREQUEST_ONLINE_PLAYERS", 4, nullptr},
    {pcSEND_ONLINE_PLAYERS, "b aFF(l)", "pcSEND_ONLINE_PLAYERS", 1028, nullptr},
    {pcREQUEST_SQUAD_INFO, "w", "pcREQUEST_SQUAD_INFO", 4, nullptr},
    {pcSEND_SQUAD_INFO, "w a24(ll) s44s44", "pcSEND_SQUAD_INFO", 432, nullptr},
    {pcSEND_SQUAD_INVITE, "l", "pcSEND_SQUAD_INVITE", 4, nullptr},
    {pcSEND_SQUAD_INVITATION_ACCEPTED, "l", "pcSEND_SQUAD_INVITATION_ACCEPTED", 4, nullptr},
    {pcREQUEST_SPECIFIC_SQUAD_INFO, "wl", "pcREQUEST_SPECIFIC_SQUAD_INFO", 8, nullptr},
    {pcREQUEST_PILOT_MEDALS, "l", "pcREQUEST_PILOT_MEDALS", 4, nullptr},
    {pcSEND_PILOT_MEDALS, "a30(bblw) ws20", "pcSEND_PILOT_MEDALS", 808, nullptr},
    {pcSEND_NEW_MEDALS_AWARDED, "a08(bblw) ws20", "pcSEND_NEW_MEDALS_AWARDED", 168, nullptr},
    {pcREQUEST_GUN_STATUS, "w", "pcREQUEST_GUN_STATUS", 4, nullptr},
    {pcSEND_GUN_STATUS, "llllllllllllll", "pcSEND_GUN_STATUS", 56, nullptr},
    {pcREQUEST_SPEC_GUN_STATUS, "wl", "pcREQUEST_SPEC_GUN_STATUS", 8, nullptr},
    {pcSEND_SPEC_GUN_STATUS, "llllllllllllllw", "pcSEND_SPEC_GUN_STATUS", 60, nullptr},
    {pcSEND_GUNNER_STATUS_CHANGE, "lw", "pcSEND_GUNNER_STATUS_CHANGE", 8, nullptr},
    {pcCURRENT_PLANE_SETTINGS, "wwww", "pcCURRENT_PLANE_SETTINGS", 16, nullptr},
    {pcSEND_SET_RANKS_MEDALS_DISPLAY, "lw", "pcSEND_SET_RANKS_MEDALS_DISPLAY", 8, nullptr},
    {pcSEND_SQUAD_MEMBER_REMOVED, "l", "pcSEND_SQUAD_MEMBER_REMOVED", 4, nullptr},
    {pcSEND_REQUESTED_TRAINER_HELP, "l", "pcSEND_REQUESTED_TRAINER_HELP", 4, nullptr},
    {pcSEND_HL_SQUAD, "aFF(l)", "pcSEND_HL_SQUAD", 1024, nullptr},
};

// A sender must keep each count within its array's limit, because packing turns a larger one into
// 0 and drops the whole list: nine entries in pcSEND_NEW_MEDALS_AWARDED, which has room for 8,
// would go out as none.
int arRegisterPcFamily() { return nmRegisterFamily(FAMILY_PC, gPcMessageDefs, PC_MESSAGE_COUNT); }
