// The AI's collections, formations and drone types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "ai/ai_containers.h"
#include "ai/drone_types.h"
#include "ai/formations.h"

namespace {

// An object that counts its deletions.
struct Counted : AiObject {
  explicit Counted(int* deaths) : deaths(deaths) {}
  // The counter belongs to the test, so it can still be read once the object is gone.
  ~Counted() override { ++*deaths; }
  int* deaths;
};

TEST(PtrArrays, AFreedSlotIsReusedAndTheArrayNeverGrows) {
  int deaths = 0;
  PtrArray a(3, true);
  EXPECT_EQ(a.Kind(), kAiPtrArray);
  for (int i = 0; i < 3; i++) EXPECT_EQ(a.Add(new Counted(&deaths)), i);
  Counted* extra = new Counted(&deaths);
  // A refused Add leaves the object with the caller, which is why extra can be added again below.
  EXPECT_EQ(a.Add(extra), -1);
  EXPECT_EQ(a.RemoveAt(2), 2);
  EXPECT_EQ(deaths, 1);
  // Count still gives 3 with slot 2 empty, so it is not the number of items held, and a loop over
  // it has to expect empty slots.
  EXPECT_EQ(a.Count(), 3);
  EXPECT_EQ(a.RemoveAt(2), -1);  // already empty
  EXPECT_EQ(a.RemoveAt(3), -1);
  EXPECT_EQ(a.RemoveAt(-1), -1);
  // The new item takes the hole at index 2 instead of a fourth place.
  EXPECT_EQ(a.Add(extra), 2);
  EXPECT_EQ(a.At(2), extra);
  EXPECT_EQ(a.At(3), nullptr);
  a.Clear();
  // One deletion from RemoveAt plus the three items Clear found.
  EXPECT_EQ(deaths, 4);
  EXPECT_EQ(a.Count(), 0);
  // Clear keeps the capacity, so adding starts again at index 0; Free further down gives the
  // capacity up.
  EXPECT_EQ(a.Add(new Counted(&deaths)), 0);
  a.Free();
  EXPECT_EQ(deaths, 5);
  Counted later(&deaths);
  EXPECT_EQ(a.Add(&later), -1);  // no room after Free
}

TEST(PtrArrays, ANonOwningArrayLeavesItsItems) {
  int deaths = 0;
  Counted item(&deaths);
  {
    // The inner scope destroys the array while it still holds the item. Since the item lives on
    // the stack, a deletion by RemoveAt or by the destructor would be an error as well as a count.
    PtrArray a(2, false);
    a.Add(&item);
    a.RemoveAt(0);
    a.Add(&item);
  }
  EXPECT_EQ(deaths, 0);
}

TEST(AiLists, RemovingTheTailKeepsTheTailAndCursorValid) {
  AiList* list = aiListNew(nullptr);
  int* values[3];
  for (int i = 0; i < 3; i++) {
    values[i] = (int*)malloc(sizeof(int));
    *values[i] = i;
    ASSERT_EQ(aiListAppend(list, values[i], nullptr), 1);
  }
  aiListRewind(list);
  aiListNext(list);
  aiListNext(list);  // the cursor is on the tail
  // Removes the node under the cursor, which is also the tail. The tail has to step back to
  // values[1], and the cursor has to end up where the next read gives null.
  EXPECT_EQ(aiListRemove(list, values[2], 1), 1);
  EXPECT_EQ(list->tail->data, values[1]);
  EXPECT_EQ(aiListNext(list), nullptr);
  EXPECT_EQ(aiListRemove(list, values[2], 1), 0);
  int* four = (int*)malloc(sizeof(int));
  *four = 4;
  // Appending after the tail was removed shows that the new tail is properly linked: the list then
  // reads 0, 1, 4.
  aiListAppend(list, four, nullptr);
  aiListRewind(list);
  EXPECT_EQ(*(int*)aiListNext(list), 0);
  EXPECT_EQ(*(int*)aiListNext(list), 1);
  EXPECT_EQ(*(int*)aiListNext(list), 4);
  EXPECT_EQ(list->count, 3);
  aiListFree(list, 1);
}

TEST(TargetLists, NeverHoldTheSameIdTwice) {
  TargetList t;
  TargetEntry* a = t.Add(7);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->threat, 0.0f);
  a->threat = 3;
  // The same pointer comes back, so the second Add made no new entry and a caller's threat value
  // is not lost with it.
  EXPECT_EQ(t.Add(7), a);
  t.Add(9);
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.Remove(7), 1);
  EXPECT_EQ(t.Remove(7), 0);
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.First()->id, 9);
  EXPECT_EQ(t.Next(), nullptr);
}

TEST(NamedSites, AtMostFourAndLookupsByNameAndPoint) {
  aiClearSites();
  NamedSiteDef def = {"depot", {0, 0, 0}, 2, {{1, 2, 3, 0, 100, 0}, {4, 5, 6, 0, 100, 0}}};
  // The same definition is added each time: a repeated name is accepted and takes up a place, so
  // the fifth is refused for lack of room.
  for (int i = 0; i < 4; i++) EXPECT_GE(aiAddSite(def), 0);
  EXPECT_EQ(aiAddSite(def), -1);
  EXPECT_NE(aiFindSitePoint("depot", 1), nullptr);
  // The definition has two points, so index 1 is the last valid one.
  EXPECT_EQ(aiFindSitePoint("depot", 2), nullptr);
  EXPECT_EQ(aiFindSitePoint("bridge", 0), nullptr);
  aiClearSites();
  EXPECT_EQ(aiFindSitePoint("depot", 0), nullptr);
}

// Expected offsets for one member. The cases fit a slot of member mod 4 and a row of member / 4,
// held at 4. Member 13 takes slot 1 and row 3, in trail (0 - 24, -2 - 16); member 40 would be in
// row 10 and stays in row 4.
struct SlotCase {
  int formation, member;
  float x, y, z;
};

// Offsets as built: x mirrored from the authored table.
const SlotCase kSlotCases[] = {
    {0, 0, 0, 0, 0},        // the leader's own place
    {1, 1, 1, -1, 0.1f},    // vic, slot 1
    {1, 5, 1 - 3, -4, 0.1f},  // vic member 5: slot 1 plus row 1
    {-1, 3, -4, -4, 0.4f},  // below 0: wedge
    {9, 2, -40, -40, 0.4f},  // above 7: fighting wing
    {4, 13, 0 - 24, -2 - 16, 0.2f},  // trail member 13: slot 1 plus row 3
    {5, 40, 0, -9, 0},      // ladder, a late member takes row 4
    {6, 19, 0 - 8, -4 - 12, 0},  // diamond member 19: slot 3 plus row 4
};

class FormationSlots : public testing::TestWithParam<SlotCase> {};

TEST_P(FormationSlots, GiveTheSlotPlusTheRow) {
  // Rebuilt for each case, because the formation table is global and another test may have written
  // to it.
  aiBuildFormations();
  const SlotCase& c = GetParam();
  Vec3 v;
  aiFormationSlot(c.formation, c.member, &v);
  EXPECT_FLOAT_EQ(v.x, c.x);
  EXPECT_FLOAT_EQ(v.y, c.y);
  EXPECT_FLOAT_EQ(v.z, c.z);
}

INSTANTIATE_TEST_SUITE_P(Formations, FormationSlots, testing::ValuesIn(kSlotCases));

TEST(Formations, EveryMemberButTheLeaderFliesBehindHim) {
  aiBuildFormations();
  EXPECT_EQ(aiFindFormation("diamond"), 6);
  EXPECT_EQ(aiFindFormation("box"), -1);
  // Negative y is behind the leader. Going up to member 23 also covers members past the last row.
  for (int f = 0; f < kFormationCount; f++)
    for (int m = 1; m < 24; m++) {
      Vec3 v;
      aiFormationSlot(f, m, &v);
      EXPECT_LT(v.y, 0) << gFormations[f].name << " member " << m;
    }
}

// The registry is global, so it is emptied before and after each test; the counts below then do
// not depend on the order in which tests run.
class DroneTypes : public testing::Test {
 protected:
  void SetUp() override { aiClearDroneTypes(); }
  void TearDown() override { aiClearDroneTypes(); }
};

TEST_F(DroneTypes, BuiltinRowsRegisterByExactName) {
  aiLoadBuiltinDroneTypes();
  EXPECT_EQ(aiDroneTypeCount(), 32);
  const DroneType* p40 = aiFindDroneType("P40B");
  ASSERT_NE(p40, nullptr);
  EXPECT_FLOAT_EQ(p40->row.load.c1, 1);
  EXPECT_FLOAT_EQ(p40->row.load.c3, 2);
  EXPECT_FLOAT_EQ(aiFindDroneType("P51")->row.load.c1, 0.1f);
  EXPECT_FLOAT_EQ(aiFindDroneType("KI43")->row.tuning[5], 1.8f);
  EXPECT_FLOAT_EQ(aiFindDroneType("B17")->row.roll.vref, 100);
  EXPECT_EQ(aiFindDroneType("B17")->row.fightFlags[6], 1);
  // Lookup is case-sensitive, and a null name finds nothing.
  EXPECT_EQ(aiFindDroneType("b17"), nullptr);
  EXPECT_EQ(aiFindDroneType(nullptr), nullptr);
}

TEST_F(DroneTypes, EveryFlyingTypeOfTheAircraftDataHasARow) {
  aiLoadBuiltinDroneTypes();
  for (const char* name : {"F6F5", "SPIT5", "CAMEL", "B17", "P51", "ZERO", "ME262", "JU88A"})
    EXPECT_NE(aiFindDroneType(name), nullptr) << name;
}

TEST_F(DroneTypes, ReRegisteringReplacesAndTheRegistryStopsAt128) {
  // A copy, so the edits below leave the built-in table as it was.
  DroneTypeRow r = aiBuiltinDroneTypes()[0];
  aiRegisterDroneType(r);
  r.dangerRange = 99;
  aiRegisterDroneType(r);
  EXPECT_EQ(aiDroneTypeCount(), 1);
  EXPECT_FLOAT_EQ(aiFindDroneType(r.name)->row.dangerRange, 99);
  // One type is registered already, so T000 to T126 fill the remaining 127 places and everything
  // from T127 on is left out.
  for (int i = 0; i < 200; i++) {
    snprintf(r.name, sizeof r.name, "T%03d", i);
    aiRegisterDroneType(r);
  }
  EXPECT_EQ(aiDroneTypeCount(), 128);
  EXPECT_NE(aiFindDroneType("T126"), nullptr);
  EXPECT_EQ(aiFindDroneType("T127"), nullptr);
}

TEST(PilotRecords, DefaultsOfFightParamsAndAircraftInfo) {
  FightParams f;
  EXPECT_EQ(f.Allowed(0), 1);
  EXPECT_EQ(f.Allowed(4), 1);
  // Manoeuvre 5 is within range but off by default; 16 and -1 lie outside the range and give 0 as
  // well.
  EXPECT_EQ(f.Allowed(5), 0);
  EXPECT_EQ(f.Allowed(16), 0);
  EXPECT_EQ(f.Allowed(-1), 0);
  f.CopyFightFlags(aiBuiltinDroneTypes()[0]);  // F6F5: energy only
  EXPECT_EQ(f.Allowed(1), 0);
  EXPECT_EQ(f.Allowed(2), 1);
  AircraftInfo info;
  EXPECT_STREQ(info.name, "DEFAULT");
  EXPECT_EQ(info.fightFlags[0], 1);
  EXPECT_FLOAT_EQ(info.dangerRange, 2000);
  EXPECT_EQ(aiFindPilotParams("anyone"), nullptr);
}

TEST(GunBursts, FireForTheBurstThenPauseThenFireAgain) {
  GunBurst b;
  b.burstLength = 0.5f;
  b.pauseLength = 0.4f;
  std::string trace;
  for (int i = 0; i < 30; i++) {
    trace += b.Step(1) ? '1' : '0';
    // The test advances the timer itself, 0.04 s a step; Step only compares it with the burst and
    // pause lengths and switches state.
    b.timer += 0.04f;
  }
  // 0.5 s of fire is 13 steps (the timer passes 0.5 at the 14th), then 0.4 s
  // of pause.
  EXPECT_EQ(trace.substr(0, 13), std::string(13, '1'));
  EXPECT_EQ(trace[13], '0');
  // The pause lasts about ten steps, so 30 steps are enough to see fire resume.
  EXPECT_NE(trace.find('1', 14), std::string::npos);
  // Releasing the trigger stops fire at once and puts the state back to 0.
  EXPECT_EQ(b.Step(0), 0);
  EXPECT_EQ(b.state, 0);
}

}  // namespace
