// The network session starts on the headless window system: the version
// verdicts and their boxes, the online start's branches against a scripted
// game server, the head-to-head start, and the server address fix-up.
#include "shell_fixture.h"

#include "flight/plane_record.h"
#include "net/connection.h"
#include "net/gameid.h"
#include "net/net.h"
#include "net/launch.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "core/config.h"
#include "core/fileutil.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/session.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "ui/ui.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using Steps = std::vector<std::string>;

namespace {

// ---- A scripted game server ----

// One answer of the game-session open.
struct ServerAnswer {
  // 0 opens the session. Negative values are the codes that ssVersionVerdict judges, such as -5
  // for an optional update and -4 for a required one.
  int32_t result;
  const char* playerId;
  const char* terrain;
  const char* error;
};
std::vector<ServerAnswer> gServerAnswers;
// Counts the scripted answers given. An open beyond the script returns -2 without raising it, so
// such an extra open shows in the logged steps and not in this count.
size_t gNextServerAnswer;
std::string gIdAskedFor, gIdLogin;  // the last new-id request the server saw

// The server accepts every new id.
int serverAnswersIdRequest(int connection, MessageRecord* record) {
  // Field 0 of the request is the login, field 5 the id that the player typed.
  gIdLogin = nmText(record, 0);
  gIdAskedFor = nmText(record, 5);
  send_idSET_PLAYER_ID_RESPONSE(connection, 0, "Your id is now set");
  return 0;
}

// Marks the connection as gone, so that the next open in scriptedServer logs in again instead of
// using a closed connection.
int gameConnectionClosed(int, const uint8_t*, int32_t, int) {
  gGameConnection = -1;
  return 0;
}

// Logs in as the real open does when there is no game connection yet (a
// loopback server), then answers with the next scripted answer; without one
// the server does not answer (-2).
int scriptedServer(LaunchRecord*, char* playerId, char* terrain, char* error) {
  // Later opens of the same session, such as the one after a new id was accepted, reuse the
  // connection.
  if (gGameConnection == -1) {
    ntSetListenAddress("127.0.0.1");
    // Port 0 lets the system choose a free port, which ntLocalPort reads back for the connect.
    // Both ends live in this process and pass what they receive to nmReceive.
    int listener = ntListen(0, CONNECT_TCP, nmResetChannel, nmReceive, nullptr);
    ConnectParams params = {CONNECT_TCP, nmResetChannel, nmReceive, gameConnectionClosed};
    if (listener > 0) gGameConnection = ntConnect("127.0.0.1", ntLocalPort(listener), &params);
    // Without this handler nobody would answer the request that the id dialog sends, and the
    // new-id case could not succeed.
    nmSetHandler(FAMILY_ID, idSET_PLAYER_ID, serverAnswersIdRequest);
  }
  if (gNextServerAnswer >= gServerAnswers.size()) return -2;
  const ServerAnswer& a = gServerAnswers[gNextServerAnswer++];
  // The three buffers belong to the caller and are taken to hold LS_SESSION_TEXT_SIZE bytes each;
  // longer text is cut and still terminated.
  snprintf(playerId, LS_SESSION_TEXT_SIZE, "%s", a.playerId);
  snprintf(terrain, LS_SESSION_TEXT_SIZE, "%s", a.terrain);
  snprintf(error, LS_SESSION_TEXT_SIZE, "%s", a.error);
  return a.result;
}

// The terrain download fetches an installer that leaves the terrain archive
// behind.
int downloadsTerrain(const char* terrain) {
  // For "newmap" this leaves the empty files newmap.trn and newmap.exe. The first lets the
  // repeated start find its terrain, the second is the installer that must be gone afterwards.
  for (const char* suffix : {".trn", ".exe"}) fclose(fopen((std::string(terrain) + suffix).c_str(), "wb"));
  return 0;
}

// The file-transfer server knows the update.
struct {
  // The last request that offersUpdate received. It stays zeroed when no request was made.
  int32_t product, version;
  std::string gameId;
} gVersionAsked;
// Returning 0 with a file name means that an update is there to fetch. Tests install nullptr
// instead when there is to be no file-transfer server.
int offersUpdate(int32_t product, int32_t version, const char* gameId, char* fileName) {
  gVersionAsked = {product, version, gameId};
  snprintf(fileName, LS_SESSION_TEXT_SIZE, "tvupdate.exe");
  return 0;
}

int linkOpens() { return 0; }

// Gives each test the dialog library, no game connection, and empty scripts for the dialogs and
// the server. The scripted functions are installed globally and outlive the fixture, so its
// destructor has to take them out again.
class SessionStart : public ShellTest {
 protected:
  SessionStart() {
    EXPECT_EQ(useDialogLibrary(), 1);
    gGameConnection = -1;
    answerDialogs({});
    serverAnswers({});
    gIdAskedFor.clear();
    gIdLogin.clear();
  }
  ~SessionStart() override {
    // The session is stopped first, while the scripted functions it may have used are still
    // installed.
    ssShutdown();
    gGameConnection = -1;
    lsScriptGameSession(nullptr);
    hhScriptOpenLink(nullptr);
    xfScriptVersionDownload(nullptr);
    apScriptDownloadTerrain(nullptr);
    pfHeadlessSetMessageBoxAnswer(0);
  }
  // Replaces the whole script and starts again at its first answer. With an empty list the server
  // is present but answers each open with -2.
  static void serverAnswers(std::vector<ServerAnswer> answers) {
    gServerAnswers = std::move(answers);
    gNextServerAnswer = 0;
    lsScriptGameSession(scriptedServer);
  }
  // The logged steps that belong to a session's preparations (the network
  // start's and the modules' own steps dropped, but for the offline plane
  // selector and the head-to-head end).
  static Steps startSteps() {
    static const std::set<std::string> kKept = {
        "apSelectArena",    "lsOpenGameSession", "apDownloadBanner",    "arSetOwnPlayerId",
        "apDownloadTerrain", "lsCloseGameConnection", "arSetNetworkActive", "xfRequestVersionDownload",
        "apDownloadUpdate", "hhSetHostName",     "hhSetRole",           "hhSetTransport",
        "hhOpenLink",       "hhInitHthHandlers",   "hhInitHostWiring",
        "hhInitOwnPlayer",  "feOpenPlaneSelector", "hhEnd"};
    Steps out;
    // Filters the log and not the set, so order and repeats survive: a session opened twice shows
    // lsOpenGameSession twice.
    for (const std::string& s : steps())
      if (kKept.count(s)) out.push_back(s);
    return out;
  }
};

// The headless boxes are printed to stderr as title, colon, text and line end. Boxes shown one
// after another simply follow each other, so the expected output of a case is these constants
// joined in order.
const char kOptionalUpdate[] =
    "Version Check: Warning: Your game is out of date.\nThis should not pose a problem, but you may be missing "
    "out\non some of the latest features from oStrel Online.\nWould you like to download the latest version?\n";
const char kRequiredUpdate[] =
    "Version Check: Warning: Your game is out of date.\nWould you like to download the latest version?\n";
const char kMustDownload[] =
    "Version Check: You will not be able to continue until you download\nthe latest version of the game.\n"
    "Visit www.talvenor.net for more information.\n";
const char kNoFtServer[] = "Download Error: Could not connect to the ftserver.\n";
const char kNoUpdater[] = "Download Error: Updates cannot be downloaded in this version of Talvenor.\n";

}  // namespace

TEST_F(SessionStart, VersionVerdictsShowTheirBoxesAndDecide) {
  // Only the same version and a declined optional update go on with 0. Taking the optional update
  // also ends the start with -1, because the game connection is closed before the file-transfer
  // server is asked. With -4, IDYES and no such server the output is the question, the ftserver
  // error and the must-download text, in that order.
  const struct {
    const char* name;
    int32_t code;
    int boxAnswer;  // the answer to a Yes/No box
    bool updateOffered;
    int result;
    std::string boxes;
    Steps steps;
  } cases[] = {
      {"same version", 0, IDYES, false, 0, "", {}},
      {"optional update declined", -5, IDNO, false, 0, kOptionalUpdate, {}},
      {"optional update taken, no file-transfer server", -5, IDYES, false, -1,
       std::string(kOptionalUpdate) + kNoFtServer + kMustDownload,
       {"lsCloseGameConnection", "xfRequestVersionDownload"}},
      {"optional update taken and fetched", -5, IDYES, true, -1, std::string(kOptionalUpdate) + kNoUpdater,
       {"lsCloseGameConnection", "xfRequestVersionDownload", "apDownloadUpdate"}},
      {"required update declined", -4, IDNO, false, -1, std::string(kRequiredUpdate) + kMustDownload,
       {"lsCloseGameConnection"}},
      {"required update taken and fetched", -4, IDYES, true, -1, std::string(kRequiredUpdate) + kNoUpdater,
       {"lsCloseGameConnection", "xfRequestVersionDownload", "apDownloadUpdate"}},
      {"required update taken, no file-transfer server", -4, IDYES, false, -1,
       std::string(kRequiredUpdate) + kNoFtServer + kMustDownload,
       {"lsCloseGameConnection", "xfRequestVersionDownload"}},
      {"session error", -1, IDYES, false, -1, "Session Error: Arena is full\n", {"lsCloseGameConnection"}},
      {"no version data", -2, IDYES, false, -1, "", {"lsCloseGameConnection"}},
      {"foreign banner", -3, IDYES, false, -1, "", {"lsCloseGameConnection"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pfHeadlessSetMessageBoxAnswer(c.boxAnswer);
    // nullptr takes the file-transfer server away, so the request for the update fails.
    xfScriptVersionDownload(c.updateOffered ? offersUpdate : nullptr);
    gVersionAsked = {};
    ssClearStepLog();
    testing::internal::CaptureStderr();
    int result = ssVersionVerdict(c.code, "", "tvawt3", "Arena is full");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.boxes);
    EXPECT_EQ(result, c.result);
    // The complete log is compared here, without the filter of startSteps, since the verdict is
    // called directly and no session start adds steps of its own.
    EXPECT_EQ(steps(), c.steps);
    // Each case that offers an update also answers Yes, so offersUpdate must have been called and
    // filled in the record.
    if (c.updateOffered) {
      EXPECT_EQ(gVersionAsked.product, 0);
      EXPECT_EQ(gVersionAsked.version, 272000);
      EXPECT_EQ(gVersionAsked.gameId, "5a55cf10-b841-11ce-9210-00aa006c4800");
    }
  }
}

TEST_F(SessionStart, The2DClientAsksForItsOwnProduct) {
  // With this flag the version request carries product 1, where the table above expects 0. Code -4
  // answered with Yes is enough to make the request go out.
  gClient2D = 1;
  pfHeadlessSetMessageBoxAnswer(IDYES);
  xfScriptVersionDownload(offersUpdate);
  EXPECT_EQ(ssVersionVerdict(-4, "", "", ""), -1);
  EXPECT_EQ(gVersionAsked.product, 1);
}

TEST_F(SessionStart, OnlineStartFollowsTheServersAnswers) {
  // A new id and a missing terrain both open the session twice, but from different points. After
  // the dialog sends "qwerty", only the open is repeated and apSelectArena is logged once. After a
  // terrain download the game connection has been closed, so the arena choice runs again too and
  // is logged twice.
  const struct {
    const char* name;
    int32_t launchMode;
    // Name of the step that is made to fail, or nullptr when none is.
    const char* failing;
    std::vector<ServerAnswer> server;
    std::vector<DialogAnswer> dialogs;
    int boxAnswer;
    bool terrainDownloads;
    int result;
    Steps steps;
    // The default lets the cases that never ask for a new id leave this field out.
    const char* idAsked = "";  // the new id the server was asked for
  } cases[] = {
      {"arena refused", 0, "apSelectArena", {}, {}, 0, false, -1, {"apSelectArena"}},
      {"game session cannot be opened",
       0, nullptr, {{-1, "", "", "Arena is full"}}, {}, 0, false, -1,
       {"apSelectArena", "lsOpenGameSession", "lsCloseGameConnection"}},
      {"id dialog cancelled", 0, nullptr, {{0, "", "tvawt3", ""}}, {{1003}}, 0, false, -1,
       {"apSelectArena", "lsOpenGameSession", "apDownloadBanner"}},
      {"new id accepted: the session is opened again",
       0, nullptr, {{0, "", "tvawt3", ""}, {0, "qwerty", "tvawt3", ""}}, {{1002, 1000, "qwerty"}}, 0, false, 0,
       {"apSelectArena", "lsOpenGameSession", "apDownloadBanner", "lsOpenGameSession", "apDownloadBanner",
        "arSetOwnPlayerId", "arSetNetworkActive"},
       "qwerty"},
      {"missing terrain downloaded: the arena choice and the open repeat",
       0, nullptr, {{0, "qwerty", "newmap", ""}, {0, "qwerty", "newmap", ""}}, {}, 0, true, 0,
       {"apSelectArena", "lsOpenGameSession", "apDownloadBanner", "arSetOwnPlayerId", "lsCloseGameConnection",
        "apDownloadTerrain", "apSelectArena", "lsOpenGameSession", "apDownloadBanner", "arSetOwnPlayerId",
        "arSetNetworkActive"}},
      {"missing terrain not downloaded",
       0, nullptr, {{0, "qwerty", "newmap", ""}}, {}, 0, false, -1,
       {"apSelectArena", "lsOpenGameSession", "apDownloadBanner", "arSetOwnPlayerId", "lsCloseGameConnection",
        "apDownloadTerrain"}},
      {"launch mode 32 skips the arena choice", 32, nullptr, {{0, "qwerty", "tvawt3", ""}}, {}, 0, false, 0,
       {"lsOpenGameSession", "apDownloadBanner", "arSetOwnPlayerId", "arSetNetworkActive"}},
      {"optional update declined: on without the banner",
       0, nullptr, {{-5, "qwerty", "tvawt3", ""}}, {}, IDNO, false, 0,
       {"apSelectArena", "lsOpenGameSession", "arSetOwnPlayerId", "arSetNetworkActive"}},
      {"modules cannot start: the network layer is stopped",
       0, "vwInitScene", {{0, "qwerty", "tvawt3", ""}}, {}, 0, false, -1,
       {"apSelectArena", "lsOpenGameSession", "apDownloadBanner", "arSetOwnPlayerId", "arSetNetworkActive",
        "hhEnd", "lsCloseGameConnection", "hhEnd"}},
  };
  // Makes tvawt3 count as an installed terrain. An empty file is enough, and without it the cases
  // that use this terrain would go into the download.
  fclose(fopen("tvawt3.trn", "wb"));
  LaunchRecord record = {};
  snprintf(record.login, sizeof record.login, "pilot");
  snprintf(record.hostadd, sizeof record.hostadd, "127.0.0.1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A successful download in an earlier case leaves this file behind; the next case would then
    // find its terrain and never try to fetch it.
    std::remove("newmap.trn");
    serverAnswers(c.server);
    answerDialogs(c.dialogs);
    ssSetFailingStep(c.failing);
    pfHeadlessSetMessageBoxAnswer(c.boxAnswer);
    apScriptDownloadTerrain(c.terrainDownloads ? downloadsTerrain : nullptr);
    ssClearStepLog();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ssStartSession(SS_ONLINE, c.launchMode, &record), c.result);
    // The text is dropped because this test is about the steps. The capture still has to be ended
    // in each case, since googletest allows only one at a time.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(startSteps(), c.steps);
    // Each scripted answer must have been asked for; a start that gives up early leaves some
    // unused.
    EXPECT_EQ(gNextServerAnswer, c.server.size());
    EXPECT_EQ(dialogAnswersUsed(), c.dialogs.size());
    EXPECT_EQ(gIdAskedFor, c.idAsked);
    if (c.idAsked[0]) {
      EXPECT_EQ(gIdLogin, "pilot");  // the login of the launch record
    }
    // serverAnswers() does not reset this, so without the line the id would still be there in the
    // cases that ask for none.
    gIdAskedFor.clear();
    if (c.result == 0) {
      EXPECT_EQ(gSessionActive, 1);
      EXPECT_EQ(gNetworkActive, 1);
      EXPECT_EQ(gLastSessionKind, SS_ONLINE);
      EXPECT_EQ(arGetOwnPlayerId(), giTextToId("qwerty"));
    } else {
      // A start that fails after the network came up has to undo it. In the last case vwInitScene
      // fails after arSetNetworkActive was logged, and the flag must be back at 0.
      EXPECT_EQ(gNetStarted, 0);  // the network layer was stopped
      EXPECT_EQ(gNetworkActive, 0);
      EXPECT_EQ(gInFlightWindow, 0);
    }
    EXPECT_EQ(utFileExists("newmap.exe"), 0);  // a fetched installer is deleted after it ran
    // The failing step is cleared before the shutdown so that it cannot affect that or the next
    // case. Setting the connection to -1 makes the next open log in again.
    ssSetFailingStep(nullptr);
    ssShutdown();
    gGameConnection = -1;
  }
}

TEST_F(SessionStart, ATerrainNameWithAFolderIsRefusedBeforeAnyFileIsTouched) {
  std::filesystem::create_directory("sub");
  // With both files in place the terrain would count as present, and the clean-up after a download
  // would have an installer to delete, if the name were followed into the folder.
  for (const char* suffix : {".trn", ".exe"}) fclose(fopen((std::string("sub/victim") + suffix).c_str(), "wb"));
  for (const char* terrain : {"sub/victim", "../victim", "sub\\victim", ""}) {
    SCOPED_TRACE(terrain);
    serverAnswers({{0, "qwerty", terrain, ""}});
    // The download would succeed if it were reached, so the absence of apDownloadTerrain from the
    // steps shows that the name was refused first.
    apScriptDownloadTerrain(downloadsTerrain);
    ssClearStepLog();
    testing::internal::CaptureStderr();
    // Mode 32 leaves out the arena choice, and a null launch record is accepted, so the server's
    // answer alone decides the outcome.
    EXPECT_EQ(ssStartSession(SS_ONLINE, 32, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Session Error: The game server named a terrain that is not a plain file name.\n");
    EXPECT_EQ(startSteps(), (Steps{"lsOpenGameSession", "apDownloadBanner", "arSetOwnPlayerId",
                                   "lsCloseGameConnection"}));
    EXPECT_EQ(gNetStarted, 0);
    EXPECT_EQ(gInFlightWindow, 0);
  }
  // The installer in the folder must have survived all the attempts.
  EXPECT_EQ(utFileExists("sub/victim.exe"), 1);
}

TEST_F(SessionStart, WithoutAGameServerTheOnlineStartSaysSo) {
  // Takes out the script that the fixture's constructor installed, so that no game server is there
  // at all.
  lsScriptGameSession(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ssStartSession(SS_ONLINE, 0, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Session Error: Online play is not available in this version of Talvenor.\n");
  EXPECT_EQ(gNetStarted, 0);
}

TEST_F(SessionStart, HeadToHeadStartRunsTheSetUpAndOpensTheLink) {
  const std::string kNoSoundLibrary = "hDefaultSoundLibrary load failed.\n";  // a console line, ended
  // These steps follow as soon as the dialogs are completed, even if the link then cannot be
  // opened. kStarted comes after them only when it was opened; a cancelled set-up logs neither.
  const Steps kSettings = {"hhSetHostName", "hhSetRole", "hhSetTransport", "hhOpenLink"};
  const Steps kStarted = {"hhInitHthHandlers", "hhInitHostWiring", "hhInitOwnPlayer",
                          "arSetNetworkActive"};
  const struct {
    const char* name;
    std::vector<DialogAnswer> dialogs;
    bool linkOpens;
    int result;
    std::string boxes;
    Steps steps;
  } cases[] = {
      {"set-up cancelled", {{2}}, true, -1, "", {}},
      {"link cannot be opened", {{1019}, {1020}}, false, -1,
       "Head To Head: Head-to-head play is not available in this version of Talvenor.\n", kSettings},
      // A started session opens sound; the test's folder has no sound libraries.
      {"client over TCP", {{1018}, {1020}, {1, 1001, "10.0.0.5"}}, true, 0, kNoSoundLibrary, kSettings},
      {"host over DirectPlay", {{1019}, {1021}}, true, 0, kNoSoundLibrary, kSettings},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answerDialogs(c.dialogs);
    // c.linkOpens is the flag of the case, the plain linkOpens the function above that reports an
    // opened link.
    hhScriptOpenLink(c.linkOpens ? linkOpens : nullptr);
    // A number that a start does not produce: a started session sets it to 1, and a failed one
    // must leave the 7 alone.
    gOwnPlane.planeNumber = 7;
    ssClearStepLog();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ssStartSession(SS_HEAD_TO_HEAD, 0, nullptr), c.result);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.boxes);
    EXPECT_EQ(dialogAnswersUsed(), c.dialogs.size());
    if (c.result == 0) {
      Steps expected = c.steps;
      expected.insert(expected.end(), kStarted.begin(), kStarted.end());
      EXPECT_EQ(startSteps(), expected);
      EXPECT_EQ(gSessionActive, 1);
      EXPECT_EQ(gLastSessionKind, SS_HEAD_TO_HEAD);
      EXPECT_EQ(gNetworkActive, 1);
      EXPECT_EQ(gOwnPlane.planeNumber, 1);
      // Only the client over TCP goes through three dialogs, and so only it has typed an address.
      EXPECT_STREQ(hhGetHostName(), c.dialogs.size() == 3 ? "10.0.0.5" : "");
      EXPECT_NE(nmFindMessage(FAMILY_HTH, 0), nullptr);  // the head-to-head family is registered
      EXPECT_EQ(gHthActive, 1);
      // Stopped inside the case, so that both flags can be seen to fall back to 0 and the next
      // case begins without a session.
      ssShutdown();
      EXPECT_EQ(gNetworkActive, 0);
      EXPECT_EQ(gHthActive, 0);
    } else {
      EXPECT_EQ(startSteps(), c.steps);
      EXPECT_EQ(gNetStarted, 0);
      EXPECT_EQ(gInFlightWindow, 0);
      EXPECT_EQ(gOwnPlane.planeNumber, 7);
    }
  }
}

TEST_F(SessionStart, ServerAddressMovesToTheNetworkOfNetCfg) {
  const struct {
    const char* name;
    const char* hostadd;
    const char* netHost;
    const char* expected;
    const char* printed;
  } cases[] = {
      {"server network, built-in address in net.cfg", "192.0.2.7", "198.51.100.10", "198.51.100.7", ""},
      {"another server network", "10.77.1.200", "203.0.113.10", "203.0.113.200", ""},
      {"same network", "192.0.2.7", "192.0.2.10", "192.0.2.7", ""},
      {"net.cfg names no built-in address", "192.0.2.7", "198.51.100.11", "192.0.2.7", ""},
      {"net.cfg names a host", "192.0.2.7", "arena.talvenor.net", "192.0.2.7", ""},
      {"not a server network", "192.0.3.7", "198.51.100.10", "192.0.3.7", ""},
      {"not an address", "192.0.2.777", "198.51.100.10", "192.0.2.777", ""},
      {"a name outside the networks", "localhost", "198.51.100.10", "localhost", ""},
      {"a name that does not resolve", "no-such-host.invalid", "198.51.100.10", "no-such-host.invalid",
       "Could not resolve your host!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NetConfig net;
    // The settings are read first so that only the host changes, and written back because
    // ssResolveHost is given just the launch record and gets the host from net.cfg.
    cfReadNet(&net);
    snprintf(net.host, sizeof net.host, "%s", c.netHost);
    ASSERT_EQ(cfWriteNet(&net), 0);
    LaunchRecord record = {};
    snprintf(record.hostadd, sizeof record.hostadd, "%s", c.hostadd);
    // The port is no part of the fix-up and has to come through unchanged, whatever happens to the
    // address.
    record.port = 4321;
    // This message goes to stdout, unlike the boxes, which the other tests catch on stderr.
    testing::internal::CaptureStdout();
    ssResolveHost(&record);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_STREQ(record.hostadd, c.expected);
    EXPECT_EQ(record.port, 4321);
  }
  // A null record has to be tolerated. There is nothing to compare; the test passes by getting
  // past the call.
  ssResolveHost(nullptr);
}
