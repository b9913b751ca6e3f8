// The pc family's answers for the between-flight pages, received by their
// handlers: what the front-end record keeps, how hostile counts and texts
// are cut, and the order in which the interface hears of them.
#include "net/net_imports.h"
#include "shell/links.h"
#include "core/session_flags.h"
#include "net/frontend_records.h"
#include "net/gameid.h"
#include "net/msgdefs.h"
#include "net/net.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Feeds hand-built answers to the pc family's handlers and checks both results: the fields written
// to gFrontEnd and the calls made through the import table. receive() passes a record to
// nmDispatch, the handler stores it, and the lambdas set in SetUp append each call to gHeard as
// text, so comparing the whole vector checks count and order at once. Requests take the opposite
// path: the send functions run, and capture writes what reaches it to gSent. Both logs and
// gFrontEnd are shared, so SetUp clears them before each test.
std::vector<std::string> gHeard;
std::vector<std::string> gSent;

class PcAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    gHeard.clear();
    gSent.clear();
    ASSERT_EQ(nmInit(2), 0);
    ASSERT_EQ(arRegisterPcFamily(), 0);
    feInstallPcHandlers();
    feResetRecords();
    // Static, so the address given to ntSetImports stays valid after SetUp returns. The lambdas
    // capture nothing, which lets them convert to plain function pointers, so they must write to
    // the file-level gHeard.
    static const NetImports links = {
        [](uint32_t note) { gHeard.push_back("note " + std::to_string(note)); },
        [](int32_t page) { gHeard.push_back("open " + std::to_string(page)); },
        [](int32_t plane, int32_t fuel, int32_t loadout) {
          gHeard.push_back("apply " + std::to_string(plane) + " " + std::to_string(fuel) + " " +
                           std::to_string(loadout));
        }};
    ntSetImports(&links);
    // A global outside gFrontEnd, so it is cleared here and again in TearDown; the plane settings
    // test leaves 12 in it.
    gSelectedPlane = 0;
  }
  void TearDown() override {
    ssWireProgram(SS_PROGRAM_3D);
    feResetRecords();
    nmShutdown();
    gSelectedPlane = 0;
  }
  // Hands the record to the family's handler as a received message.
  static void receive(MessageRecord record) { ASSERT_EQ(nmDispatch(1, &record), 0); }
  // Zero-filled, so a slot the test does not set reaches the handler as 0 and a text it does not
  // write is empty.
  static MessageRecord record(uint32_t id) {
    MessageRecord r{};
    r.family = FAMILY_PC;
    r.id = id;
    return r;
  }
};

// Slot indices of the squad answer: slot 0 is the flag, slot 1 the member count, then one id and
// value pair per possible member. The name follows at a fixed place however many members are sent,
// and takes 17 slots of 4 bytes, 68 in all.
enum { SQUAD_NAME = 2 + 2 * FE_MAX_MEMBERS, SQUAD_SLOGAN = SQUAD_NAME + 17 };

// The last two counts become negative when read as int32_t: 0xFFFFFFFF is -1. A signed comparison
// with the limit would let them through, so the kept count must equal the limit for them as well
// as for 1000.
TEST_F(PcAnswers, CountsBeyondTheTablesAreCutToThem) {
  struct Case {
    uint32_t id;
    int countSlot;
    const int32_t* kept;
    int32_t most;
  };
  const Case cases[] = {
      {pcSEND_ONLINE_PLAYERS, 1, &gFrontEnd.playerCount, FE_MAX_PLAYERS},
      {pcSEND_SQUAD_INFO, 1, &gFrontEnd.memberCount, FE_MAX_MEMBERS},
      {pcSEND_PILOT_MEDALS, 0, &gFrontEnd.medals.count, FE_MAX_MEDALS},
      {pcSEND_NEW_MEDALS_AWARDED, 0, &gFrontEnd.medals.count, 8},
  };
  for (const Case& c : cases) {
    for (uint32_t count : {1000u, 0xFFFFFFFFu, 0x80000000u}) {
      SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(count));
      MessageRecord r = record(c.id);
      memset(r.slot, 0x41, sizeof r.slot);  // every text unterminated too
      // A flagged squad answer leaves memberCount alone, so slot 0 must be 0 here for the count to
      // be taken. For the medal messages slot 0 is the count itself and is overwritten on the next
      // line.
      r.slot[0] = c.id == pcSEND_SQUAD_INFO ? 0 : r.slot[0];
      r.slot[c.countSlot] = count;
      receive(r);
      EXPECT_EQ(*c.kept, c.most);
    }
  }
  // The last case filled the rank text with 0x41 bytes and no zero, so this length shows that the
  // handler cut it and put a terminator in the final byte.
  EXPECT_EQ(strlen(gFrontEnd.medals.rank), (size_t)FE_NAME_TEXT - 1);
}

TEST_F(PcAnswers, SquadTextsAreCutToTheirFieldsAndTheLeaderIsTheFirstMember) {
  MessageRecord r = record(pcSEND_SQUAD_INFO);
  r.slot[1] = 2;
  r.slot[2] = giTextToId("LEADER"), r.slot[3] = 0;
  r.slot[4] = giTextToId("BANDIT"), r.slot[5] = 3;
  // The 68 bytes fill the name's slots right up to the slogan. A copy that ran until a zero byte
  // would carry on into "Up high".
  memset(nmText(&r, SQUAD_NAME), 'N', 68);  // no terminator on the wire side
  strcpy(nmText(&r, SQUAD_SLOGAN), "Up high");
  receive(r);
  EXPECT_EQ(std::string(gFrontEnd.squadName), std::string(FE_SQUAD_TEXT - 1, 'N'));
  EXPECT_STREQ(gFrontEnd.squadSlogan, "Up high");
  EXPECT_STREQ(gFrontEnd.squadLeader, "LEADER");
  EXPECT_STREQ(gFrontEnd.memberHandles[1], "BANDIT");
  EXPECT_EQ(gFrontEnd.memberValues[1], 3);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"note 25004"}));

  // A flagged answer names only the leader.
  MessageRecord flagged = record(pcSEND_SQUAD_INFO);
  // Slot 1 says one member, but memberCount stays 2 and the slogan stays as the first answer left
  // them; the handler changes the leader alone among the fields checked.
  flagged.slot[0] = 1, flagged.slot[1] = 1, flagged.slot[2] = giTextToId("WOMBAT");
  receive(flagged);
  EXPECT_STREQ(gFrontEnd.squadLeader, "WOMBAT");
  EXPECT_EQ(gFrontEnd.memberCount, 2);
  EXPECT_STREQ(gFrontEnd.squadSlogan, "Up high");
}

TEST_F(PcAnswers, GunValuesGoToTheirPositions) {
  for (uint32_t id : {pcSEND_GUN_STATUS, pcSEND_SPEC_GUN_STATUS}) {
    MessageRecord r = record(id);
    // Each value tells its source slot: 100 to 106 are the occupants and 107 to 113 the requests.
    // Position 1 of the record must hold 104, the tail value from slot 4, and its request is 111,
    // from slot 4 + 7.
    for (uint32_t k = 0; k < 14; k++) r.slot[k] = 100 + k;
    r.slot[14] = 7;
    receive(r);
    // Wire order of each group: bottom, left, right, nose, tail, top, obs.
    EXPECT_EQ(std::vector<uint32_t>(gFrontEnd.gunOccupants, gFrontEnd.gunOccupants + 7),
              (std::vector<uint32_t>{106, 104, 103, 101, 102, 105, 100}));
    EXPECT_EQ(std::vector<uint32_t>(gFrontEnd.gunRequests, gFrontEnd.gunRequests + 7),
              (std::vector<uint32_t>{113, 111, 110, 108, 109, 112, 107}));
  }
  EXPECT_EQ(gFrontEnd.specGunWord, 7);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"note 25006", "note 25012"}));
}

// Four kinds go in and two notes come out. The whole vector is compared, so a note for either of
// the other kinds would fail the test.
TEST_F(PcAnswers, GunnerChangesNotifyByKind) {
  for (uint32_t kind : {0u, 1u, 2u, 3u}) {
    MessageRecord r = record(pcSEND_GUNNER_STATUS_CHANGE);
    r.slot[0] = 55, r.slot[1] = kind;
    receive(r);
  }
  EXPECT_EQ(gHeard, (std::vector<std::string>{"note 25013", "note 25015"}));
  EXPECT_EQ(gFrontEnd.gunnerChanged, 55u);
}

TEST_F(PcAnswers, NewMedalsOpenTheScorePageBeforeTheyAreShown) {
  MessageRecord r = record(pcSEND_NEW_MEDALS_AWARDED);
  r.slot[0] = 1;
  r.slot[1] = 4, r.slot[2] = 1, r.slot[3] = 1773489600, r.slot[4] = 5;
  strcpy(nmText(&r, 34), "Captain");
  receive(r);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"open 4", "note 25011"}));
  EXPECT_EQ(gFrontEnd.medals.entries[0].time, 1773489600);
  EXPECT_STREQ(gFrontEnd.medals.rank, "Captain");
}

TEST_F(PcAnswers, PlaneSettingsReachTheFlightAndThePage) {
  MessageRecord r = record(pcCURRENT_PLANE_SETTINGS);
  // The convergence of 900 in slot 1 is cut to 300, while plane, fuel and loadout pass unchanged.
  // The flight hears of them before the page is notified.
  r.slot[0] = 12, r.slot[1] = 900, r.slot[2] = 75, r.slot[3] = 2;
  receive(r);
  EXPECT_EQ(gFrontEnd.convergence, 300);
  EXPECT_EQ(gFrontEnd.fuel, 75);
  EXPECT_EQ(gSelectedPlane, 12);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"apply 12 75 2", "note 25008"}));
}

TEST_F(PcAnswers, InvitationsKeepTheHandles) {
  MessageRecord invite = record(pcSEND_SQUAD_INVITE);
  invite.slot[0] = giTextToId("BANDIT");
  receive(invite);
  EXPECT_STREQ(gFrontEnd.inviter, "BANDIT");
  EXPECT_STREQ(gFrontEnd.inviterShown, "BANDIT");
  MessageRecord accepted = record(pcSEND_SQUAD_INVITATION_ACCEPTED);
  accepted.slot[0] = giTextToId("WOMBAT");
  receive(accepted);
  EXPECT_STREQ(gFrontEnd.accepter, "WOMBAT");
  // An id of 0 must empty the stored handle; otherwise WOMBAT from the previous message would
  // remain.
  accepted.slot[0] = 0;
  receive(accepted);
  EXPECT_STREQ(gFrontEnd.accepter, "");
}

// Writes the id and the first two slots, so a field put in the wrong one of the two shows up in
// the text.
int capture(int, MessageRecord* r) {
  gSent.push_back(std::to_string(r->id) + " " + std::to_string(r->slot[0]) + " " + std::to_string(r->slot[1]));
  return 0;
}

TEST_F(PcAnswers, RequestsGoOutWithTheirFields) {
  for (uint32_t id : {pcREQUEST_ONLINE_PLAYERS, pcREQUEST_SQUAD_INFO, pcREQUEST_SPECIFIC_SQUAD_INFO,
                      pcREQUEST_PILOT_MEDALS, pcREQUEST_GUN_STATUS, pcREQUEST_SPEC_GUN_STATUS})
    nmSetChannelHandler(LocalConnection, FAMILY_PC, (int)id, capture);
  send_pcREQUEST_ONLINE_PLAYERS(LocalConnection, 3);
  send_pcREQUEST_SQUAD_INFO(LocalConnection, 0);
  // The third argument lands in slot 1, giving "12 0 77". The gun request for 79 also uses slot 1
  // and leaves slot 0 at zero, unlike the medals request, which puts 78 in slot 0.
  send_pcREQUEST_SPECIFIC_SQUAD_INFO(LocalConnection, 0, 77);
  send_pcREQUEST_PILOT_MEDALS(LocalConnection, 78);
  send_pcREQUEST_GUN_STATUS(LocalConnection);
  send_pcREQUEST_SPEC_GUN_STATUS(LocalConnection, 79);
  EXPECT_EQ(gSent, (std::vector<std::string>{"6 3 0", "8 0 0", "12 0 77", "13 78 0", "16 0 0", "18 0 79"}));
}

TEST_F(PcAnswers, EnabledPlanesOutsideTheTableAreIgnored) {
  for (int32_t i = 0; i < FE_MAX_PLANES; i++) feSetPlaneEnabled(i, 0);
  feSetPlaneEnabled(63, 1);
  // Indices outside the table are read as enabled whatever was set, so reading 64 and -1 back
  // proves nothing about the writes. The sum does: it stays 1, so neither write changed an entry
  // inside the table.
  feSetPlaneEnabled(64, 1);
  feSetPlaneEnabled(-1, 1);
  int32_t on = 0;
  for (int32_t i = 0; i < FE_MAX_PLANES; i++) on += feIsPlaneEnabled(i);
  EXPECT_EQ(on, 1);
  EXPECT_TRUE(feIsPlaneEnabled(63));
  EXPECT_TRUE(feIsPlaneEnabled(64));
  EXPECT_TRUE(feIsPlaneEnabled(-1));
  feResetRecords();
  EXPECT_TRUE(feIsPlaneEnabled(0)) << "a fresh table enables every type";
}

}  // namespace
