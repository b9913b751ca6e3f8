/*
 * Exercises a ranged integer variable through its setters, its moving bounds, its three callbacks
 * and the groups that reset several variables at once. The callbacks receive only the variable and
 * a number, so what they see goes into globals: recordChange fills gChanges, while refuseSeven
 * counts in gValidateCalls and compares with gRefused. The fixture clears gChanges and
 * gValidateCalls before each test, and make hands out a variable with the recorder already
 * installed. A refused or pointless set must leave the value, previous, the changed flag and
 * gChanges alone.
 */
#include "core/statevar.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What the callbacks saw, in order.
std::vector<std::pair<StateVar*, int32_t>> gChanges;
// The candidate refuseSeven turns down. SetUp does not restore it, so a test that changes it has
// to put 7 back before the next one runs.
int32_t gRefused = 7;
int gValidateCalls;

int recordChange(StateVar* var, int32_t value) {
  gChanges.push_back({var, value});
  return 1;
}
int refuseSeven(StateVar*, int32_t candidate) {
  gValidateCalls++;
  return candidate != gRefused;
}
// Maps 2 to 3 and leaves other candidates alone, which lets a test tell whether a setter ran its
// candidate through the filter.
int32_t skipTwo(StateVar*, int32_t candidate) { return candidate == 2 ? 3 : candidate; }

class StateVarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gChanges.clear();
    gValidateCalls = 0;
  }
  // default, minimum, maximum, value, with the change recorder installed.
  StateVar make(int32_t def, int32_t min, int32_t max, int32_t value) {
    // The range goes in before the recorder is set, and the value is stored directly rather than
    // through svSet, so building a variable adds nothing to gChanges.
    StateVar v = {};
    EXPECT_EQ(svSetRange(&v, def, min, max), 0);
    v.value = value;
    svSetOnChange(&v, recordChange);
    return v;
  }
};

TEST_F(StateVarTest, NeverResetStartsAtZeroAndResetSetsTheDefault) {
  StateVar v = {};
  v.defaultValue = 10;
  v.minimum = 10;
  v.maximum = 100;
  svSetOnChange(&v, recordChange);
  EXPECT_EQ(v.value, 0);
  EXPECT_EQ(svSet(&v, 0), 0);  // already equal: nothing happens, even out of range
  EXPECT_TRUE(gChanges.empty());
  EXPECT_EQ(v.changed, 0);
  EXPECT_EQ(svReset(&v), 0);
  EXPECT_EQ(v.value, 10);
  EXPECT_EQ(v.previous, 0);
  EXPECT_EQ(v.changed, 1);
  ASSERT_EQ(gChanges.size(), 1u);
  EXPECT_EQ(gChanges[0].second, 10);
  svClearChanged(&v);
  EXPECT_EQ(v.changed, 0);
  EXPECT_EQ(svSet(&v, 10), 0);
  EXPECT_EQ(v.changed, 0);
}

struct SetterCase {
  const char* name;
  int32_t start;
  int (*op)(StateVar*);
  int result;
  int32_t value;  // afterwards; a change was reported exactly when it differs from start
};

// Range 0..10, default 5.
const SetterCase kSetterCases[] = {
    {"set in range", 0, [](StateVar* v) { return svSet(v, 4); }, 0, 4},
    {"set at maximum", 0, [](StateVar* v) { return svSet(v, 10); }, 0, 10},
    {"set above maximum", 3, [](StateVar* v) { return svSet(v, 11); }, -1, 3},
    {"set below minimum", 3, [](StateVar* v) { return svSet(v, -1); }, -1, 3},
    {"clamped above", 3, [](StateVar* v) { return svSetClamped(v, 99); }, 0, 10},
    {"clamped below", 3, [](StateVar* v) { return svSetClamped(v, -99); }, 0, 0},
    {"toggle from zero", 0, [](StateVar* v) { return svToggle(v); }, 0, 1},
    {"toggle from three", 3, [](StateVar* v) { return svToggle(v); }, 0, 0},
    {"step up lowered to maximum", 8, [](StateVar* v) { return svStepUp(v, 3); }, 0, 10},
    {"step up at maximum", 10, [](StateVar* v) { return svStepUp(v, 1); }, 0, 10},
    {"step up by a negative past minimum", 1, [](StateVar* v) { return svStepUp(v, -3); }, -1, 1},
    {"step down raised to minimum", 2, [](StateVar* v) { return svStepDown(v, 3); }, 0, 0},
    {"step down", 6, [](StateVar* v) { return svStepDown(v, 2); }, 0, 4},
    {"wrap up from maximum", 10, [](StateVar* v) { return svStepWrap(v, 1); }, 0, 0},
    {"wrap down from minimum", 0, [](StateVar* v) { return svStepWrap(v, -1); }, 0, 10},
    {"wrap past maximum is no remainder", 8, [](StateVar* v) { return svStepWrap(v, 5); }, 0, 0},
    {"wrap inside the range", 4, [](StateVar* v) { return svStepWrap(v, 3); }, 0, 7},
    {"set to maximum", 4, [](StateVar* v) { return svSetToMax(v); }, 0, 10},
    {"set to minimum", 4, [](StateVar* v) { return svSetToMin(v); }, 0, 0},
    {"reset", 9, [](StateVar* v) { return svReset(v); }, 0, 5},
};

// Runs each row on a fresh variable. A step is clamped only at the end it normally heads for: 8 up
// by 3 becomes 10, but 1 up by -3 is -2 and is refused. A wrap past the maximum lands on the
// minimum however far it overshoots, so 8 plus 5 gives 0.
TEST_F(StateVarTest, SettersGiveTheirCandidatesAndResults) {
  gRefused = 1000;  // refuse nothing in this table
  for (const SetterCase& c : kSetterCases) {
    SCOPED_TRACE(c.name);
    gChanges.clear();
    StateVar v = make(5, 0, 10, c.start);
    svSetValidate(&v, refuseSeven);
    EXPECT_EQ(c.op(&v), c.result);
    EXPECT_EQ(v.value, c.value);
    if (c.value != c.start) {
      EXPECT_EQ(v.previous, c.start);
      EXPECT_EQ(v.changed, 1);
      ASSERT_EQ(gChanges.size(), 1u);
      EXPECT_EQ(gChanges[0].first, &v);
      EXPECT_EQ(gChanges[0].second, c.value);
    } else {
      EXPECT_EQ(v.changed, 0);
      EXPECT_TRUE(gChanges.empty());
    }
  }
  gRefused = 7;
}

TEST_F(StateVarTest, EmptyRangesAreRefused) {
  StateVar v = make(0, 0, 0, 0);
  EXPECT_EQ(svToggle(&v), -1);
  EXPECT_EQ(v.value, 0);
  v.minimum = 5;
  v.maximum = 3;
  v.value = 4;
  // With 5 as minimum and 3 as maximum no number fits, so even the bounds themselves are refused:
  // 3 is below 5 and 5 is above 3.
  EXPECT_EQ(svSetToMax(&v), -1);
  EXPECT_EQ(svSetToMin(&v), -1);
  EXPECT_EQ(v.value, 4);
  EXPECT_TRUE(gChanges.empty());
}

// Four setters arrive at the refused 7: svSet directly, the step as 3 + 4, the reset through the
// default, and svSetMin by raising the value 3 to the new bound. That makes the 4 validate calls.
// The 1 put into previous would be overwritten by a change that got through.
TEST_F(StateVarTest, RefusalLeavesEverythingUntouched) {
  StateVar v = make(7, 0, 10, 3);
  v.previous = 1;
  svSetValidate(&v, refuseSeven);
  EXPECT_EQ(svSet(&v, 7), -1);
  EXPECT_EQ(svStepUp(&v, 4), -1);
  EXPECT_EQ(svReset(&v), 0);  // reset reports success all the same
  EXPECT_EQ(svSetMin(&v, 7), 0);
  EXPECT_EQ(v.minimum, 7);  // the bound moves even though the value may not
  EXPECT_EQ(v.value, 3);
  EXPECT_EQ(v.previous, 1);
  EXPECT_EQ(v.changed, 0);
  EXPECT_TRUE(gChanges.empty());
  EXPECT_EQ(gValidateCalls, 4);
}

// The default is written to the field directly, because svSetRange would pull 50 down to 10 and
// the reset would then apply it. A reset that cannot apply its default still returns 0.
TEST_F(StateVarTest, ResetKeepsTheValueWhenTheDefaultIsOutOfRange) {
  StateVar v = {};
  v.defaultValue = 50;
  v.maximum = 10;
  v.value = 3;
  EXPECT_EQ(svReset(&v), 0);
  EXPECT_EQ(v.value, 3);
}

TEST_F(StateVarTest, SetRangeBringsTheDefaultInAndLeavesTheValue) {
  StateVar v = make(0, 0, 100, 80);
  EXPECT_EQ(svSetRange(&v, 50, 0, 10), 0);
  EXPECT_EQ(v.defaultValue, 10);
  EXPECT_EQ(v.value, 80);
  EXPECT_EQ(svSetRange(&v, -5, 0, 10), 0);
  EXPECT_EQ(v.defaultValue, 0);
  EXPECT_EQ(svSetRange(&v, 1, 9, 2), -1);
  EXPECT_EQ(v.defaultValue, 0);
  EXPECT_EQ(v.minimum, 0);
  EXPECT_EQ(v.maximum, 10);
  EXPECT_EQ(svSetRange(&v, 0, INT32_MIN, INT32_MAX), 0);
  // This is -2147483647, so a range check that subtracted the maximum from it would overflow.
  EXPECT_EQ(svSet(&v, (int32_t)0x80000001), 0);
  EXPECT_EQ(gChanges.size(), 1u);
}

TEST_F(StateVarTest, SetMinAndSetMaxMoveTheBoundDefaultAndValue) {
  // The flap selector: 0..5 at position 5, the aircraft has only 4 positions.
  StateVar flaps = make(5, 0, 5, 5);
  // Lowering the maximum to 4 pulls both the default and the value down from 5, and the value
  // moves as in a normal set, with previous filled in.
  EXPECT_EQ(svSetMax(&flaps, 4), 0);
  EXPECT_EQ(flaps.maximum, 4);
  EXPECT_EQ(flaps.defaultValue, 4);
  EXPECT_EQ(flaps.value, 4);
  EXPECT_EQ(flaps.previous, 5);
  // A maximum below the minimum moves the bound and default but not the value.
  EXPECT_EQ(svSetMax(&flaps, -1), 0);
  EXPECT_EQ(flaps.maximum, -1);
  EXPECT_EQ(flaps.defaultValue, -1);
  EXPECT_EQ(flaps.value, 4);

  StateVar v = make(2, 0, 10, 1);
  EXPECT_EQ(svSetMin(&v, 3), 0);
  EXPECT_EQ(v.minimum, 3);
  EXPECT_EQ(v.defaultValue, 3);
  EXPECT_EQ(v.value, 3);
  EXPECT_EQ(svSetMin(&v, 2), 0);  // value not below: stays
  EXPECT_EQ(v.value, 3);
  EXPECT_EQ(v.defaultValue, 3);
  EXPECT_EQ(svSetMin(&v, 20), 0);  // above the maximum: only bound and default
  EXPECT_EQ(v.minimum, 20);
  EXPECT_EQ(v.defaultValue, 20);
  EXPECT_EQ(v.value, 3);
  // The two reports are 5 to 4 for the flaps and 1 to 3 for v; the bounds that crossed each other
  // moved no value.
  EXPECT_EQ(gChanges.size(), 2u);
}

TEST_F(StateVarTest, FilterAppliesToWrapOnly) {
  StateVar v = make(0, 0, 5, 1);
  EXPECT_EQ(svSetFilter(&v, skipTwo), nullptr);
  // From 1 a wrap by 1 makes the candidate 2, which the filter turns into 3. The plain set to 2
  // afterwards is not filtered and stands.
  EXPECT_EQ(svStepWrap(&v, 1), 0);
  EXPECT_EQ(v.value, 3);
  EXPECT_EQ(svSet(&v, 2), 0);
  EXPECT_EQ(v.value, 2);
}

TEST_F(StateVarTest, CallbackSettersReturnThePreviousOne) {
  StateVar v = {};
  EXPECT_EQ(svSetValidate(&v, refuseSeven), nullptr);
  EXPECT_EQ(svSetValidate(&v, nullptr), refuseSeven);
  EXPECT_EQ(svSetFilter(&v, skipTwo), nullptr);
  EXPECT_EQ(svSetFilter(&v, skipTwo), skipTwo);
  EXPECT_EQ(svSetOnChange(&v, recordChange), nullptr);
  EXPECT_EQ(svSetOnChange(&v, nullptr), recordChange);
  v.onChange = 0x7FFF;  // a damaged word reads as no callback
  EXPECT_EQ(svSetOnChange(&v, nullptr), nullptr);
}

TEST_F(StateVarTest, GroupResetsFromTheLastAddedAndFreeUnlinks) {
  StateVarGroup* group = svNewGroup("FlightCtrl");
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->name, "FlightCtrl");
  StateVar a = make(1, 0, 10, 0), b = make(2, 0, 10, 0), c = make(3, 0, 10, 0);
  EXPECT_EQ(svAddToGroup(group, &a), 0);
  EXPECT_EQ(svAddToGroup(group, &b), 0);
  EXPECT_EQ(svAddToGroup(group, &c), 0);
  // The reset walks from c to a, the reverse of the adding order, and gives each variable its own
  // default, reporting each change.
  EXPECT_EQ(svResetGroup(group), 0);
  ASSERT_EQ(gChanges.size(), 3u);
  EXPECT_EQ(gChanges[0].first, &c);
  EXPECT_EQ(gChanges[1].first, &b);
  EXPECT_EQ(gChanges[2].first, &a);
  EXPECT_EQ(a.value, 1);
  EXPECT_EQ(c.value, 3);
  EXPECT_EQ(svFreeGroup(group), 0);
  EXPECT_EQ(a.next, 0);
  EXPECT_EQ(b.next, 0);
  EXPECT_EQ(c.next, 0);
  EXPECT_EQ(c.value, 3);  // the variables stay as they are
}

TEST_F(StateVarTest, GroupsSurviveMisuse) {
  EXPECT_EQ(svAddToGroup(nullptr, nullptr), -1);
  EXPECT_EQ(svResetGroup(nullptr), 0);
  EXPECT_EQ(svFreeGroup(nullptr), 0);

  std::string longName(400, 'n');
  StateVarGroup* group = svNewGroup(longName.c_str());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(strlen(group->name), 255u);

  // The same variable added twice makes a circle: the reset still ends.
  StateVar a = make(4, 0, 10, 0);
  svAddToGroup(group, &a);
  svAddToGroup(group, &a);
  EXPECT_EQ(svResetGroup(group), 0);
  EXPECT_EQ(a.value, 4);
  EXPECT_EQ(svFreeGroup(group), 0);
  EXPECT_EQ(a.next, 0);

  // A member whose link was overwritten by its owner ends the list there.
  group = svNewGroup("Map");
  ASSERT_NE(group, nullptr);
  StateVar tail = make(6, 0, 10, 0), head = make(8, 0, 10, 0);
  svAddToGroup(group, &tail);
  svAddToGroup(group, &head);
  head.next = 0x7FFFFFFF;
  // The walk starts at head, the last one added, and cannot follow the overwritten link, so tail
  // keeps 0 instead of taking its default 6.
  EXPECT_EQ(svResetGroup(group), 0);
  EXPECT_EQ(head.value, 8);
  EXPECT_EQ(tail.value, 0);
  EXPECT_EQ(svFreeGroup(group), 0);
  EXPECT_EQ(head.next, 0);
}

// The same 40 variables join and leave 200 groups, 8000 additions in all, so links not given back
// by svFreeGroup would pile up.
TEST_F(StateVarTest, GroupLinksAreReusedAcrossSessions) {
  StateVar vars[40] = {};
  for (int session = 0; session < 200; session++) {
    StateVarGroup* group = svNewGroup("weapon");
    ASSERT_NE(group, nullptr);
    for (StateVar& v : vars) svAddToGroup(group, &v);
    svFreeGroup(group);
  }
}

}  // namespace
