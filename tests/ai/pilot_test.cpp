// The pilot base: maneuver stack, skills, names, logs and the registry.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "ai/ai_reset.h"
#include "ai/pilot_base.h"
#include "ai/pilot_log.h"
#include "ai/pilot_registry.h"
#include "support/scratch_dir.h"

namespace {

// A pilot whose maneuvers end when told, and that counts every run.
class TestPilot : public PilotBase {
 public:
  // Each run appends the entry's level as a digit, so levels 2, 1 and 0 run in that order leave
  // "210". Setting done on the entry, not a return value, is what tells the stack to pop it.
  void RunManeuver(ManeuverEntry* e) override {
    runs += std::to_string(e->level);
    if (e->maneuver == finishing) e->done = 1;
  }
  int IsPlayer() const override { return player; }
  // No maneuver the tests push has the id -1, so by default none finishes.
  int finishing = -1;
  int player = 0;
  std::string runs;
};

// A file that can't be opened gives an empty string, so a missing log shows up as a failed
// comparison.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Pilots : public testing::Test {
 protected:
  // The registry and the logging switch outlive a pilot. Without a reset, the ids 0, 1 and 2
  // expected below would depend on the tests run earlier, and a log left switched on would break
  // LogsAreOffByDefault.
  void SetUp() override { aiResetForTests(); }
  void TearDown() override { aiResetForTests(); }
  ScratchDir scratch;  // the logs go to a folder of this test's own
};

// Sixteen pushes fill levels 0 to 15, with maneuver i + 1 at level i. The refused push returns
// null and leaves the stack alone: the top is still maneuver 16 at level 15.
TEST_F(Pilots, TheSeventeenthPushIsRefused) {
  TestPilot p;
  for (int i = 0; i < 16; i++) ASSERT_NE(p.PushManeuver(1 + i, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(p.PushManeuver(20, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(p.Top(), 15);
  EXPECT_EQ(p.TopEntry()->maneuver, 16);
  EXPECT_EQ(p.TopEntry()->level, 15);
}

struct StackCase {
  const char* what;
  int finishing;     // maneuver that reports done
  int32_t param0;    // its flags
  // -1 stands for an empty stack.
  int expectedTop;
  const char* runs;  // levels run, in order
};

// Stack of three: maneuvers 1 (level 0), 2 (level 1), 3 (level 2).
const StackCase kStackCases[] = {
    {"nothing done: all run, top first", -1, 0, 2, "210"},
    {"the top done pops itself", 3, 0, 1, "210"},
    {"a middle entry done pops itself and the top", 2, 0, 0, "210"},
    {"the bottom done empties the stack", 1, 0, -1, "210"},
    {"a done entry that keeps stays", 1, kManeuverKeep, 2, "210"},
    {"a middle entry that keeps stays with the entries above", 2, kManeuverKeep | kManeuverDirection, 2, "210"},
};

class StackTable : public testing::TestWithParam<StackCase> {
 protected:
  void SetUp() override { aiResetForTests(); }
};

// RunStack runs all three entries in every row, even after one above has reported done. A finished
// entry takes those above it along: maneuver 2 sits at level 1, so its end leaves level 0 on top.
// With kManeuverKeep in its flags a finished entry pops nothing.
TEST_P(StackTable, RunStackPopsAsDoneEntriesSay) {
  const StackCase& c = GetParam();
  TestPilot p;
  // Ids are one above their levels, and only the finishing entry carries the row's flags.
  for (int id = 1; id <= 3; id++) p.PushManeuver(id, id == c.finishing ? c.param0 : 0, 0, 0, 0);
  p.finishing = c.finishing;
  p.RunStack();
  EXPECT_EQ(p.Top(), c.expectedTop) << c.what;
  EXPECT_EQ(p.runs, c.runs) << c.what;
  EXPECT_EQ(p.TopEntry(), c.expectedTop < 0 ? nullptr : p.Entry(c.expectedTop)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Pilots, StackTable, testing::ValuesIn(kStackCases));

// Ids 0 and 40 are turned down before the stack is touched, so both entries survive. An accepted
// id replaces the whole stack: two entries become one, at level 0.
TEST_F(Pilots, SetManeuverRefusesIdsOutsideTheTable) {
  TestPilot p;
  p.PushManeuver(3, 0, 0, 0, 0);
  p.PushManeuver(4, 0, 0, 0, 0);
  p.SetManeuver(0, 0, 0, 0, 0);
  p.SetManeuver(40, 0, 0, 0, 0);
  EXPECT_EQ(p.Top(), 1);
  p.SetManeuver(kManeuverTaxi, 1, 2, 3, 4);
  EXPECT_EQ(p.Top(), 0);
  EXPECT_EQ(p.TopEntry()->maneuver, kManeuverTaxi);
  // The four arguments land in param[0] to param[3]; the 1 in the first is also what DirectionFlag
  // reads.
  EXPECT_FLOAT_EQ(p.TopEntry()->param[3], 4);
  EXPECT_EQ(p.TopEntry()->DirectionFlag(), 1);
}

TEST_F(Pilots, PopToLevelAndStackText) {
  TestPilot p;
  EXPECT_STREQ(p.StackText(), "");
  p.PushManeuver(12, 0, 0, 0, 0)->phase = 2;
  p.PushManeuver(18, 0, 0, 0, 0)->phase = 1;
  // The text runs from the bottom of the stack to the top, each name with its phase in two digits.
  EXPECT_STREQ(p.StackText(), "ENGAGE(02):GUN_ATTACK(01)");
  // A level above the top pops nothing and returns the current top entry; only level 0 drops one
  // here.
  EXPECT_EQ(p.PopToLevel(5), p.Entry(1));
  EXPECT_EQ(p.PopToLevel(1), p.Entry(1));
  EXPECT_EQ(p.PopToLevel(0), p.Entry(0));
  EXPECT_EQ(p.Entry(1)->maneuver, 18);  // popped entries keep their contents
  // PopManeuver returns the entry that is now on top, so popping the last one gives null. Popping
  // an empty stack gives null too and leaves the top at -1.
  EXPECT_EQ(p.PopManeuver(), nullptr);
  EXPECT_EQ(p.PopManeuver(), nullptr);
  EXPECT_EQ(p.Top(), -1);
}

// Ids outside the table take the name at the nearer end, so any int can be passed when printing.
TEST_F(Pilots, ManeuverNamesAreBounded) {
  EXPECT_STREQ(aiManeuverName(-5), "FIRST");
  EXPECT_STREQ(aiManeuverName(99), "LAST");
  EXPECT_STREQ(aiManeuverName(20), "FORMATION");
  EXPECT_STREQ(aiManeuverName(39), "TAXI");
}

TEST_F(Pilots, SkillsNamesAndTimeSteps) {
  TestPilot p;
  // Values are clamped to 1..100: 150 is stored as 100 and 0 as 1. A stored of -1 marks an index
  // outside the skills, where there is nothing to read back.
  struct {
    int value, index, result, stored;
  } cases[] = {{150, 3, 16, 100}, {0, 3, 16, 1}, {50, 16, 16, -1}, {50, -1, 0, -1}};
  for (auto& c : cases) {
    EXPECT_EQ(p.SetSkill(c.value, c.index), c.result);
    if (c.stored >= 0) {
      EXPECT_EQ(p.GetSkill(c.index), c.stored);
    }
  }
  // An index past the last skill reads 0, while a skill that was never set reads 100.
  EXPECT_EQ(p.GetSkill(16), 0);
  EXPECT_EQ(p.GetSkill(0), 100);
  p.SetName("abcdefghijklmnopqrst");
  EXPECT_STREQ(p.Name(), "abcdefghijklmno");
  p.SetTimeStep(0.04);
  // Elapsed time adds up over the steps, but inverseDt belongs to the latest step alone: 1 / 0.04
  // = 25.
  p.SetTimeStep(0.04);
  EXPECT_FLOAT_EQ(p.elapsed, 0.08f);
  EXPECT_NEAR(p.inverseDt, 25, 0.01);
  // Mode, stack and contacts are filled first, so that Reset has something to clear.
  p.mode = 3;
  p.PushManeuver(1, 0, 0, 0, 0);
  p.AddContact(4);
  p.Reset();
  EXPECT_EQ(p.mode, 0);
  EXPECT_EQ(p.Top(), -1);
  EXPECT_EQ(p.contacts.Count(), 0);
  EXPECT_STREQ(p.status, "NOTHING");
  EXPECT_FLOAT_EQ(p.elapsed, 0);
}

TEST_F(Pilots, LogsAreOffByDefault) {
  TestPilot p;
  p.SetName("offpilot");
  EXPECT_EQ(p.OpenLog(), 0);
  EXPECT_NE(access("logs/offpilot.log", F_OK), 0);
}

TEST_F(Pilots, TheLogHoldsTheStackDumps) {
  aiSetPilotLogging(1);
  TestPilot p;
  p.SetName("dumper");
  ASSERT_EQ(p.OpenLog(), 1);
  p.PushManeuver(12, 1, 1.5f, 2, 3);
  // The refused id changes no entry but leaves its own line in the log, checked at the end.
  p.SetManeuver(0, 0, 0, 0, 0);
  // Closing before the read makes sure that buffered text has reached the file.
  p.CloseLog();
  std::string text = readFile("logs/dumper.log");
  EXPECT_NE(text.find("----   Maneuver Stack   ----\n0: ENGAGE(00)  1  1.500 2.000 3.000 0\n"
                      "---- End Maneuver Stack ----\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Invalid Maneuver Passed: 0\n"), std::string::npos);
}

struct NameCase {
  const char* name;
  int ok;
};

TEST_F(Pilots, LogNamesComeFromAWhitelist) {
  const NameCase cases[] = {{"Red-1_a", 1}, {"../escape", 0}, {"a/b", 0}, {"", 0}, {"dot.name", 0},
                            {"sp ace", 0},  {"%s%n", 0},      {"0123456789abcdef", 0}};
  // With logging on, a 0 from Open can't be put down to the switch.
  aiSetPilotLogging(1);
  for (const NameCase& c : cases) {
    EXPECT_EQ(aiPilotLogNameOk(c.name), c.ok) << c.name;
    PilotLog log;
    EXPECT_EQ(log.Open(c.name), c.ok) << c.name;
  }
}

// The second pilot opens while the first still holds its file, so it gets the "-2" name. Neither
// log overwrites or mixes into the other.
TEST_F(Pilots, TwoPilotsOfOneNameWriteTwoFiles) {
  aiSetPilotLogging(1);
  TestPilot a, b;
  a.SetName("twin");
  b.SetName("twin");
  ASSERT_EQ(a.OpenLog(), 1);
  ASSERT_EQ(b.OpenLog(), 1);
  EXPECT_STRNE(a.LogFile().FileName(), b.LogFile().FileName());
  a.Log("from a");
  b.Log("from b");
  a.CloseLog();
  b.CloseLog();
  EXPECT_EQ(readFile("logs/twin.log"), "from a\n");
  EXPECT_EQ(readFile("logs/twin-2.log"), "from b\n");
}

TEST_F(Pilots, ALinkInThePlaceOfTheLogIsRefused) {
  aiSetPilotLogging(1);
  mkdir("logs", 0755);
  // symlink fails when the name exists, so a leftover is removed first. The link's target counts
  // from logs/, which puts it at outside.log in the working folder; Open must not create it there.
  unlink("logs/linked.log");
  ASSERT_EQ(symlink("../outside.log", "logs/linked.log"), 0);
  PilotLog log;
  EXPECT_EQ(log.Open("linked"), 0);
  EXPECT_NE(access("outside.log", F_OK), 0);
  unlink("logs/linked.log");
}

TEST_F(Pilots, TheLogStopsAtItsCap) {
  aiSetPilotLogging(1);
  PilotLog log;
  ASSERT_EQ(log.Open("chatty"), 1);
  std::string line(500, 'x');
  // 3000 lines of 501 bytes offer about 1.5 MB. The file must stay within the cap yet end less
  // than 600 bytes short of it, a little more than one line.
  for (int i = 0; i < 3000; i++) log.Write("%s", line.c_str());
  log.Close();
  struct stat st;
  ASSERT_EQ(stat("logs/chatty.log", &st), 0);
  EXPECT_LE(st.st_size, kPilotLogCap);
  EXPECT_GT(st.st_size, kPilotLogCap - 600);
}

// The formatted text is cut to 511 characters and the newline is added after the cut, so the next
// line would still start on its own.
TEST_F(Pilots, ALongFormattedLineIsCutNotOverrun) {
  aiSetPilotLogging(1);
  PilotLog log;
  ASSERT_EQ(log.Open("longline"), 1);
  std::string line(2000, 'y');
  log.Write("%s", line.c_str());
  log.Close();
  EXPECT_EQ(readFile("logs/longline.log"), std::string(511, 'y') + "\n");
}

// Slots are reused but ids keep counting up. Slot 0 goes from id 0 to id 2, and a lookup of 0 must
// not return the pilot that now sits there.
TEST_F(Pilots, StaleIdsFindNoPilotAfterASlotIsReused) {
  TestPilot a, b, c;
  aiRegisterPilot(&a);
  aiRegisterPilot(&b);
  EXPECT_EQ(a.id, 0);
  EXPECT_EQ(b.id, 1);
  aiUnregisterPilot(&a);
  aiRegisterPilot(&c);  // takes slot 0 with id 2
  EXPECT_EQ(c.registryIndex, 0);
  EXPECT_EQ(c.id, 2);
  EXPECT_EQ(aiFindPilot(0), nullptr);
  EXPECT_EQ(aiFindPilot(1), &b);
  EXPECT_EQ(aiFindPilot(2), &c);
  EXPECT_EQ(aiFindPilot(-1), nullptr);
}

// Add takes a pilot id, DamageOf a slot. The old sum of 30 stays readable after the drone has
// gone, but the first hit by id 2 in that slot starts from zero: 10, not 40. The player's 20 is
// then the largest.
TEST_F(Pilots, TheAttackerTallyStartsAgainForAReusedSlot) {
  TestPilot player, drone, later;
  player.player = 1;
  aiRegisterPilot(&drone);   // slot 0, id 0
  aiRegisterPilot(&player);  // slot 1, id 1
  AttackerTally t;
  t.Add(drone.id, 30);
  t.Add(player.id, 20);
  EXPECT_EQ(t.playerHits, 1);
  EXPECT_EQ(t.Largest(), drone.id);
  aiUnregisterPilot(&drone);
  t.Add(drone.id, 5);  // gone: nothing counts
  EXPECT_EQ(t.DamageOf(0), 30);
  aiRegisterPilot(&later);  // slot 0 again, id 2
  t.Add(later.id, 10);
  EXPECT_EQ(t.DamageOf(0), 10);
  EXPECT_EQ(t.Largest(), player.id);
  EXPECT_EQ(t.DamageOf(256), 0);
}

// Only a strictly larger sum takes the lead, so the tie at 10 stays with the first.
TEST_F(Pilots, TheFirstAttackerToReachASumStaysLargest) {
  TestPilot a, b;
  aiRegisterPilot(&a);
  aiRegisterPilot(&b);
  AttackerTally t;
  t.Add(a.id, 10);
  t.Add(b.id, 10);
  EXPECT_EQ(t.Largest(), a.id);
}

}  // namespace
