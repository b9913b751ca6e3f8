// Text radio: four radios tuned to channels, the rm message family's senders
// and its handler, and the list of squelched players.
//
// Channels: 1..99 only radio 1 may tune; 100 arena-wide; 101..104 the
// countries' channels; 110, 111, 201 (never squelched), 202 (the
// head-to-head host's texts); a magnitude above 1000 is a player id, a
// private line to that player.
#pragma once
#include <cstdint>

struct MessageRecord;

enum {
  CM_RADIOS = 4,
  CM_IGNORES = 32,
  CM_TEXT_BYTES = 64,  // the text field of a radio line: at most 63 characters
  CM_CHANNEL_ARENA = 100,
  CM_CHANNEL_ALWAYS = 201,
  CM_CHANNEL_HOST = 202,
  CM_CHANNEL_MAX = 201,  // the highest channel a player may tune
  CM_PLAYER_CHANNEL = 1000,  // magnitudes above this are player ids
  CM_FREE_IGNORE = -1,
};

// The channels of radios 1..4 and the radio typed lines go out on (0..3).
extern int32_t gRadioChannels[CM_RADIOS];
extern int32_t gCurrentRadio;
// The radio (0..3) typed lines go out on; others are ignored.
void cmSelectRadio(int32_t radio);
extern int32_t gIgnoreList[CM_IGNORES];

// 1 when the channel is a player's id.
inline int cmIsPlayerChannel(int32_t channel) {
  return channel > CM_PLAYER_CHANNEL || channel < -CM_PLAYER_CHANNEL;
}

// Radio 0..3's channel, -1 for another index; other indices are not stored.
int32_t cmGetRadioChannel(int32_t radio);
void cmSetRadioChannel(int32_t radio, int32_t channel);
// The colour table index lines of a channel are printed in.
int32_t cmChannelColor(int32_t channel);

// Senders: nmSend's result. The text is cut to 63 characters.
int send_rmRADIO_TALK(int connection, int32_t channel, uint32_t sender, const char* text);
int send_rmRADIO_TUNE(int connection, int32_t radio, int32_t channel);
int send_rmRADIO_TALK_WITH_ACK(int connection, int32_t a, int32_t b, int32_t c, const char* text);
int send_rmRADIO_TALK_RESPONSE(int connection, int32_t value);
// A received radio line: dropped for a squelched sender (but on channel
// 201) and on channel 100 unless a radio listens there; a dot line arriving
// on the head-to-head host goes to the host's interpreter; otherwise printed
// in the channel's colour. 0.
int recv_rmRADIO_TALK(int connection, MessageRecord* record);

// The ignore list: squelching and listening again tell the player on a
// private line. cmIgnore and cmListen: 1 on success, 0 on failure.
int cmIgnore(uint32_t player);
int cmListen(uint32_t player);
void cmListenAll();
void cmListIgnores();

// Back to the program's start: default channels, radio 1, an empty list.
void cmResetRadio();
