// The codec between game ids and their six-character handles.
#include <cstring>

#include "net/gameid.h"

static const char kSymbols[] = "-+=<>*";  // codes 26..31

void giIdToText(uint32_t id, char* out) {
  // Bit 31 set: lower case whatever bit 30 holds.
  int upper = (id >> 30) == 1;
  for (int i = GAME_ID_LENGTH - 1; i >= 0; i--) {
    uint32_t code = id & 31u;
    out[i] = code >= 26 ? kSymbols[code - 26] : (char)((upper ? 'A' : 'a') + code);
    id >>= 5;
  }
  out[GAME_ID_LENGTH] = 0;
}

uint32_t giTextToId(const char* text) {
  uint32_t id = 0;
  bool upper = false;
  bool ended = false;  // a short text: the rest reads as code 0
  for (int i = 0; i < GAME_ID_LENGTH; i++) {
    char ch = ended ? 0 : text[i];
    if (!ch) ended = true;
    uint32_t code = 0;
    if (ch >= 'a' && ch <= 'z') {
      code = (uint32_t)(ch - 'a');
    } else if (ch >= 'A' && ch <= 'Z') {
      code = (uint32_t)(ch - 'A');
      upper = true;
    } else if (ch) {
      const char* symbol = strchr(kSymbols, ch);
      if (symbol) code = 26 + (uint32_t)(symbol - kSymbols);
    }
    id = (id << 5) | code;
  }
  return upper ? id | 0x40000000u : id;
}

void giIdToFileName(uint32_t id, char* out) {
  giIdToText(id & 0x3FFFFFFFu, out);
  for (int i = 0; i < GAME_ID_LENGTH; i++)
    if (out[i] == '-') out[i] = '_';
}
