// Game ids: a player's 32-bit number that reads as a six-character handle,
// and the id family (10) by which a player asks the server for a new handle.
//
// Bits 25-29 hold the first character's code, 20-24 the second, ... 0-4 the
// sixth. Codes 0..25 are letters, 26..31 the characters "-+=<>*". Bit 30 makes
// the letters upper case unless bit 31 is set.
#pragma once
#include <cstdint>

#include "net/message_layer.h"

enum { GAME_ID_LENGTH = 6 };

// The six characters of the handle and a NUL into out[7].
void giIdToText(uint32_t id, char* out);
// The id of a handle: reads exactly six characters. A character outside the
// alphabet (a NUL of a short text included) reads as code 0.
uint32_t giTextToId(const char* text);
// The file-name form: lower case, every "-" as "_", into out[7].
void giIdToFileName(uint32_t id, char* out);

// Registers the family and installs its answer handler: 0, or -1.
int giInitIdFamily();

// Asks the server on the connection for a new handle and waits (up to 20
// polls of one second) for the answer: 1 accepted (out gets the server's
// text, at most 127 characters and a NUL), 0 refused (out unchanged), -1 no
// answer (out gets "No response from server").
int giRequestNewId(int connection, const char* login, const char* handle, char* out, int32_t outSize);

// The server's answer: keeps status and text and marks the request answered.
int recv_idSET_PLAYER_ID_RESPONSE(int connection, MessageRecord* record);

int send_idSET_PLAYER_ID(int connection, const char* login, const char* handle);
// The service's answer.
int send_idSET_PLAYER_ID_RESPONSE(int connection, int status, const char* text);

// The service's rules for a new handle: 1 when acceptable, else 0 with the
// reason (at most outSize - 1 characters) in out.
int giCheckNewId(const char* handle, char* out, int32_t outSize);
