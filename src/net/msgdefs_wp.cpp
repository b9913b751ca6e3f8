// The wp family's definition rows: weapon events and hits.
#include "net/msgdefs.h"

// Lays out the wp messages, where spaces in a format merely group fields and have no effect. Both
// HIT_SCORED rows hold one leading slot, a count and 16 elements of 3 slots, 50 slots or 200
// bytes. With three hits, wpHIT_SCORED_ON_BADGUY sends 4 + 1 + 3 x 4 = 17 bytes.
MessageDef gWpMessageDefs[WP_MESSAGE_COUNT] = {
    {wpWEAPON_FIRED, "bwlll www ll", "wpWEAPON_FIRED", 40, nullptr},
    {wpGUIDED_WEAPON_FIRED, "bwlllwwwbll", "wpGUIDED_WEAPON_FIRED", 44, nullptr},
    {wpHIT_SCORED_ON_BADGUY, "la10(bbw)", "wpHIT_SCORED_ON_BADGUY", 200, nullptr},
    {wpHIT_SCORED_ON_OBJECT, "wa10(bbw)", "wpHIT_SCORED_ON_OBJECT", 200, nullptr},
    {wpWEAPON_HIT_BADGUY, "blwblw", "wpWEAPON_HIT_BADGUY", 24, nullptr},
    {wpWEAPON_HIT_OBJECT, "bwwlw", "wpWEAPON_HIT_OBJECT", 20, nullptr},
    {wpWEAPON_DESTROYED, "w", "wpWEAPON_DESTROYED", 4, nullptr},
    {wpHIT_RECEIVED, "bb", "wpHIT_RECEIVED", 8, nullptr},
    {wpSHOOTING_BULLETS, "bbwww", "wpSHOOTING_BULLETS", 20, nullptr},
    {wpSHOOTING_HARDPOINTS, "lb", "wpSHOOTING_HARDPOINTS", 8, nullptr},
    {wpDESTROY_PLAYER_WEPS, "l", "wpDESTROY_PLAYER_WEPS", 4, nullptr},
};

int wpRegisterWpFamily() { return nmRegisterFamily(FAMILY_WP, gWpMessageDefs, WP_MESSAGE_COUNT); }
