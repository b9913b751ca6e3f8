/*
 * Types lines into the console's command interpreter and checks what comes out: which settings
 * changed, which messages were sent and what the console printed. A test picks the game with
 * play(), sets the flight globals it needs, then submits a line with cmSubmitLine or cmDotCommand.
 * Sent messages pile up in the fixture's list, which describe() turns into short texts so that
 * expectations can be written as plain strings. The settings are compared with a snapshot, so the
 * snapshot has to be taken after the set-up and before the line. Where a test submits several
 * lines, messages and changes add up unless it clears or retakes them.
 */
#include "flight/plane_data.h"
#include "scene/model.h"
#include "scene/refs.h"
#include "chat_fixture.h"

#include "ai/offline.h"
#include "core/config.h"
#include "flight/fly_step.h"
#include "flight/fm_state.h"
#include "flight/gun_positions.h"
#include "flight/plane_record.h"
#include "weapons/projectile_pools.h"
#include "ui/dotcmd_words.h"

#include <cstring>
#include <string>

namespace {

// Writes a recorded message as one short text, a word for its kind followed by the fields that
// matter. The field a is a channel, a radio, a position, a reason or a player id depending on the
// kind, so it is read as a handle just for the gun messages.
std::string describe(const SentMessage& m) {
  char handle[8];
  giIdToText((uint32_t)m.a, handle);
  // The number is the channel the text goes out on. A dot line sent online uses 1, while chat uses
  // the channel of the current radio, so "hello all" on a freshly reset radio 1 becomes "talk 101
  // hello all".
  if (m.family == FAMILY_RM && m.id == rmRADIO_TALK) return "talk " + std::to_string(m.a) + " " + m.text;
  if (m.family == FAMILY_RM && m.id == rmRADIO_TUNE) return "tune " + std::to_string(m.a) + " " + std::to_string(m.b);
  if (m.id == utilATTACH_REQUEST) return std::string("gun ") + handle + " " + std::to_string(m.b);
  if (m.id == utilATTACH_ACCEPT) {
    // Zero is the answer to everyone and is written as 0 to keep it apart from a handle. GREJECT
    // all therefore gives "accept 0 0", while GREJECT ALL is taken as a player's name and gives
    // "accept ALLAAA 0".
    return "accept " + (m.a ? std::string(handle) : std::string("0")) + " " + std::to_string(m.b);
  }
  if (m.id == utilATTACH_JUMP) return "jump " + std::to_string(m.a) + " " + std::to_string(m.b);
  if (m.family == FAMILY_PC && m.id == pcEXIT_FLIGHT) {
    // The first number is the reason the flight ended, such as 8 for ditched or 4 for crashed.
    return "exit " + std::to_string(m.a) + " " + std::to_string(m.b) + " " + std::to_string(m.c) + " " +
           std::to_string(m.d);
  }
  // An unexpected message still yields an entry, so it makes the comparison fail instead of
  // vanishing from the list.
  return "?";
}

}  // namespace

class DotCommandTest : public ChatTest {
 protected:
  // Keeps the order of sending, so an expected list checks the order of the messages as well as
  // their content.
  std::vector<std::string> sentText() {
    std::vector<std::string> out;
    for (const SentMessage& m : sent) out.push_back(describe(m));
    return out;
  }
};

using V = std::vector<std::string>;

// One table covers the commands in different games, on the ground and in the air. Empty columns
// are expectations too: a row with nothing in them asserts that the line changed, sent and printed
// nothing. The same word often appears several times because the game decides who handles it: CONV
// 300 sets 900 offline (yards to feet), but online on the ground it goes to the server as text.
TEST_F(DotCommandTest, CommandsByGameAndFlight) {
  enum { kGround = 0, kAir = 1 };
  // What the flight is in besides flying: kCrashView is a crash whose flight has already ended,
  // kRiding is a flight in somebody else's aircraft, where JUMP has to ask instead of moving by
  // itself.
  enum { kNone = 0, kCrashView = 1, kRiding = 2 };
  struct Case {
    const char* line;
    Game game;
    int flying;
    int state;
    V changed;  // the settings the line changed, as the modules keep them
    V sent;
    const char* printed;  // the last console line ("" none)
  } cases[] = {
      {".PLANE 5", kOffline, kGround, kNone, {"plane 5"}, {}, ""},
      {".PLANE 5", kOnline, kGround, kNone, {}, {"talk 1 .PLANE 5"}, ""},
      {".PLANE", kOffline, kGround, kNone, {}, {}, "plane number must be supplied"},
      {".PLANE 64", kOffline, kGround, kNone, {}, {}, "Invalid plane number"},
      {".PLANE 13", kOffline, kGround, kNone, {}, {}, "Invalid plane number"},
      {".MOV F12", kOffline, kGround, kNone, {"field 12", "tower 0 12"}, {}, ""},
      {".mov f21", kOffline, kGround, kNone, {}, {}, "Invalid Field number."},
      {".MOV HQ", kOffline, kGround, kNone, {"tower 1 2"}, {}, ""},
      {".MOV hq", kOffline, kGround, kNone, {}, {}, "Invalid move location."},
      {".MOV", kOffline, kGround, kNone, {}, {}, "A location must be specified as Fnn HQ or G1."},
      {".MOV F3", kOnline, kGround, kNone, {}, {"talk 1 .MOV F3"}, ""},
      {".DELAY 500", kOnline, kAir, kNone, {"delay 500"}, {}, "Bomb delay set to 500 milliseconds"},
      {".DELAY 20", kOffline, kGround, kNone, {}, {}, "Bomb delay must be from 50 to 1000 miliseconds."},
      {".DELAY", kOffline, kGround, kNone, {}, {}, "Time in miliseconds must be supplied"},
      {".SALVO", kOffline, kGround, kNone, {}, {}, "Distance must be supplied"},
      {".SALVO 10", kHost, kAir, kNone, {}, {}, ""},  // head-to-head: the host's interpreter
      {".SALVO 10", kOnline, kAir, kNone, {"salvo 10"}, {}, "Salvo size is set to 10"},
      {".SALVO 101", kOffline, kGround, kNone, {}, {}, "Salvo sizes must be from 1 to 100 ."},
      {".CONV 300", kOffline, kGround, kNone, {"convergence 900"}, {}, ""},
      {".CONV 300", kOffline, kAir, kNone, {}, {}, "Convergance can only be set while not in flight"},
      {".CONV 1001", kOffline, kGround, kNone, {}, {}, "Convergance must be from 50 to 1000 yards."},
      {".CONV 300", kOnline, kGround, kNone, {}, {"talk 1 .CONV 300"}, ""},
      {".SMOKE", kOffline, kAir, kNone, {"smoke 1", "interval 0"}, {}, "Smoke On, Interval 0"},
      {".SMOKE 5", kOffline, kAir, kNone, {"smoke 1", "interval 5"}, {}, "Smoke On, Interval 5"},
      {".SMOKE", kOnline, kAir, kNone, {}, {}, "Command not available online."},
      {".SPEED 150", kOffline, kGround, kNone, {"climb 150"}, {}, "ClimbSpeed set to 150"},
      {".SPEED", kOffline, kGround, kNone, {}, {}, ""},
      {".SHADE 1", kOnline, kAir, kNone, {"shade 1"}, {}, ""},
      {".DWEEB 1", kOffline, kGround, kNone, {"dweeb 1"}, {}, "Dweebmode set to 1"},
      {".DWEEB 1", kOnline, kGround, kNone, {}, {}, "Dweebmode can only be set off line"},
      // flight.cfg (absent: its defaults) gives the options; the gun
      // stations are cleared; the flight starts in the next frame.
      {".FLY", kOffline, kGround, kNone, {"options 1", "enter 1", "position 0"}, {}, ""},
      {".FLY", kOffline, kAir, kNone, {}, {}, ""},
      {".FLY", kOnline, kGround, kNone, {}, {"talk 1 .fly"}, ""},
      {".HL off", kOnline, kAir, kNone, {"mark none"}, {}, ""},
      {".HL OFF", kOnline, kAir, kNone, {}, {}, " Player ID's must be 6 characters long"},
      {".HL Abcdef", kOffline, kAir, kNone, {"mark ABCDEF"}, {}, ""},
      {".E", kOffline, kAir, kNone, {"end 1"}, {}, "You have exited plane"},
      {".E", kOffline, kAir, kCrashView, {}, {}, ""},  // not taken, offline: nothing
      {".E", kOnline, kAir, kNone, {}, {"exit 8 0 0 0"}, ""},  // at rest off a field: ditched
      {".E", kOnline, kAir, kCrashView, {}, {"talk 1 .E"}, ""},  // not taken: to the server
      {".E", kOnline, kGround, kNone, {}, {"talk 1 .E"}, ""},
      {".EXIT", kOffline, kGround, kNone, {"quit 1"}, {}, ""},
      {".EXIT", kOffline, kAir, kNone, {}, {}, ""},
      {".EXIT", kOnline, kAir, kNone, {}, {"talk 1 .EXIT"}, ""},
      {".IGNORE Pilots", kOnline, kAir, kNone, {}, {}, "You can't ignore yourself."},
      {".IGNORE abc", kOnline, kAir, kNone, {}, {}, "Invalid player name."},
      {".IGNORE", kOnline, kAir, kNone, {}, {}, "No current ignores"},
      {".LISTEN", kOnline, kAir, kNone, {}, {}, "Please enter the player you wish to listen."},
      {".LISTEN all", kOnline, kAir, kNone, {}, {}, "All ignores removed"},
      {".LISTEN ALL", kOnline, kAir, kNone, {}, {}, "All ignores removed"},
      {".SPOT", kOnline, kAir, kNone, {}, {}, ""},  // without an aircraft in the world: nothing
      {".SPOTTER", kOnline, kAir, kNone, {}, {}, ""},
      {".SPOT", kOnline, kGround, kNone, {}, {"talk 1 .SPOT"}, ""},
      {".BARR", kOffline, kAir, kNone, {}, {}, "Battery requires spotting round before firing for effect"},
      // Without a battery that has spotted, a correction is a spotting round.
      {".CORRECT 90 2000", kOnline, kAir, kNone, {}, {}, "No available artillery batteries"},
      {".CORRECTION c4", kOnline, kAir, kNone, {}, {}, "You sunk my Battleship!"},
      {".CORRECT 45", kOnline, kAir, kNone, {}, {}, ""},
      {".VOL 2.5", kOnline, kAir, kNone, {"gain 2.5"}, {}, "Mic volume set to  2.50"},
      {".VOL nan", kOnline, kAir, kNone, {"gain 0"}, {}, "Mic volume set to  0.00"},
      {".FUEL 50", kOffline, kGround, kNone, {"fuel 0.5"}, {}, ""},
      {".FUELX 50", kOffline, kGround, kNone, {"fuel 0.5"}, {}, ""},
      {".FUEL 0", kOffline, kGround, kNone, {}, {}, "Fuel load must be between 0 and 100"},
      {".FUEL", kOffline, kGround, kNone, {}, {}, "Specify 0-100% of full fuel load"},
      {".FUEL 50", kOffline, kAir, kNone, {}, {}, "Fuel load cannot be set in flight"},
      {".FUEL 50", kOnline, kGround, kNone, {}, {"talk 1 .FUEL 50"}, ""},
      {".ORDNANCE 3", kOffline, kGround, kNone, {"loadout 3"}, {}, ""},
      {".ORD 8", kOffline, kGround, kNone, {}, {}, "Loadout must be from 0 to 7"},
      {".ORD 3", kOnline, kGround, kNone, {}, {"talk 1 .ORD 3"}, ""},
      {".ORD 3", kOnline, kAir, kNone, {}, {}, "Ordnance load cannot be set in flight"},
      {".GUN Abcdef TAIL", kOnline, kGround, kNone, {}, {"gun ABCDEF 1"}, ""},
      {".GUN Abcdef side", kOnline, kGround, kNone, {}, {}, "Invalid Gun"},
      {".GUN Abcdef", kOnline, kGround, kNone, {}, {}, ""},
      {".GUN", kOnline, kGround, kNone, {}, {}, "You must specify player Id to invite"},
      {".GUN Abcdef tail", kOffline, kGround, kNone, {}, {}, "This command is not available offline"},
      {".GREJECT all", kOnline, kAir, kNone, {}, {"accept 0 0"}, ""},
      {".GREJECT ALL", kOnline, kAir, kNone, {}, {"accept ALLAAA 0"}, ""},
      {".GREJECT", kOnline, kAir, kNone, {}, {}, "You must specify player Id or all to reject "},
      {".GACCEPT Abcdef", kOnline, kAir, kNone, {}, {"accept ABCDEF 1"}, ""},
      {".GACCEPT all", kOffline, kAir, kNone, {}, {}, "Command not available offline"},
      {".JUMP nose", kOffline, kAir, kNone, {"position 2"}, {}, ""},
      {".JUMP cockpit", kOnline, kAir, kNone, {"position 0"}, {}, ""},
      {".JUMP nose", kOnline, kAir, kRiding, {}, {"jump 2 0"}, ""},
      {".JUMP wing", kOnline, kAir, kNone, {}, {}, "Invalid Gun"},
      {".JUMP", kOnline, kAir, kNone, {}, {}, "You must specify a gun position to jump to."},
      {".TIME 14,30", kOffline, kGround, kNone, {"clock 14 30"}, {}, "Time set to hour [14], min [30]"},
      {".TIME 14", kOffline, kGround, kNone, {"clock 14 0"}, {}, "Time set to hour [14], min [0]"},
      {".TIME 14,30", kOnline, kGround, kNone, {}, {"talk 1 .TIME 14,30"}, ""},
      {".OFFGAMELEVEL 2", kOffline, kGround, kNone, {"level 1"}, {}, "Offline Game Level set to 2"},
      {".OFFGAMELEVEL", kOffline, kGround, kNone, {}, {}, "Chose 1,2 or 3 for Offline Game Level"},
      {".OFFGAMELEVEL 4", kOffline, kGround, kNone, {}, {}, "Chose 1,2 or 3 for Offline Game Level"},
      {".OFFGAMELEVEL 2", kOnline, kGround, kNone, {}, {"talk 1 .OFFGAMELEVEL 2"}, ""},
      {".OFFWINGMEN 4", kOffline, kGround, kNone, {}, {}, "Chose from 0 to 3 Offline Wingmen"},
      {".OFFWINGMEN 3", kOffline, kGround, kNone, {"wingmen 3"}, {}, "Offline Wingmen set to 3"},
      {".OFFWINGMEN 0", kOffline, kGround, kNone, {"wingmen 0"}, {}, "Offline Wingmen set to 0"},
      {".ROS", kOffline, kGround, kNone, {}, {}, ""},
      {".ROS", kOnline, kGround, kNone, {}, {"talk 1 .ROS"}, ""},
      {"hello all", kOffline, kGround, kNone, {}, {}, ""},
      {"hello all", kOnline, kGround, kNone, {}, {"talk 101 hello all"}, ""},
  };
  // The rows share the program's globals, so the steps below put back whatever an earlier row may
  // have left. A new row can then stand anywhere in the table.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " game " + std::to_string(c.game) + " flying " + std::to_string(c.flying));
    sent.clear();
    // A fresh console makes lastLine() give "" for a row that prints nothing. Otherwise the text
    // of an earlier row would still be the last line.
    apResetConsole();
    apCreateConsole();
    // A setting shows up as changed only when its value differs from the start. OFFWINGMEN 3 and
    // OFFWINGMEN 0 both expect a change, so the known starting value must be neither 3 nor 0; keep
    // this in mind when adding rows.
    knownSettings();
    play(c.game);
    gFlying = c.flying;
    // FLY just raises this flag for the next frame, and no frame runs here to take it down, so it
    // has to be cleared by hand.
    gEnterFlight = 0;
    // Both fields are written for each row, which also undoes a crash view set by the row before.
    // With both set, E is not taken; a crash without the ended flight is a different case, tested
    // further down.
    gFmFlight.crashed = c.state == kCrashView;
    gOwnPlane.flightEnded.value = c.state == kCrashView;
    // A flight kind of 2 makes JUMP nose send "jump 2 0" and leave the position alone. With 0 the
    // same line sets the position itself.
    gGunPositions.flightKind = c.state == kRiding ? 2 : 0;
    // Taken after the last set-up step, so that the comparison shows the work of the command and
    // not that of the set-up.
    Settings before = settings();
    cmSubmitLine(c.line);
    EXPECT_EQ(changes(before), c.changed);
    EXPECT_EQ(sentText(), c.sent);
    EXPECT_EQ(lastLine(), c.printed);
  }
}

// SPOT asks for the battery nearest the aircraft, from the observer's
// position (or an airship) only.
TEST_F(DotCommandTest, SpotAsksForTheBatteryNearestTheAircraft) {
  play(kOffline);
  gFlying = 1;
  // An empty node is enough, because the command just needs an aircraft in the world to get past
  // its first check. Without a shape SPOT prints nothing, as the table above shows.
  SceneNode aircraft{};
  gOwnPlane.shape = obRefNew(&aircraft);
  cmSubmitLine(".SPOT");
  EXPECT_EQ(lastLine(), "Available artillery unable to fire at coordinates") << "no battery on this field";
  // The fixture's starting position passed the position check in the first call. With 0 here the
  // same command is refused before it looks for a battery.
  gGunPositions.current = 0;
  cmSubmitLine(".SPOT");
  EXPECT_EQ(lastLine(), "Artillery fire can only be called in from the observer position");
  // The position is still 0, so getting as far as the spotting-round message proves that the
  // airship is let through on its kind alone.
  gOwnPlane.planeKind = kKindAirship;
  cmSubmitLine(".BARRAGE");
  EXPECT_EQ(lastLine(), "Battery requires spotting round before firing for effect");
  // The node lives on this function's stack, so the reference to it must be gone before the test
  // returns, and the shared plane record must not keep the old number.
  obRefFree(gOwnPlane.shape);
  gOwnPlane.shape = 0;
}

// A correction's distance is held within 0 to 1,000 yards, each time saying so.
TEST_F(DotCommandTest, CorrectionsAreHeldWithinAThousandYards) {
  play(kOnline);
  gFlying = 1;
  // The arguments are a direction and a distance. The third line has a huge direction as well, and
  // must still come out with its distance cut to 1000.
  const std::pair<const char*, const char*> cases[] = {
      {".CORRECT 90 2000", "Distance adjustment too large, changed to 1000 yards"},
      {".CORRECT 10 -5", "Distance adjustment negative, changed to zero"},
      {".CORRECT 999999999 999999999", "Distance adjustment too large, changed to 1000 yards"},
  };
  for (auto [line, said] : cases) {
    cmSubmitLine(line);
    // The notice about the distance is the line before the last. The correction is carried on with
    // the changed value and prints its own outcome after it, here that no battery is available.
    EXPECT_EQ(lines().end()[-2], said) << line;
  }
}

// The offline game's settings are the ones the dot commands show and set:
// the level shows one more than it is kept, the wingmen as they are.
TEST_F(DotCommandTest, TheOfflineGameKeepsItsLevelAndWingmen) {
  // Kept as 2, shown as 3. In the other direction OFFGAMELEVEL 1 below is kept as 0.
  ofSetLevel(2);
  ofSetWingmen(1);
  cmSubmitLine(".OFFGAMELEVEL");
  // Without a number the command prints the present value and then the line telling which values
  // may be chosen, so the value is the second line from the end.
  EXPECT_EQ(lines().end()[-2], "Offline Game Level is 3");
  cmSubmitLine(".OFFWINGMEN");
  EXPECT_EQ(lines().end()[-2], "Offline Wingmen is 1");
  cmSubmitLine(".OFFGAMELEVEL 1");
  cmSubmitLine(".OFFWINGMEN 3");
  EXPECT_EQ(ofGetLevel(), 0);
  EXPECT_EQ(ofGetWingmen(), 3);
}

// The result 0 means the line was taken. FLY just raises a flag and leaves the start to the next
// frame, while EXIT on the ground drops the connection within the call and sends no text to the
// server. In the air the same EXIT goes to the server as a typed line.
TEST_F(DotCommandTest, FlyOfflineStartsTheFlightNextFrameAndExitOnlineClosesTheGame) {
  EXPECT_EQ(cmSubmitLine(".FLY"), 0);
  EXPECT_EQ(gEnterFlight, 1);
  play(kOnline);
  EXPECT_EQ(cmSubmitLine(".EXIT"), 0);
  EXPECT_EQ(gGameConnection, -1);
  EXPECT_TRUE(sent.empty());
}

// FLY offline hands flight.cfg to the next flight: the flags word as its
// options, the number as the air-start height, the fifth value (1) the
// structural limits, the last the weapons' reduced muzzle speed.
TEST_F(DotCommandTest, FlyOfflineHandsFlightCfgToTheFlightAndTheWeapons) {
  FlightConfig config;
  // Starts from what the file or its defaults give, so that the fields not set below keep valid
  // values when the whole record is written back.
  cfReadFlight(&config);
  config.flags = 0x21;
  config.number = 3000;
  config.options[9] = 1;
  // Must come before FLY, because the command takes its options from the file and not from this
  // record.
  cfWriteFlight(&config);
  // Cleared first, so that the 1 found afterwards can only have come from the file.
  wpSetReducedMuzzleSpeed(0);
  cmSubmitLine(".FLY");
  EXPECT_EQ(gNextFlight.options, 0x21);
  EXPECT_EQ(gFmFlight.airStartAltitude, 3000);
  EXPECT_EQ(wpReducedMuzzleSpeed(), 1);
  // This and the air-start height are globals that outlive the test, and would otherwise change
  // the flights and shots of later tests.
  wpSetReducedMuzzleSpeed(0);
  fmSetAirStartAltitude(0);
}

// The comma separates words just as the space does, so ". ," holds no word either. Unknown
// keywords are passed on to the server online, but a line without a keyword is refused with -1 and
// nothing is sent.
TEST_F(DotCommandTest, ALineOfOnlyADotHasNoKeyword) {
  play(kOnline);
  EXPECT_EQ(cmSubmitLine("."), -1);
  EXPECT_EQ(cmDotCommand(". ,"), -1);
  EXPECT_TRUE(sent.empty());
}

// Online, E tells the server why the flight ended once the aircraft stands
// still: elsewhere than a field (8), crashed before the crash view (4);
// rolling, nothing.
TEST_F(DotCommandTest, EndingAnOnlineFlightOnTheGroundReportsWhy) {
  // The three lines belong to one flight: online, E reports the reason but leaves gFlying set, so
  // it can be given again. The list is compared once at the end, where two entries for three lines
  // show that the rolling aircraft sent nothing.
  play(kOnline);
  gFlying = 1;
  cmSubmitLine(".E");
  // Only the crash is set, not the ended flight. That is the moment before the crash view, when E
  // is still taken and reports 4.
  gFmFlight.crashed = 1;
  cmSubmitLine(".E");
  gFmFlight.crashed = 0;
  gFmFlight.stoppedOnGround = 0;  // still rolling
  cmSubmitLine(".E");
  EXPECT_EQ(sentText(), (V{"exit 8 0 0 0", "exit 4 0 0 0"}));
  // Offline it ends the flight with its reason.
  play(kOffline);
  gFmFlight.stoppedOnGround = 1;
  cmSubmitLine(".E");
  EXPECT_EQ(gFmFlight.lastEndReason, CM_END_EXITED);
  // Offline there is no server to answer, so the flight is over by the time the call returns.
  EXPECT_EQ(gFlying, 0);
}

// Each row gives the result, the messages, the printed line and all four channels afterwards, so a
// refused line is also shown to leave the other radios alone. The result is 1 for most refusals
// but 0 for a radio number out of range. Only radio 1 tells the server: a channel below 100 is
// sent as it is, so 50 gives "tune 1 50", while 150 gives "tune 1 0".
TEST_F(DotCommandTest, RadioTuning) {
  play(kOnline);
  struct Case {
    const char* line;
    int result;
    V sent;
    const char* printed;
    std::vector<int32_t> channels;
  } cases[] = {
      {".RADIO 2 50", 1, {}, "Only radio 1 can be tuned less than 100", {101, 100, 110, 100}},
      {".RADIO 1 50", 0, {"tune 1 50"}, "Radio 1 tuned to 50", {50, 100, 110, 100}},
      {".RADIO 1 150", 0, {"tune 1 0"}, "Radio 1 tuned to 150", {150, 100, 110, 100}},
      {".RADIO 2 111", 0, {}, "Radio 2 tuned to 111", {101, 111, 110, 100}},
      {".RADIO 3 Abcdef", 0, {}, "Radio 3 tuned to Abcdef", {101, 100, (int32_t)giTextToId("Abcdef"), 100}},
      {".RADIO 3 aaaaab", 1, {}, "Invalid player name.", {101, 100, 110, 100}},
      {".RADIO 3 202", 1, {}, "Radio chanels must be from 1 to 201 or player Id", {101, 100, 110, 100}},
      {".RADIO 3 0", 1, {}, "Radio chanels must be from 1 to 201 or player Id", {101, 100, 110, 100}},
      {".RADIO 5 100", 0, {}, "Radio number must be between 1 and 4", {101, 100, 110, 100}},
      {".RADIO 4", 1, {}, "You must give a chanel to tune to", {101, 100, 110, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Puts back 101, 100, 110, 100, the start that the expected channels of each row are written
    // against.
    cmResetRadio();
    sent.clear();
    EXPECT_EQ(cmDotCommand(c.line), c.result);
    EXPECT_EQ(sentText(), c.sent);
    EXPECT_EQ(lastLine(), c.printed);
    EXPECT_EQ(std::vector<int32_t>(gRadioChannels, gRadioChannels + 4), c.channels);
  }
  // The table, with a private line by its handle; and the saved channels.
  cmDotCommand(".RADIO 4 Abcdef");
  // Prints a heading and one line for each of the four radios, so radio 4 is the last line and the
  // heading the fifth from the end.
  cmDotCommand(".RADIO");
  EXPECT_EQ(lastLine(), "  4      ABCDEF");
  EXPECT_EQ(lines().end()[-5], "Radio#  Channel");
  RadioConfig saved;
  ASSERT_EQ(cfReadRadio(&saved), 0);
  // A channel entry holds either a channel number or a player's id, so the id is stored as the
  // same signed 32-bit number. Reading it back from the configuration shows that tuning also
  // saves.
  EXPECT_EQ(saved.channels[3], (int32_t)giTextToId("Abcdef"));
}

TEST_F(DotCommandTest, TalkSetsThePartnersAndGoesToTheServer) {
  play(kOnline);
  // The first name is longer than a handle and is cut to six characters for the partner, Abcdefgh
  // becoming Abcdef. The text sent to the server is the line as typed, with the name uncut.
  cmSubmitLine(".TALK Abcdefgh Ghijkl");
  EXPECT_STREQ(feTalkPartner(0), "Abcdef");
  EXPECT_STREQ(feTalkPartner(1), "Ghijkl");
  EXPECT_STREQ(feTalkPartner(2), "");
  EXPECT_EQ(sentText(), V{"talk 1 .TALK Abcdefgh Ghijkl"});
}

TEST_F(DotCommandTest, HeadToHeadLinesGoToTheHostsInterpreter) {
  // On the client a dot line goes to the host as radio text on the current radio.
  play(kClient);
  // Radio index 1 is tuned to channel 100, which is why the texts below say 100. Online, dot lines
  // went out on 1 whatever the radio.
  gCurrentRadio = 1;
  // Taken once for the client's whole part, so the changes add up: the position set by JUMP top is
  // listed again after EXIT.
  Settings before = settings();
  cmSubmitLine(".FUEL 50");
  EXPECT_EQ(sentText(), V{"talk 100 .FUEL 50"});
  EXPECT_TRUE(changes(before).empty());
  // JUMP is the client's own; an invalid position is passed on after the message.
  sent.clear();
  gFlying = 1;
  cmSubmitLine(".JUMP top");
  EXPECT_EQ(changes(before), V{"position 5"});
  cmSubmitLine(".JUMP wing");
  EXPECT_EQ(lastLine(), "Invalid Gun");
  // The client prints its own message and still passes the line to the host, while the valid jump
  // before it sent nothing.
  EXPECT_EQ(sentText(), V{"talk 100 .JUMP wing"});
  // EXIT on the ground ends at once, on the client too.
  sent.clear();
  gFlying = 0;
  cmSubmitLine(".EXIT");
  EXPECT_EQ(changes(before), (V{"position 5", "quit 1"}));
  EXPECT_EQ(gGameConnection, -1);
  EXPECT_TRUE(sent.empty());
  // On the host the line goes to the interpreter directly: nothing is sent.
  play(kHost);
  cmSubmitLine(".FLY");
  EXPECT_TRUE(sent.empty());
  // The host's line takes neither the offline path, which would raise this flag, nor the online
  // one, which would send text.
  EXPECT_EQ(gEnterFlight, 0);
  // Chat in a head-to-head game is also shown locally.
  apResetConsole();
  apCreateConsole();
  cmSubmitLine("hi");
  EXPECT_EQ(sentText(), V{"talk 100 hi"});
  // The line is shown under the player's own handle in capitals, as the sender gets no copy of it
  // from the game.
  EXPECT_EQ(lastLine(), "PILOTS:hi");
}

// Words count in any case but must match whole, so TAILS is refused. A number is taken from its
// digit, 3 being LEFT, and 7 lies past the last position, 6. The second argument says whether the
// cockpit is allowed; when it is, it shares position 0 with OBS.
TEST_F(DotCommandTest, GunPositions) {
  const std::pair<const char*, int32_t> cases[] = {{"OBS", 0},  {"obs", 0},    {"TAIL", 1},  {"Nose", 2}, {"LEFT", 3},
                                                   {"RIGHT", 4}, {"TOP", 5},   {"BOTTOM", 6}, {"3", 3},    {"7", -1},
                                                   {"", -1},     {"TAILS", -1}, {"COCKPITS", -1}};
  for (auto [word, position] : cases) EXPECT_EQ(cmGunPosition(word, 0), position) << word;
  EXPECT_EQ(cmGunPosition("COCKPIT", 0), -1);
  EXPECT_EQ(cmGunPosition("cockpit", 1), 0);
}

TEST_F(DotCommandTest, LongLinesAreCutAt255Characters) {
  play(kOnline);
  // 405 characters: the five of the command and its space, then 400 more.
  std::string line = ".XYZ " + std::string(400, 'w');
  cmSubmitLine(line.c_str());
  ASSERT_EQ(sent.size(), 1u);
  // The message keeps 63 characters, here the command's five and 58 of the w's, which is a shorter
  // cut than that of the line itself.
  EXPECT_EQ(sent[0].text, line.substr(0, 63));
  CmLine read;
  cmReadLine(line.c_str(), &read);
  EXPECT_EQ(strlen(read.text), 255u);
  // Leading spaces are skipped, the sign is kept and reading stops at the first character that is
  // no digit. Without digits the number is 0.
  EXPECT_EQ(cmNumber("  -12x"), -12);
  // Twenty nines fit no 64-bit integer. The value is held at 1000000000 instead of wrapping round
  // to something a range check could accept.
  EXPECT_EQ(cmNumber("99999999999999999999"), 1000000000);
  EXPECT_EQ(cmNumber("x"), 0);
}
