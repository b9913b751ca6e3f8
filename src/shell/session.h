// Sessions: one stay in the flight window (online arena 1, head-to-head 2,
// offline 3). The start prepares what the kind needs and starts every module
// in a fixed order; the frame step calls every subsystem once in a fixed
// order; the shutdown ends every module in a fixed order and gives the
// window back to the front end.
#pragma once
#include <cstdint>

struct LaunchRecord;

enum { SS_ONLINE = 1, SS_HEAD_TO_HEAD = 2, SS_OFFLINE = 3 };

extern int32_t gNetStarted;  // the shell started the network layer
extern int32_t gShowFps;     // draw the frame rate

// The frame-rate count: the time of the last sample, the frames since, and
// the text made at the last sample.
struct FpsState {
  int32_t lastSampleMs;
  int32_t frames;
  char text[32];
};
extern FpsState gFpsState;

// 0 when the session runs; -1 when it did not start (the window is then in
// its front-end form).
int ssStartSession(int32_t kind, int32_t launchMode, LaunchRecord* record);
// Enters the flight form and starts the modules: 0 when running; -1 when the
// display or the scene could not start or the terrain name is not a plain
// file name (the window is back in front-end form). Other start failures end
// the process with a box captioned "Error".
int ssInitModules(int32_t kind, const char* terrain);
// One frame: 0 without a session, else gQuitRequested (the session has been
// shut down when it is set).
int ssFrame();
// Ends every module (each tolerates a module never started) and returns the
// window to its front-end form: 0. Running it twice does no harm.
int ssShutdown();
void ssRequestQuit();
void ssToggleFps();
// The network layer outside a session: started once, freed (both 0).
int ssNetStart();
int ssNetStop();
// The head-to-head families and handlers, host wiring and own player: 0.
int ssHthInit();

// Moves the record's game-server address to the same server number in the
// network net.cfg names, when both are among the service's own servers;
// otherwise leaves the record as it is. A null record is ignored.
void ssResolveHost(LaunchRecord* record);
// What to do with the result of the game-session open (0, -1 .. -5), with
// the boxes it asks for: 0 go on, -1 stop.
int ssVersionVerdict(int32_t code, const char* playerId, const char* terrain, const char* error);

// 1 when the text is a single plain file name (letters, digits, "_", "-"
// and ".", not starting with "."), fit to name a terrain; else 0.
int ssIsPlainFileName(const char* name);

// The 2D client (on) or the 3D one: gClient2D, and the display, the views
// and the cockpit that program draws with (the 2D display's surface and span
// rasteriser in place of the 3D device).
void ssUse2DClient(int32_t on);
