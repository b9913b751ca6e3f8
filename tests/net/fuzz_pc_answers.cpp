// The server's answers for the between-flight pages. The first byte picks one
// of the answers (low nibble) and how it arrives: framed on a connection, so
// it passes the scanner and the unpacker (high bit clear), or as a record
// whose slots are the bytes as they come (high bit set), as a record on the
// local channel may be. Whatever arrives, the front-end record keeps its
// counts within its tables and every text terminated within its field.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/frontend_records.h"
#include "net/msgdefs.h"
#include "net/net_imports.h"

namespace {

enum { ANSWER_CHANNEL = 2 };

constexpr uint32_t kAnswers[] = {pcSEND_ONLINE_PLAYERS,          pcSEND_SQUAD_INFO,      pcSEND_SQUAD_INVITE,
                                 pcSEND_SQUAD_INVITATION_ACCEPTED, pcSEND_PILOT_MEDALS,    pcSEND_NEW_MEDALS_AWARDED,
                                 pcSEND_GUN_STATUS,              pcSEND_SPEC_GUN_STATUS, pcSEND_GUNNER_STATUS_CHANGE,
                                 pcCURRENT_PLANE_SETTINGS};
constexpr size_t kAnswerCount = sizeof kAnswers / sizeof kAnswers[0];

void noted(uint32_t note) {
  if (note < FE_NOTE_FIRST || note > FE_NOTE_LAST) abort();
}
void opened(int32_t page) {
  if (page != 4) abort();
}
void applied(int32_t, int32_t, int32_t) {}

bool setUp() {
  static const NetImports links = {noted, opened, applied};
  ntSetImports(&links);
  if (nmInit(4) != 0 || arRegisterPcFamily() != 0) return false;
  feInstallPcHandlers();
  return true;
}

void terminated(const char* text, size_t size) {
  if (strnlen(text, size) == size) abort();
}

void check() {
  const FrontEndRecords& r = gFrontEnd;
  if (r.playerCount < 0 || r.playerCount > FE_MAX_PLAYERS) abort();
  if (r.memberCount < 0 || r.memberCount > FE_MAX_MEMBERS) abort();
  if (r.medals.count < 0 || r.medals.count > FE_MAX_MEDALS) abort();
  for (int32_t i = 0; i < r.playerCount; i++) terminated(r.playerHandles[i], FE_HANDLE);
  for (int32_t i = 0; i < r.memberCount; i++) terminated(r.memberHandles[i], FE_NAME_TEXT);
  terminated(r.squadName, FE_SQUAD_TEXT);
  terminated(r.squadSlogan, FE_SQUAD_TEXT);
  terminated(r.squadLeader, FE_NAME_TEXT);
  terminated(r.inviter, FE_NAME_TEXT);
  terminated(r.accepter, FE_NAME_TEXT);
  terminated(r.medals.rank, FE_NAME_TEXT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  if (!ready) abort();
  if (size == 0) return 0;
  uint32_t which = kAnswers[(data[0] & 0x0F) % kAnswerCount];
  const uint8_t* body = data + 1;
  size_t n = size - 1;
  feResetRecords();
  if (data[0] & 0x80) {
    MessageRecord record{};
    record.family = FAMILY_PC;
    record.id = which;
    memcpy(record.slot, body, n < sizeof record.slot ? n : sizeof record.slot);
    nmDispatch(ANSWER_CHANNEL, &record);
  } else {
    if (n > 0x7000) n = 0x7000;
    std::vector<uint8_t> frame(n + 6);
    frame[0] = 0x02;
    frame[1] = (uint8_t)((n + 2) >> 8), frame[2] = (uint8_t)(n + 2);
    frame[3] = FAMILY_PC, frame[4] = (uint8_t)which;
    if (n) memcpy(&frame[5], body, n);
    uint8_t sum = 0;
    for (size_t i = 3; i < n + 5; i++) sum = (uint8_t)(sum + frame[i]);
    frame[n + 5] = sum;
    nmResetChannel(ANSWER_CHANNEL, nullptr, 0, 1);
    nmReceive(ANSWER_CHANNEL, frame.data(), (int32_t)frame.size(), 2);
  }
  check();
  return 0;
}
