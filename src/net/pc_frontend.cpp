// The pc family's answers for the between-flight pages: each handler keeps
// its answer in the front-end record, bounded to the record's fields, and
// then tells the interface through the network's imports.
#include "core/session_flags.h"
#include "core/steplog.h"
#include "net/frontend_records.h"
#include "net/gameid.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "net/net_imports.h"

#include <cstring>

// Incoming pc messages become fields of gFrontEnd, the one record these handlers share, and
// outgoing requests are built as zeroed message records and handed to nmSend. A handler reads its
// slots at fixed offsets, limits counts and texts to the room in gFrontEnd, and calls notify after
// storing, so whoever reacts to the note finds the new answer in place. Notes and page changes go
// through gNetImports, which ntSetImports fills and which must therefore be set before messages
// are dispatched.
FrontEndRecords gFrontEnd;

namespace {

// Host slots of the answers (see the family's formats).
enum {
  PLAYERS_COUNT = 1, PLAYERS_IDS = 2,
  // Arrays take their full room in a record whatever count arrived, so the name starts behind all
  // FE_MAX_MEMBERS pairs. A text of 0x44 bytes fills 17 slots, which puts the slogan 17 slots
  // after the name.
  SQUAD_FLAG = 0, SQUAD_COUNT = 1, SQUAD_MEMBERS = 2, SQUAD_NAME = 2 + 2 * FE_MAX_MEMBERS, SQUAD_TEXT_SLOTS = 0x44 / 4,
  SQUAD_SLOGAN = SQUAD_NAME + SQUAD_TEXT_SLOTS,
  MEDALS_COUNT = 0, MEDALS_ENTRIES = 1,
  RANK_TEXT_BYTES = 0x20,
  GUN_VALUES = 14,
};
// The k-th value of each group of seven goes to this position.
constexpr int32_t kGunPosition[FE_GUN_POSITIONS] = {6, 3, 4, 2, 1, 5, 0};

void notify(uint32_t note) {
  gNetImports.notifySelector(note);
}

// Copies a wire text of at most wireBytes (terminated or not) into a field
// of outBytes: cut, terminated, never beyond either.
void copyText(char* out, size_t outBytes, const char* wire, size_t wireBytes) {
  // The length test comes before wire[n] is read, so an unterminated text is not overrun. One byte
  // of the field stays reserved: a 32-byte text going into 16 bytes keeps at most 15 characters.
  // Clearing the rest supplies the terminator and removes the tail of a longer earlier text.
  size_t n = 0;
  while (n < wireBytes && n + 1 < outBytes && wire[n]) n++;
  memcpy(out, wire, n);
  memset(out + n, 0, outBytes - n);
}

void handleOf(uint32_t id, char* out, size_t outBytes) {
  char text[GAME_ID_LENGTH + 1];
  giIdToText(id, text);
  copyText(out, outBytes, text, sizeof text);
}

// Comparing unsigned makes a count such as 0xFFFFFFFF give most; as a signed number it would be -1
// and slip under the limit. most itself must not be negative.
int32_t bounded(uint32_t count, int32_t most) { return count > (uint32_t)most ? most : (int32_t)count; }

// Medals: the table cleared, then the entries, the word and the rank name.
void takeMedals(const MessageRecord* record, int32_t most) {
  FeMedalRecord& m = gFrontEnd.medals;
  m = FeMedalRecord{};
  m.count = bounded(record->slot[MEDALS_COUNT], most);
  for (int32_t i = 0; i < m.count; i++) {
    const uint32_t* e = &record->slot[MEDALS_ENTRIES + 4 * i];
    m.entries[i] = FeMedal{(int32_t)e[0], (int32_t)e[1], (int32_t)e[2], (int32_t)e[3]};
  }
  // The word lies behind the whole table, not behind the entries in use. With most = 8 it is slot
  // 33 and the rank text starts at slot 34, so most has to equal the array size in the message's
  // format as well as fit m.entries.
  int word = MEDALS_ENTRIES + 4 * most;
  m.word = (int32_t)record->slot[word];
  copyText(m.rank, sizeof m.rank, nmText(record, word + 1), RANK_TEXT_BYTES);
}

// Slots 0 to 6 hold the occupants and 7 to 13 the requests, both reordered by the same table: slot
// 0 goes to position 6, slot 6 to position 0.
void takeGunValues(const MessageRecord* record) {
  for (int32_t k = 0; k < FE_GUN_POSITIONS; k++) {
    gFrontEnd.gunOccupants[kGunPosition[k]] = record->slot[k];
    gFrontEnd.gunRequests[kGunPosition[k]] = record->slot[FE_GUN_POSITIONS + k];
  }
}

}  // namespace

void feResetRecords() {
  gFrontEnd = FrontEndRecords{};
  gFrontEnd.convergence = 250;
  gFrontEnd.fuel = 100;
}

NetImports gNetImports;
// The structure is copied, so the caller's own need not outlive the call; the pointer must not be
// null.
void ntSetImports(const NetImports* imports) { gNetImports = *imports; }

// The flag is kept inverted, so a cleared record means that the planes are enabled. An index out
// of range is ignored here and reported as enabled by feIsPlaneEnabled.
void feSetPlaneEnabled(int32_t index, int32_t flag) {
  if (index >= 0 && index < FE_MAX_PLANES) gFrontEnd.planeSwitchedOff[index] = flag == 0;
}

int feIsPlaneEnabled(int32_t index) {
  return index < 0 || index >= FE_MAX_PLANES || !gFrontEnd.planeSwitchedOff[index];
}

int recv_pcSEND_ONLINE_PLAYERS(int, MessageRecord* record) {
  // Entries beyond the new count keep their earlier contents, so readers must stop at playerCount.
  gFrontEnd.playerCount = bounded(record->slot[PLAYERS_COUNT], FE_MAX_PLAYERS);
  for (int32_t i = 0; i < gFrontEnd.playerCount; i++) {
    gFrontEnd.playerIds[i] = record->slot[PLAYERS_IDS + i];
    handleOf(gFrontEnd.playerIds[i], gFrontEnd.playerHandles[i], FE_HANDLE);
  }
  notify(FE_NOTE_ONLINE_PLAYERS);
  return 0;
}

int recv_pcSEND_SQUAD_INFO(int, MessageRecord* record) {
  int32_t count = bounded(record->slot[SQUAD_COUNT], FE_MAX_MEMBERS);
  // A nonzero flag changes the leader alone; the member list, name and slogan of the last full
  // answer stay.
  if (record->slot[SQUAD_FLAG] != 0) {
    // Only the leader of the squad is named.
    if (count > 0) handleOf(record->slot[SQUAD_MEMBERS], gFrontEnd.squadLeader, FE_NAME_TEXT);
    else gFrontEnd.squadLeader[0] = 0;
  } else {
    gFrontEnd.memberCount = count;
    copyText(gFrontEnd.squadName, FE_SQUAD_TEXT, nmText(record, SQUAD_NAME), SQUAD_TEXT_SLOTS * 4);
    copyText(gFrontEnd.squadSlogan, FE_SQUAD_TEXT, nmText(record, SQUAD_SLOGAN), SQUAD_TEXT_SLOTS * 4);
    for (int32_t i = 0; i < count; i++) {
      handleOf(record->slot[SQUAD_MEMBERS + 2 * i], gFrontEnd.memberHandles[i], FE_NAME_TEXT);
      gFrontEnd.memberValues[i] = (int32_t)record->slot[SQUAD_MEMBERS + 2 * i + 1];
    }
    // In a full answer the first member is the leader.
    if (count > 0) memcpy(gFrontEnd.squadLeader, gFrontEnd.memberHandles[0], FE_NAME_TEXT);
    else gFrontEnd.squadLeader[0] = 0;
  }
  notify(FE_NOTE_SQUAD_INFO);
  return 0;
}

int recv_pcSEND_SQUAD_INVITE(int, MessageRecord* record) {
  handleOf(record->slot[0], gFrontEnd.inviter, FE_NAME_TEXT);
  memcpy(gFrontEnd.inviterShown, gFrontEnd.inviter, FE_NAME_TEXT);
  notify(FE_NOTE_SQUAD_INVITE);
  return 0;
}

int recv_pcSEND_SQUAD_INVITATION_ACCEPTED(int, MessageRecord* record) {
  // Id 0 empties the name instead of being turned into text; the note goes out either way.
  if (record->slot[0]) handleOf(record->slot[0], gFrontEnd.accepter, FE_NAME_TEXT);
  else memset(gFrontEnd.accepter, 0, FE_NAME_TEXT);
  notify(FE_NOTE_INVITATION_ACCEPTED);
  return 0;
}

int recv_pcSEND_PILOT_MEDALS(int, MessageRecord* record) {
  takeMedals(record, FE_MAX_MEDALS);
  notify(FE_NOTE_PILOT_MEDALS);
  return 0;
}

int recv_pcSEND_NEW_MEDALS_AWARDED(int, MessageRecord* record) {
  enum { NEW_MEDALS_MOST = 8, SCORE_PAGE = 4 };
  gNetImports.openSelector(SCORE_PAGE);
  // This fills the same medal record as recv_pcSEND_PILOT_MEDALS and replaces what that one
  // stored.
  takeMedals(record, NEW_MEDALS_MOST);
  notify(FE_NOTE_NEW_MEDALS);
  return 0;
}

int recv_pcSEND_GUN_STATUS(int, MessageRecord* record) {
  takeGunValues(record);
  notify(FE_NOTE_GUN_STATUS);
  return 0;
}

int recv_pcSEND_SPEC_GUN_STATUS(int, MessageRecord* record) {
  takeGunValues(record);
  gFrontEnd.specGunWord = (int32_t)record->slot[GUN_VALUES];
  notify(FE_NOTE_SPEC_GUN_STATUS);
  return 0;
}

int recv_pcSEND_GUNNER_STATUS_CHANGE(int, MessageRecord* record) {
  enum { KIND_REQUEST = 0, KIND_RIDING = 2 };
  // The id is stored for any kind, but kinds other than 0 and 2 raise no note.
  gFrontEnd.gunnerChanged = record->slot[0];
  int32_t kind = (int32_t)record->slot[1];
  if (kind == KIND_REQUEST) notify(FE_NOTE_GUNNER_REQUEST);
  else if (kind == KIND_RIDING) notify(FE_NOTE_GUNNER_RIDING);
  return 0;
}

int recv_pcCURRENT_PLANE_SETTINGS(int, MessageRecord* record) {
  gFrontEnd.plane = (int32_t)record->slot[0];
  // The message carries three times the stored value: 750 gives 250, the value feResetRecords
  // sets. The division drops any remainder.
  gFrontEnd.convergence = (int32_t)record->slot[1] / 3;
  gFrontEnd.fuel = (int32_t)record->slot[2];
  gFrontEnd.loadout = (int32_t)record->slot[3];
  gSelectedPlane = gFrontEnd.plane;
  gNetImports.applyPlaneSettings(gFrontEnd.plane, gFrontEnd.fuel, gFrontEnd.loadout);
  notify(FE_NOTE_PLANE_SETTINGS);
  return 0;
}

void feInstallPcHandlers() {
  static const struct {
    uint32_t id;
    MessageHandler handler;
  } kHandlers[] = {
      {pcSEND_ONLINE_PLAYERS, recv_pcSEND_ONLINE_PLAYERS},
      {pcSEND_SQUAD_INFO, recv_pcSEND_SQUAD_INFO},
      {pcSEND_SQUAD_INVITE, recv_pcSEND_SQUAD_INVITE},
      {pcSEND_SQUAD_INVITATION_ACCEPTED, recv_pcSEND_SQUAD_INVITATION_ACCEPTED},
      {pcSEND_PILOT_MEDALS, recv_pcSEND_PILOT_MEDALS},
      {pcSEND_NEW_MEDALS_AWARDED, recv_pcSEND_NEW_MEDALS_AWARDED},
      {pcSEND_GUN_STATUS, recv_pcSEND_GUN_STATUS},
      {pcSEND_SPEC_GUN_STATUS, recv_pcSEND_SPEC_GUN_STATUS},
      {pcSEND_GUNNER_STATUS_CHANGE, recv_pcSEND_GUNNER_STATUS_CHANGE},
      {pcCURRENT_PLANE_SETTINGS, recv_pcCURRENT_PLANE_SETTINGS},
  };
  for (const auto& h : kHandlers) nmSetHandler(FAMILY_PC, (int)h.id, h.handler);
}

// The pc family at the network start: its rows and the front end's answers.
int arInitPcFamily() {
  ssLogStep("arInitPcFamily");
  // The rows must be registered first: nmSetHandler writes into an existing row and returns -1
  // without one, a result feInstallPcHandlers does not look at.
  arRegisterPcFamily();
  feInstallPcHandlers();
  return 0;
}

namespace {

// Requests with fewer than two values pass 0 for the rest, and the slots after these two stay
// zero.
int sendValues(int connection, uint32_t id, uint32_t a, uint32_t b) {
  MessageRecord record{};
  record.family = FAMILY_PC;
  record.id = id;
  record.slot[0] = a;
  record.slot[1] = b;
  return nmSend(connection, &record);
}

}  // namespace

int send_pcEXIT_FLIGHT(int connection, int32_t reason, int32_t field, int32_t roundsFired, int32_t hitsScored) {
  MessageRecord record{};
  record.family = FAMILY_PC;
  record.id = pcEXIT_FLIGHT;
  const uint32_t values[4] = {(uint32_t)reason, (uint32_t)field, (uint32_t)roundsFired, (uint32_t)hitsScored};
  memcpy(record.slot, values, sizeof values);
  return nmSend(connection, &record);
}

// The field comes last here but second in send_pcEXIT_FLIGHT. With a negative game connection
// nothing is sent, and the result is 0 in either case.
int arSendExitFlight(int reason, int32_t roundsFired, int32_t hitsScored, int32_t field) {
  if (gGameConnection >= 0) send_pcEXIT_FLIGHT(gGameConnection, reason, field, roundsFired, hitsScored);
  return 0;
}

int send_pcREQUEST_ONLINE_PLAYERS(int connection, int32_t what) {
  return sendValues(connection, pcREQUEST_ONLINE_PLAYERS, (uint32_t)what, 0);
}
int send_pcREQUEST_GUN_STATUS(int connection) { return sendValues(connection, pcREQUEST_GUN_STATUS, 0, 0); }
// The player goes in slot 1 behind a zero, unlike the medals request, which puts it in slot 0.
int send_pcREQUEST_SPEC_GUN_STATUS(int connection, uint32_t player) {
  return sendValues(connection, pcREQUEST_SPEC_GUN_STATUS, 0, player);
}
int send_pcREQUEST_SQUAD_INFO(int connection, int32_t number) {
  return sendValues(connection, pcREQUEST_SQUAD_INFO, (uint32_t)number, 0);
}
int send_pcREQUEST_SPECIFIC_SQUAD_INFO(int connection, int32_t number, uint32_t player) {
  return sendValues(connection, pcREQUEST_SPECIFIC_SQUAD_INFO, (uint32_t)number, player);
}
int send_pcREQUEST_PILOT_MEDALS(int connection, uint32_t player) {
  return sendValues(connection, pcREQUEST_PILOT_MEDALS, player, 0);
}
