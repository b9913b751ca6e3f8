// The id family: asking the server for a new handle, and the service's rules.
#include <cstdio>
#include <cstring>

#include "net/connection.h"
#include "net/gameid.h"
#include "net/msgdefs.h"

// The sizes in the quoted formats are hexadecimal: 0x14 is 20 and 0x80 is 128.
enum {
  ID_NAME_SIZE = 20,    // "s14"
  ID_ANSWER_SIZE = 128  // "s80"
};

// The answer to the last request.
static struct {
  // One record serves all connections, so only one request can be outstanding at a time.
  int answered;
  uint32_t status;
  char text[ID_ANSWER_SIZE];
} gIdAnswer;

int giInitIdFamily() {
  if (giRegisterIdFamily() != 0) return -1;
  return nmSetHandler(FAMILY_ID, idSET_PLAYER_ID_RESPONSE, recv_idSET_PLAYER_ID_RESPONSE);
}

int recv_idSET_PLAYER_ID_RESPONSE(int, MessageRecord* record) {
  gIdAnswer.status = record->slot[0];
  // The precision stops the read after 127 characters, even when the text arrives without a NUL.
  snprintf(gIdAnswer.text, sizeof gIdAnswer.text, "%.*s", ID_ANSWER_SIZE - 1, nmText(record, 1));
  gIdAnswer.answered = 1;
  return 0;
}

int giRequestNewId(int connection, const char* login, const char* handle, char* out, int32_t outSize) {
  // Cleared before sending, or an earlier answer would end the wait at once.
  gIdAnswer.answered = 0;
  send_idSET_PLAYER_ID(connection, login, handle);
  // ntPoll returns early on other traffic, so the rounds can take less than 20 seconds. Called
  // from a connection callback, the nested polls service nothing and no answer can arrive.
  for (int round = 0; round < 20 && !gIdAnswer.answered; round++) ntPoll(1000);
  if (!gIdAnswer.answered) {
    if (outSize > 0) snprintf(out, (size_t)outSize, "%s", "No response from server");
    return -1;
  }
  if (gIdAnswer.status != 0) return 0;
  if (outSize > 0) snprintf(out, (size_t)outSize, "%s", gIdAnswer.text);
  return 1;
}

int send_idSET_PLAYER_ID(int connection, const char* login, const char* handle) {
  MessageRecord record;
  record.family = FAMILY_ID;
  record.id = idSET_PLAYER_ID;
  snprintf(nmText(&record, 0), ID_NAME_SIZE, "%s", login ? login : "");
  // Slots are four bytes wide: 20 / 4 = 5 is the slot right after the login field.
  snprintf(nmText(&record, ID_NAME_SIZE / 4), ID_NAME_SIZE, "%s", handle ? handle : "");
  return nmSend(connection, &record);
}

int send_idSET_PLAYER_ID_RESPONSE(int connection, int status, const char* text) {
  MessageRecord record;
  record.family = FAMILY_ID;
  record.id = idSET_PLAYER_ID_RESPONSE;
  record.slot[0] = (uint32_t)status;
  snprintf(nmText(&record, 1), ID_ANSWER_SIZE, "%s", text ? text : "");
  return nmSend(connection, &record);
}

// The first rule broken gives the reason; an accepted handle leaves out untouched. "ab----" passes
// the letter rules with exactly two.
int giCheckNewId(const char* handle, char* out, int32_t outSize) {
  const char* reason = nullptr;
  int lower = 0;
  bool onlyLowerOrDash = true;
  size_t length = strlen(handle);
  for (size_t i = 0; i < length; i++) {
    if (handle[i] >= 'a' && handle[i] <= 'z') lower++;
    else if (handle[i] != '-') onlyLowerOrDash = false;
  }
  if (length != GAME_ID_LENGTH) reason = "Your game id must be exactly 6 letters or -";
  else if (!onlyLowerOrDash) reason = "Your game can only be lowercase letters or -";
  else if (lower < 2) reason = "You must have at least 2 lowercase letters in your id";
  if (reason) {
    snprintf(out, (size_t)outSize, "%s", reason);
    return 0;
  }
  // The length rule has to come first, as giTextToId reads six characters. "aaaagk" is 6 * 32 + 10
  // = 202 and refused, "aaaagl" is 203 and accepted.
  if (giTextToId(handle) <= 202) {
    snprintf(out, (size_t)outSize, "%s is already used please choose a different one", handle);
    return 0;
  }
  return 1;
}
