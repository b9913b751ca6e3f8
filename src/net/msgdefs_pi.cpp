// The pi family's definition rows: the player's own state and damage.
#include "net/msgdefs.h"

// Lays out the pi messages, which are built from plain numbers without texts or arrays, so each
// has a fixed payload length. A w takes a full slot in memory but two bytes on the wire:
// piUSER_UPDATE is 17 slots, 68 bytes, and travels as 5 x 4 + 12 x 2 = 44.
MessageDef gPiMessageDefs[PI_MESSAGE_COUNT] = {
    {piUSER_UPDATE, "ll lll www www www www", "piUSER_UPDATE", 68, nullptr},
    {piSET_PLAYER_PLANE_DAMAGE, "ll", "piSET_PLAYER_PLANE_DAMAGE", 8, nullptr},
    {piPLANE_DAMAGE, "ll", "piPLANE_DAMAGE", 8, nullptr},
    {piHIT_RECEIVED, "b", "piHIT_RECEIVED", 4, nullptr},
    {piGUNNER_UPDATE, "ll", "piGUNNER_UPDATE", 8, nullptr},
    {piCHUTE_UPDATE, "l lll lll", "piCHUTE_UPDATE", 28, nullptr},
    {piMAN_UPDATE, "l lll www www www www", "piMAN_UPDATE", 64, nullptr},
};

int arRegisterPiFamily() { return nmRegisterFamily(FAMILY_PI, gPiMessageDefs, PI_MESSAGE_COUNT); }
