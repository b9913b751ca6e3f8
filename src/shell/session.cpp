// Session start by kind, and the small session calls.
#include "shell/session.h"

#include "ai/offline.h"
#include "core/session_flags.h"
#include "shell/session_start.h"
#include "shell/program.h"

// Routes a session start to the online, head-to-head or offline path, running the offline one
// here, and holds the file-name check for terrain names plus small switches the frame step reads.
int32_t gShowFps;

int ssIsPlainFileName(const char* name) {
  if (!name || !name[0] || name[0] == '.') return 0;
  int length = 0;
  for (const char* p = name; *p; p++, length++) {
    char c = *p;
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.';
    // length counts the characters before this one, so 255 characters pass and the 256th is
    // refused.
    if (!ok || length >= 255) return 0;
  }
  return 1;
}

void ssRequestQuit() { gQuitRequested = 1; }

void ssToggleFps() { gShowFps = !gShowFps; }

int ssStartSession(int32_t kind, int32_t launchMode, LaunchRecord* record) {
  if (!gClient2D && !wsRequireHardware3D()) return -1;
  if (kind == SS_ONLINE) return ssStartOnline(launchMode, record);
  if (kind == SS_HEAD_TO_HEAD) return ssStartHeadToHead();
  if (kind != SS_OFFLINE) return -1;
  int r = ssInitModules(SS_OFFLINE, nullptr);
  if (r != 0) return r;
  // The modules are already running, so a failure here must end them again.
  if (ofStart() != 0 || stEnable() != 0) {
    ssShutdown();
    return -1;
  }
  return 0;
}
