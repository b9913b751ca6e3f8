// The player's settings files: small plain-text files in the folder
// "settings" (vio.cfg alone lies in the program's folder), one value or
// keyword line per line, read by position. Every reader first fills its
// record with the built-in defaults, so a missing file, a missing line or a
// number that cannot be read keeps the default; text longer than its field
// is cut. Every writer replaces its file whole or not at all: the old file
// stays when the new one cannot be written completely.
#pragma once
#include <cstdint>
#include <cstdio>

// net.cfg
struct NetConfig {
  int32_t connectionType;  // 1 to 4
  int32_t numbers[2];      // kept for the network page (defaults 4, 9600)
  int32_t mode;            // 1 or 2
  char host[256];          // game server host name
};

// vio.cfg: the serial head tracker's settings.
struct VioConfig {
  int32_t enable;
  int32_t comPort;
  float yawSector;    // degrees
  float pitchSector;  // degrees
  int32_t percent;    // sector percentage
};

// login.cfg. The password is kept on disk only in protected form.
struct LoginConfig {
  char userName[256];
  char password[256];  // empty: the password is not saved
};

// Video.cfg
struct VideoConfig {
  int32_t width, height;  // 640 x 480 or 1024 x 768
  int32_t pageValues[2];  // kept for the video page (defaults 0, 2)
  char fontSize[11];      // "small", "medium" or "large": the console font
  int32_t compactConsole; // 1: console without command buttons
  char device[256];       // display adapter; empty until one was chosen
  int32_t pageValue;      // kept for the video page (default -1)
  int32_t color32;        // display option: 32-bit colour
  int32_t deviceOption;   // display option handed to the display start
};

// sound.cfg. The sound module owns the meaning of the entries: the labels
// are "Master Vol %", the 36 sound channels' labels in channel order and a
// null; the levels (percent) are the master level, the 36 channel levels and
// the stream level.
enum { CF_SOUND_LEVELS = 38 };
struct SoundSettings {
  const char* labels[CF_SOUND_LEVELS];
  int32_t levels[CF_SOUND_LEVELS];
};

// flight.cfg
enum { CF_FLIGHT_EASY = 0x1, CF_FLIGHT_SHADING = 0x800 };
struct FlightConfig {
  int32_t flags;       // CF_FLIGHT_*; the other bits belong to the flight page
  int32_t unused[2];   // not kept in the file (0)
  int32_t number;
  char terrain[40];    // terrain archive file name
  int32_t options[10]; // options[0]: the gunsight option
};

// wstick.cfg: 65 words in this order. The input module owns their meaning.
struct StickConfig {
  int32_t deadbands[4];
  int32_t maxSpike;
  int32_t maxReads;
  int32_t stickType;
  int32_t origin[4];
  int32_t jsMin[4];
  int32_t jsMax[4];
  int32_t hatPresets[5];
  int32_t readMode;
  int32_t scale[3][10];  // response curves, percent (at most 100)
  int32_t useForceFeedback;
  int32_t ffPort;
  int32_t ffRate;
  int32_t damping[4];    // the last (the throttle's) is not in the file: 0
  int32_t holdMouseButtonToSteer;
  int32_t mouseYAxisBottomIsPitchUp;
  int32_t useMouse;
};
static_assert(sizeof(StickConfig) == 65 * 4, "StickConfig is 65 words");

// radio.cfg
struct RadioConfig {
  int32_t channels[4];
};

// h2h.cfg: the head-to-head game's own player.
struct HeadToHeadConfig {
  char playerId[10];
  char playerName[30];
  int32_t airStartAltitude;
  float hostFraction;  // 0..1
  int32_t options[3];
};

// ff.cfg: the enable word and nine effect groups {on flag, strength in
// percent}: centering springs, rumble and jolts, bomb release, rocket
// launch, hit, stall shake, cannon, guns, buffet.
struct ForceFeedbackGroup {
  int32_t on;
  int32_t strength;
};
struct ForceFeedbackSettings {
  int32_t enable;
  ForceFeedbackGroup groups[9];
};
static_assert(sizeof(ForceFeedbackSettings) == 19 * 4, "ForceFeedbackSettings is 19 words");

// Opens "settings/<name>" with the stdio mode, creating the folder first. A
// file of that name still lying in the current folder is moved into
// "settings" first (it stays where it is when the move fails). Null when the
// file cannot be opened.
FILE* cfOpen(const char* name, const char* mode);

// Readers: 0, or -1 when the file is missing (the defaults were returned).
// Writers: 0, or -1 when the file could not be written (the old one stays).
int cfReadNet(NetConfig* out);  // always 0
int cfWriteNet(const NetConfig* in);
int cfReadVio(VioConfig* out);  // always 0
int cfWriteVio(const VioConfig* in);
int cfReadLogin(LoginConfig* out);  // always 0
// -2 when the password could not be protected (the per-user key cannot be
// used): the old file stays as it was, a line goes to the log, and a caller
// that shows the settings shows kCfLoginKeyText in a box.
int cfWriteLogin(const LoginConfig* in);
extern const char kCfLoginKeyText[];
// At program start: a password an older version saved in clear in login.cfg
// is sealed, or its line dropped when the key cannot be used (with a line in
// the log). The number of files rewritten.
int cfSealOldLogin();
void cfReadVideo(VideoConfig* out);
int cfWriteVideo(const VideoConfig* in);
void cfReadSound(SoundSettings* out);
int cfWriteSound(const SoundSettings* in);
void cfReadFlight(FlightConfig* out);
int cfWriteFlight(const FlightConfig* in);
int cfReadStick(StickConfig* out);
int cfWriteStick(const StickConfig* in);
int cfReadRadio(RadioConfig* out);
void cfDefaultRadio(RadioConfig* out);  // 101, 100, 110, 100
int cfWriteRadio(const RadioConfig* in);
int cfReadHeadToHead(HeadToHeadConfig* out);
int cfWriteHeadToHead(const HeadToHeadConfig* in);
int cfReadForceFeedback(ForceFeedbackSettings* out);
int cfWriteForceFeedback(const ForceFeedbackSettings* in);
// color.cfg belongs to the colour table (render/color_config.h).

// Forgets what the readers keep between calls (the console font size), as at
// program start.
void cfReset();

// The console font size (pixels) set by the last cfReadVideo; Video.cfg is
// read first when it has not been read yet.
void cfGetFontSize(int* height, int* width);
