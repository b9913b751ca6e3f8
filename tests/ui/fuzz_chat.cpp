// Typed lines and received radio records from anywhere: the first byte picks
// the game (offline, online, head-to-head host or client), flying or not and
// the current radio; the rest is a chat or command line and, read again, a
// radio record arriving on the link. Nothing may crash, and the console
// keeps whole lines within its bounds.
#include "core/console.h"
#include "core/session_flags.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "shell/links.h"
#include "ui/ui.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int dropped(int, MessageRecord*) { return 0; }

bool setUp() {
  ssWireProgram(SS_PROGRAM_3D);  // the commands reach the program's modules
  nmInit(4);
  cmInit();
  arRegisterUtilFamily();
  // Whatever would go out is taken on the local channel.
  for (int id = 0; id < 4; id++) nmSetChannelHandler(LocalConnection, FAMILY_RM, id, dropped);
  for (int id : {5, 6, 7}) nmSetChannelHandler(LocalConnection, FAMILY_UTIL, id, dropped);
  apCreateConsole();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size == 0) return 0;
  uint8_t mode = data[0];
  int game = mode & 3;
  gNetworkActive = game != 0;
  gHthActive = game >= 2;
  hhSetRole(game == 3 ? HH_ROLE_CLIENT : HH_ROLE_HOST);
  gGameConnection = game ? LocalConnection : -1;
  gFlying = (mode >> 2) & 1;
  gCurrentRadio = (mode >> 3) & 3;
  std::string line((const char*)data + 1, size - 1);
  cmSubmitLine(line.c_str());

  MessageRecord record{};
  record.family = FAMILY_RM;
  record.id = rmRADIO_TALK;
  memcpy(record.slot, data + 1, size - 1 < sizeof record.slot ? size - 1 : sizeof record.slot);
  recv_rmRADIO_TALK(1, &record);

  for (int i = 0; i < apConsoleLineCount(); i++)
    if (strlen(apConsoleLine(i)->text) > AP_LINE_CHARS) abort();
  if (apConsoleLineCount() > AP_CONSOLE_MAX_LINES) abort();
  gFlying = gNetworkActive = gHthActive = 0;
  return 0;
}
