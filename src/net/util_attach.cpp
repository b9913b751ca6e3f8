// The gunner attach senders of the util family.
#include "net/msgdefs.h"
#include "net/net.h"

namespace {

// Puts a and b into slots 0 and 1 in argument order; the record starts zeroed, so its other slots
// stay 0.
int sendTwo(int connection, uint32_t id, uint32_t a, uint32_t b) {
  MessageRecord record{};
  record.family = FAMILY_UTIL;
  record.id = id;
  record.slot[0] = a;
  record.slot[1] = b;
  return nmSend(connection, &record);
}

}  // namespace

int send_utilATTACH_REQUEST(int connection, uint32_t player, int32_t position) {
  // The cast keeps the bits of a negative position: -1 travels as 0xFFFFFFFF, and the receiver has
  // to cast it back.
  return sendTwo(connection, utilATTACH_REQUEST, player, (uint32_t)position);
}

int send_utilATTACH_ACCEPT(int connection, uint32_t player, int32_t accept) {
  return sendTwo(connection, utilATTACH_ACCEPT, player, (uint32_t)accept);
}

int send_utilATTACH_JUMP(int connection, int32_t position, int32_t rounds) {
  return sendTwo(connection, utilATTACH_JUMP, (uint32_t)position, (uint32_t)rounds);
}
