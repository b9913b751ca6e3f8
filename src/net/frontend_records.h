// What the server tells the between-flight pages: the pc family's answers
// (online players, squads, medals, gun positions, the plane settings) kept
// in one record the plane selector's pages read, the requests that ask for
// them, and the hook through which the interface hears of each arrival.
//
// Every count and text from the wire is bounded here: a count beyond its
// table is cut to the table, a text is cut to its field and terminated.
#pragma once
#include <cstdint>

#include "net/message_layer.h"

enum {
  FE_MAX_PLAYERS = 255,
  FE_MAX_MEMBERS = 36,
  FE_MAX_MEDALS = 48,
  FE_GUN_POSITIONS = 7,
  FE_MAX_PLANES = 64,
  FE_HANDLE = 8,        // a handle and its NUL, as the player list keeps it
  FE_NAME_TEXT = 32,    // handles of the squad, the invitation and the rank name
  FE_SQUAD_TEXT = 48,   // the squad's name and slogan: longer wire texts are cut
};

// The notifications the plane selector's pages get after an answer arrived.
enum FeNotification : uint32_t {
  FE_NOTE_ONLINE_PLAYERS = 25003,
  FE_NOTE_SQUAD_INFO = 25004,
  FE_NOTE_SQUAD_INVITE = 25005,
  FE_NOTE_GUN_STATUS = 25006,
  FE_NOTE_PLANE_SETTINGS = 25008,
  FE_NOTE_INVITATION_ACCEPTED = 25009,
  FE_NOTE_PILOT_MEDALS = 25010,
  FE_NOTE_NEW_MEDALS = 25011,
  FE_NOTE_SPEC_GUN_STATUS = 25012,
  FE_NOTE_GUNNER_REQUEST = 25013,  // a gunner change of kind 0
  FE_NOTE_GUNNER_RIDING = 25015,   // a gunner change of kind 2
  FE_NOTE_FIRST = 25003,
  FE_NOTE_LAST = 25015,
};

struct FeMedal {
  int32_t medal;   // 0..5
  int32_t reason;  // selects the award's wording
  int32_t time;    // seconds since 1970
  int32_t value;
};

struct FeMedalRecord {
  int32_t count;
  FeMedal entries[FE_MAX_MEDALS];
  int32_t word;
  char rank[FE_NAME_TEXT];
};
static_assert(sizeof(FeMedalRecord) == 808, "the medal block keeps its size");

struct FrontEndRecords {
  // The current plane settings.
  int32_t plane;
  int32_t convergence;  // yards
  int32_t fuel;         // percent
  int32_t loadout;
  // The online players.
  int32_t playerCount;
  uint32_t playerIds[FE_MAX_PLAYERS];
  char playerHandles[FE_MAX_PLAYERS][FE_HANDLE];
  // The squad shown: its leader is the first member of the roster.
  int32_t memberCount;
  char squadName[FE_SQUAD_TEXT];
  char squadSlogan[FE_SQUAD_TEXT];
  char squadLeader[FE_NAME_TEXT];
  char memberHandles[FE_MAX_MEMBERS][FE_NAME_TEXT];
  int32_t memberValues[FE_MAX_MEMBERS];  // permission words
  // Invitations.
  char inviter[FE_NAME_TEXT];
  char inviterShown[FE_NAME_TEXT];
  char accepter[FE_NAME_TEXT];  // empty when the answer named nobody
  // Medals.
  FeMedalRecord medals;
  // Gun positions, indexed by position (0 obs .. 6 bottom): who sits there
  // and who asks to; 0 for open.
  uint32_t gunOccupants[FE_GUN_POSITIONS];
  uint32_t gunRequests[FE_GUN_POSITIONS];
  uint32_t gunnerChanged;  // the player whose gunner status changed
  int32_t specGunWord;
  int32_t planeSwitchedOff[FE_MAX_PLANES];  // kept inverted: a table never written enables every type
};
extern FrontEndRecords gFrontEnd;
void feResetRecords();

// The answers reach the plane selector and the flight through the
// network's import table (net/net_imports.h).


// The arena's enabled-planes table: stores the flag of aircraft type index
// (0..63; others are ignored). Every type is enabled until the arena says
// otherwise; an index outside the table reads as enabled.
void feSetPlaneEnabled(int32_t index, int32_t flag);
int feIsPlaneEnabled(int32_t index);

// The end of a flight told to the game server: the reason, the field it
// ended on (0 none), the rounds fired and the hits scored.
int send_pcEXIT_FLIGHT(int connection, int32_t reason, int32_t field, int32_t roundsFired, int32_t hitsScored);
// Requests whose answers fill the record.
int send_pcREQUEST_ONLINE_PLAYERS(int connection, int32_t what);
int send_pcREQUEST_GUN_STATUS(int connection);
int send_pcREQUEST_SPEC_GUN_STATUS(int connection, uint32_t player);
int send_pcREQUEST_SQUAD_INFO(int connection, int32_t number);
int send_pcREQUEST_SPECIFIC_SQUAD_INFO(int connection, int32_t number, uint32_t player);
int send_pcREQUEST_PILOT_MEDALS(int connection, uint32_t player);

// The answers' handlers (0 always).
int recv_pcSEND_ONLINE_PLAYERS(int connection, MessageRecord* record);
int recv_pcSEND_SQUAD_INFO(int connection, MessageRecord* record);
int recv_pcSEND_SQUAD_INVITE(int connection, MessageRecord* record);
int recv_pcSEND_SQUAD_INVITATION_ACCEPTED(int connection, MessageRecord* record);
int recv_pcSEND_PILOT_MEDALS(int connection, MessageRecord* record);
int recv_pcSEND_NEW_MEDALS_AWARDED(int connection, MessageRecord* record);
int recv_pcSEND_GUN_STATUS(int connection, MessageRecord* record);
int recv_pcSEND_SPEC_GUN_STATUS(int connection, MessageRecord* record);
int recv_pcSEND_GUNNER_STATUS_CHANGE(int connection, MessageRecord* record);
int recv_pcCURRENT_PLANE_SETTINGS(int connection, MessageRecord* record);

// Installs the handlers above on the pc family (which must be registered).
void feInstallPcHandlers();
