// The dot command interpreter: a table of keywords tried in order, each with
// the condition under which it takes the line; what no row takes goes to the
// game server, or offline to the offline game's two settings. The commands
// call the flight, weapons, scene, sound, voice and offline game directly;
// only the end of the session goes through the interface's imports.
#include "ai/offline.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "devices/sound.h"
#include "devices/voice.h"
#include "flight/damage.h"
#include "flight/easy_mode.h"
#include "flight/flight.h"
#include "flight/fly_step.h"
#include "flight/fm_step.h"
#include "flight/gun_positions.h"
#include "flight/misc_file.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/plane_state.h"
#include "flight/services.h"
#include "net/gameid.h"
#include "net/net.h"
#include "render/cockpit.h"
#include "scene/model.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "ui/dotcmd_internal.h"
#include "ui/radio.h"
#include "ui/setup.h"
#include "ui/tuner.h"
#include "weapons/artillery.h"
#include "weapons/trigger.h"
#include "weapons/weapons.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// How a row's keyword matches the line's.
enum Match { kExact, kPrefix };

// A row takes a line when its keyword matches and taken() holds. When taken() fails the search
// goes on, so a line no other row matches falls through to the server or, offline, to the two
// offline settings.
struct Row {
  const char* keyword;
  Match match;
  const char* prefix;  // kPrefix: the letters the line's keyword begins with
  int (*taken)();      // the row takes the line only when this holds
  int (*run)(const CmLine* line);
};

constexpr int32_t kYardsToWorld = 360;  // world units per yard
constexpr int32_t kMaxCorrectYards = 1000;
// 65536 / 360 is about 182.04, so the whole number falls slightly short: 90 degrees give 16380,
// not 16384.
constexpr int32_t kDegreesToAngle = 182;  // 16-bit angle units per degree
constexpr float kMaxMicGain = 100.0f;

int always() { return 1; }
// The conditions are tested as each line is typed: .PLANE sets the aircraft here while offline,
// but online the same line goes on to the server.
int offline() { return !gNetworkActive; }
int flying() { return gFlying != 0; }
int notFlying() { return !gFlying; }

// Returns 0 so that a handler can print a refusal and leave in one statement.
int say(const char* text) { return cmSay(text), 0; }

// The range is tested before the table is read, so a number outside it never becomes an index.
int planeExists(int32_t type) { return type >= 0 && type < kMaxPlaneTypes && gPlaneTypes[type].present != 0; }

int plane(const CmLine* l) {
  if (!l->hasRest) return say("\nplane number must be supplied");
  int32_t n = l->rest;
  if (n < 1 || n > CM_MAX_PLANE || !planeExists(n)) return say("\nInvalid plane number");
  fmSetPlaneNumber(n);
  return 0;
}

// Word 1 is the first argument, word 0 the command itself. Only the keyword is raised to capitals,
// so "f12" and "F12" both give field 12, but "hq" is refused.
int move(const CmLine* l) {
  const char* where = cmWord(l, 1);
  if (!where) return say("\nA location must be specified as Fnn HQ or G1.");
  if (where[0] == 'F' || where[0] == 'f') {
    int32_t n = cmNumber(where + 1);
    if (n < 1 || n > gFieldCount) return say("\nInvalid Field number.");
    fmSetStartField(n, 0);
    vwPlaceTowerView(0, n);
    return 0;
  }
  if (!strcmp(where, "HQ") || !strcmp(where, "G1")) {
    vwPlaceTowerView(1, gOwnCountry);
    return 0;
  }
  return say("\nInvalid move location.");
}

// Both limits are included, and a refused value leaves the earlier delay in force.
int delay(const CmLine* l) {
  if (!l->hasRest) return say("\nTime in miliseconds must be supplied");
  if (l->rest < 50 || l->rest > 1000) return say("\nBomb delay must be from 50 to 1000 miliseconds.");
  wpSetDelay(l->rest);
  apPrint(gConsoleChannel2, "\nBomb delay set to %d milliseconds", l->rest);
  return 0;
}

int salvo(const CmLine* l) {
  if (!l->hasRest) return say("\nDistance must be supplied");
  if (l->rest < 1 || l->rest > 100) return say("\nSalvo sizes must be from 1 to 100 .");
  wpSetSalvo(l->rest);
  apPrint(gConsoleChannel2, "\nSalvo size is set to %d", l->rest);
  return 0;
}

int convergence(const CmLine* l) {
  if (gFlying) return say("\nConvergance can only be set while not in flight");
  if (!l->hasRest) return say("\nDistance must be supplied");
  if (l->rest < 50 || l->rest > 1000) return say("\nConvergance must be from 50 to 1000 yards.");
  // The typed yards are passed on times three: 300 becomes 900.
  wpSetConvergence(l->rest * 3);
  return 0;
}

// Each call flips the smoke. The interval is set on both flips, and is 0 when no word follows. The
// row is taken online too, so that the refusal is printed here instead of the line going to the
// server.
int smoke(const CmLine* l) {
  if (gNetworkActive) return say("\nCommand not available online.");
  int on = !gFlightServices.smokeOn;
  fmSetSmoke(on);
  const char* word = cmWord(l, 1);
  int32_t interval = word ? cmNumber(word) : 0;
  plSetSmokeInterval(interval);
  if (on) {
    apPrint(gConsoleChannel2, "\nSmoke On, Interval %d", interval);
  } else {
    say("\nSmoke Off");
  }
  return 0;
}

int speed(const CmLine* l) {
  if (!l->hasRest) return 0;
  fmSetClimbSpeed((int)l->rest);
  apPrint(gConsoleChannel2, "\nClimbSpeed set to %d", l->rest);
  return 0;
}

int shade(const CmLine* l) {
  if (l->hasRest) ckSetShade(l->rest);
  return 0;
}

int dweeb(const CmLine* l) {
  if (gNetworkActive) return say("\nDweebmode can only be set off line");
  if (!l->hasRest) return 0;
  fmSetDweebMode((int)l->rest);
  apPrint(gConsoleChannel2, "\nDweebmode set to %d", l->rest);
  return 0;
}

// Online this only asks the server and changes no flight state here. Offline the stations are
// reset and the configuration applied before gEnterFlight is raised, so both are done when the
// flag is seen. A pilot already flying offline only gets the setup closed.
int fly(const CmLine*) {
  suCloseSetup();
  if (gNetworkActive) {
    cmSendToServer(".fly");
  } else if (!gFlying) {
    gnResetStations();
    fcApplyFlightConfig();
    gEnterFlight = 1;
  }
  return 0;
}

// The word "off" must be in small letters; it sets the placeholder XXXXXX in place of a player's
// id. Without a word the mark stays as it was.
int highlight(const CmLine* l) {
  const char* word = cmWord(l, 1);
  if (!word) return 0;
  if (!strcmp(word, "off")) {
    plSetMarkedPlayer("XXXXXX");
  } else if (strlen(word) == GAME_ID_LENGTH) {
    plSetMarkedPlayer(word);
  } else {
    say("\n Player ID's must be 6 characters long");
  }
  return 0;
}

// Past a crash the view is the crash view: only a pilot who bailed out
// offline may still end the flight.
int canEnd() {
  // A refusal here does not swallow the line: online .E is then passed to the server as typed,
  // offline it is dropped.
  if (!gFlying) return 0;
  return !fmInCrashView() || (!gNetworkActive && cmBailedOut());
}

// Offline the flight ends at once, as crashed or exited. Online the server is told the outcome
// with the rounds and hits, and the local flying state is left alone.
int end(const CmLine*) {
  int crashed = fmGetCrashed();
  if (crashed) sdPlayDeath();
  int reason = crashed ? CM_END_CRASHED : CM_END_EXITED;
  if (!gNetworkActive) {
    gFlying = 0;
    fmEndFlight(reason);
    return 0;
  }
  // The row has already taken the line, so an online .E from a moving aircraft does nothing and is
  // not sent to the server either.
  if (!fmAtRest()) return 0;
  int32_t rounds = wpShotsFired(), hits = wpHitsScored();
  if (crashed) {
    arSendExitFlight(CM_END_CRASHED, rounds, hits, 0);
  } else if (fmIsOnAirfield()) {
    // An aircraft at rest off an airfield counts as ditched. Only the exit on an airfield carries
    // a field number; the other two send 0.
    arSendExitFlight(CM_END_EXITED, rounds, hits, fmAirfieldUnderPlane());
  } else {
    arSendExitFlight(CM_END_DITCHED, rounds, hits, 0);
  }
  return 0;
}

// The row's condition keeps this from running in flight. Online it closes only the game
// connection; offline it asks the program to quit.
int exitGame(const CmLine*) {
  if (gNetworkActive) {
    lsCloseGameConnection();
  } else {
    gUiImports.requestQuit();
  }
  return 0;
}

int ignore(const CmLine* l) {
  const char* word = cmWord(l, 1);
  if (!word) return cmListIgnores(), 0;
  uint32_t id = giTextToId(word);
  // The length test matters beside the id test, because giTextToId has already been given the word
  // whatever its length. An id that would read as a plain radio channel belongs to no player.
  if (strlen(word) != GAME_ID_LENGTH || !cmIsPlayerChannel((int32_t)id)) return say("\nInvalid player name.");
  if (id == arGetOwnPlayerId()) return say("\nYou can't ignore yourself.");
  cmIgnore(id);
  return 0;
}

int listen(const CmLine* l) {
  const char* word = cmWord(l, 1);
  if (!word) return say("\nPlease enter the player you wish to listen.");
  // "all" is tried before the length test, which its three letters would fail.
  if (!strcmp(word, "ALL") || !strcmp(word, "all")) return cmListenAll(), 0;
  if (strlen(word) != GAME_ID_LENGTH) return say("\nInvalid player name.");
  cmListen(giTextToId(word));
  return 0;
}

// The battery nearest the aircraft fires a spotting round.
int spot(const CmLine*) {
  if (!fmArtilleryAllowed()) return 0;
  const SceneNode* aircraft = (const SceneNode*)plShapeObject(&gOwnPlane);
  if (!aircraft) return 0;
  // wpSpot takes no battery argument, so a battery has to be selected for the aircraft's position
  // first. The barrage and correct handlers make no selection of their own.
  if (!wpSelectBattery(&aircraft->position)) return say("\nAvailable artillery unable to fire at coordinates");
  wpSpot();
  return 0;
}

int barrage(const CmLine*) {
  if (fmArtilleryAllowed()) wpBarrage();
  return 0;
}

int correct(const CmLine* l) {
  if (!fmArtilleryAllowed()) return 0;
  const char* bearing = cmWord(l, 1);
  if (!bearing) return 0;
  // Tested before the distance is looked for, since this answer needs no second word.
  if (!strcmp(bearing, "C4") || !strcmp(bearing, "c4")) return say("\nYou sunk my Battleship!");
  const char* distanceWord = cmWord(l, 2);
  if (!distanceWord) return 0;
  // The yards are bounded before they become world units.
  int32_t yards = cmNumber(distanceWord);
  if (yards < 0) {
    say("\nDistance adjustment negative, changed to zero");
    yards = 0;
  } else if (yards > kMaxCorrectYards) {
    say("\nDistance adjustment too large, changed to 1000 yards");
    yards = kMaxCorrectYards;
  }
  // cmNumber can return up to 1000000000, which times 182 needs 64 bits. The low 16 bits are then
  // read as signed, so bearings wrap: 90 gives 16380 and 270 gives 49140, which becomes -16396.
  int32_t angle = (int32_t)(int16_t)(uint16_t)(((int64_t)cmNumber(bearing) * kDegreesToAngle) & 0xFFFF);
  wpCorrect(angle, yards * kYardsToWorld);
  return 0;
}

// A value out of range is moved to the nearest limit instead of being refused, and the line
// printed shows the gain really set. A word that is no number reads as 0.
int volume(const CmLine* l) {
  const char* word = cmWord(l, 1);
  if (!word) return 0;
  float gain = strtof(word, nullptr);
  if (!(gain >= 0.0f)) gain = 0.0f;  // NaN and negatives
  if (gain > kMaxMicGain) gain = kMaxMicGain;
  vxSetMicGain(gain);
  apPrint(gConsoleChannel2, "\nMic volume set to %5.2f", (double)gain);
  return 0;
}

int fuel(const CmLine* l) {
  if (gFlying) return say("\nFuel load cannot be set in flight");
  const char* word = cmWord(l, 1);
  if (!word) return say("\nSpecify 0-100% of full fuel load");
  int32_t percent = cmNumber(word);
  if (percent < 1 || percent > 100) return say("\nFuel load must be between 0 and 100");
  // The divisor is floating point: 75 gives 0.75, where whole numbers would give 0 for everything
  // below 100.
  fmSetFuelFraction(percent / 100.0);
  return 0;
}

int ordnance(const CmLine* l) {
  if (gFlying) return say("\nOrdnance load cannot be set in flight");
  const char* word = cmWord(l, 1);
  if (!word) return 0;
  int32_t loadout = cmNumber(word);
  if (loadout < 0 || loadout > CM_MAX_LOADOUT) {
    apPrint(gConsoleChannel2, "\nLoadout must be from 0 to %d", (int)CM_MAX_LOADOUT);
    return 0;
  }
  // The range test above applies online too, so a loadout outside it is not sent. Online the local
  // loadout is not changed here.
  if (gNetworkActive) {
    cmSendToServer(l->text);
  } else {
    fmSetLoadout(fmGetPlaneNumber(), loadout);
  }
  return 0;
}

int gun(const CmLine* l) {
  const char* handle = cmWord(l, 1);
  if (!handle) return say("\nYou must specify player Id to invite");
  const char* word = cmWord(l, 2);
  if (!word) return 0;
  // Position 0 is valid, so only a negative result means an unknown gun. COCKPIT is not accepted
  // for an invitation.
  int32_t position = cmGunPosition(word, 0);
  if (position < 0) return say("\nInvalid Gun");
  if (!gNetworkActive) return say("\nThis command is not available offline");
  send_utilATTACH_REQUEST(gGameConnection, giTextToId(handle), position);
  return 0;
}

int answerRider(const CmLine* l, int accept) {
  const char* handle = cmWord(l, 1);
  if (!handle) {
    return say(accept ? "\nYou must specify player Id or all to accept" : "\nYou must specify player Id or all to reject ");
  }
  if (!gNetworkActive) {
    apPrint(gConsoleChannel1, "%s", "\nCommand not available offline");
    return 0;
  }
  // Id 0 stands for all riders; "all" is recognised only in small letters.
  send_utilATTACH_ACCEPT(gGameConnection, !strcmp(handle, "all") ? 0 : giTextToId(handle), accept);
  return 0;
}

int reject(const CmLine* l) { return answerRider(l, 0); }
int accept(const CmLine* l) { return answerRider(l, 1); }

int jump(const CmLine* l) {
  const char* word = cmWord(l, 1);
  if (!word) return say("\nYou must specify a gun position to jump to.");
  int32_t position = cmGunPosition(word, 1);
  if (position < 0) return say("\nInvalid Gun");
  int bailed = cmBailedOut();
  // With a nonzero flightKind the move is requested from the server, together with the current
  // rounds. Otherwise the position is taken directly, but only in flight. A pilot who has bailed
  // out gets neither.
  if (gGunPositions.flightKind != 0) {
    if (!bailed) send_utilATTACH_JUMP(gGameConnection, position, gnCurrentRounds());
  } else if (gFlying && !bailed) {
    gnTakePosition(position);
  }
  return 0;
}

// Splits the line again with cmSplit because cmWord's words break only at blanks: ".time 12,30"
// must give 12 and 30. A missing minute is 0.
int timeOfDay(const CmLine* l) {
  char words[3][CM_LINE_CHARS + 1];
  int n = cmSplit(l->text, words, 3);
  if (n < 2) return 0;
  int32_t hour = cmNumber(words[1]);
  int32_t minute = n > 2 ? cmNumber(words[2]) : 0;
  vwSetClock(hour, minute, 0);
  apPrint(gConsoleChannel2, "\nTime set to hour [%d], min [%d]", hour, minute);
  return 0;
}

// The partner slots are filled from the words first; then the whole line goes to the server as
// well.
int talk(const CmLine* l) {
  cmTalkCommand(l);
  cmSendToServer(l->text);
  return 0;
}

int radio(const CmLine* l) { return cmTuneRadio(l); }

// Keywords and prefixes stand in capitals because cmReadLine raises the typed keyword. A new
// keyword that begins with one of the prefixes must stand before that prefix's row to be tried
// first.
const Row kRows[] = {
    {"PLANE", kExact, nullptr, offline, plane},
    {"MOV", kExact, nullptr, offline, move},
    {"DELAY", kExact, nullptr, always, delay},
    {"SALVO", kExact, nullptr, always, salvo},
    {"CONV", kExact, nullptr, offline, convergence},
    {"SMOKE", kExact, nullptr, always, smoke},
    {"SPEED", kExact, nullptr, always, speed},
    {"SHADE", kExact, nullptr, always, shade},
    {"DWEEB", kExact, nullptr, always, dweeb},
    {"FLY", kExact, nullptr, always, fly},
    {"HL", kExact, nullptr, always, highlight},
    {"E", kExact, nullptr, canEnd, end},
    {"EXIT", kExact, nullptr, notFlying, exitGame},
    {"RADIO", kExact, nullptr, always, radio},
    {"IGNORE", kExact, nullptr, always, ignore},
    {"LISTEN", kExact, nullptr, always, listen},
    {"SPOT", kPrefix, "SPOT", flying, spot},
    {"BARRAGE", kPrefix, "BARR", flying, barrage},
    {"CORRECT", kPrefix, "CORRECT", flying, correct},
    {"VOL", kExact, nullptr, always, volume},
    {"FUEL", kPrefix, "FUEL", offline, fuel},
    {"ORD", kPrefix, "ORD", always, ordnance},
    {"GUN", kExact, nullptr, always, gun},
    {"GREJECT", kExact, nullptr, always, reject},
    {"GACCEPT", kExact, nullptr, always, accept},
    {"JUMP", kExact, nullptr, always, jump},
    {"TIME", kExact, nullptr, offline, timeOfDay},
    {"TALK", kExact, nullptr, always, talk},
};

// Players count levels from 1, the offline game from 0: typing 2 stores 1, and the report adds the
// 1 back.
int offlineLevel(const CmLine* l) {
  if (!l->hasRest) {
    apPrint(gConsoleChannel2, "\nOffline Game Level is %d", ofGetLevel() + 1);
    return say("\nChose 1,2 or 3 for Offline Game Level");
  }
  if (l->rest < 1 || l->rest > 3) return say("\nChose 1,2 or 3 for Offline Game Level");
  ofSetLevel(l->rest - 1);
  apPrint(gConsoleChannel2, "\nOffline Game Level set to %d", l->rest);
  return 0;
}

int offlineWingmen(const CmLine* l) {
  int32_t most = ofMaxWingmen();
  if (!l->hasRest) {
    apPrint(gConsoleChannel2, "\nOffline Wingmen is %d", ofGetWingmen());
    apPrint(gConsoleChannel2, "\nChose from 0 to %d Offline Wingmen", most);
    return 0;
  }
  if (l->rest < 0 || l->rest > most) {
    apPrint(gConsoleChannel2, "\nChose from 0 to %d Offline Wingmen", most);
    return 0;
  }
  ofSetWingmen(l->rest);
  apPrint(gConsoleChannel2, "\nOffline Wingmen set to %d", l->rest);
  return 0;
}

// A prefix row ignores its keyword field: BARR and BARRAGE both match the prefix BARR, while BAR
// does not.
int matches(const Row& row, const char* keyword) {
  if (row.match == kPrefix) return !strncmp(keyword, row.prefix, strlen(row.prefix));
  return !strcmp(keyword, row.keyword);
}

}  // namespace

UiImports gUiImports;
// Copies the whole struct, so the caller need not keep its own. exitGame calls requestQuit through
// this copy, so it must be set before commands run.
void uiSetImports(const UiImports* imports) { gUiImports = *imports; }

int cmBailedOut() { return (gOwnPlane.stateFlags & kPlaneBailedOut) != 0; }

// The text is passed as an argument, not as the format: the "% o" in the fuel message would
// otherwise be taken for a conversion.
void cmSay(const char* text) { apPrint(gConsoleChannel2, "%s", text); }

void cmSendToServer(const char* line) {
  if (gGameConnection == -1) return;
  send_rmRADIO_TALK(gGameConnection, 1, arGetOwnPlayerId(), line);
}

int32_t cmGunPosition(const char* word, int cockpit) {
  static const char* const kNames[] = {"OBS", "TAIL", "NOSE", "LEFT", "RIGHT", "TOP", "BOTTOM"};
  char upper[16];
  size_t n = strnlen(word, sizeof upper - 1);
  for (size_t i = 0; i < n; i++) upper[i] = (char)toupper((unsigned char)word[i]);
  upper[n] = 0;
  if (word[n]) return -1;  // longer than any name
  // The index in kNames is the position number the callers use, so the order is fixed: TAIL is 1,
  // BOTTOM 6. The count here and the digit limit below must agree with the table.
  for (int32_t i = 0; i < 7; i++)
    if (!strcmp(upper, kNames[i])) return i;
  if (cockpit && !strcmp(upper, "COCKPIT")) return 0;
  if (n == 1 && upper[0] >= '0' && upper[0] <= '6') return upper[0] - '0';
  return -1;
}

// Returns -1 when there is no keyword, as for a lone dot, else the handler's result, or 0 for a
// line passed on or dropped.
int cmDotCommand(const char* text) {
  CmLine line;
  cmReadLine(text, &line);
  if (!line.keyword[0]) return -1;
  for (const Row& row : kRows) {
    if (matches(row, line.keyword) && row.taken()) return row.run(&line);
  }
  if (gNetworkActive) {
    cmSendToServer(line.text);
    return 0;
  }
  // Reached only offline; online these two words have already gone to the server like any unknown
  // command.
  if (!strcmp(line.keyword, "OFFGAMELEVEL")) return offlineLevel(&line);
  if (!strcmp(line.keyword, "OFFWINGMEN")) return offlineWingmen(&line);
  return 0;
}
