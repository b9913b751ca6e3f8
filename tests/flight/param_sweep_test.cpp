// Every named parameter of an aircraft type set in turn to a hostile value:
// the reader's checks refuse the block, the derivation refuses the type, or
// the type flies 5 s of a busy control script in the air and 5 s of a
// take-off run on the field. Under the sanitizers any
// out-of-range index or float-to-int overflow on the way aborts the program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "flight/flight_start.h"
#include "flight/misc_codec.h"
#include "flight/misc_file.h"
#include "flight/param_names.h"
#include "flight/plane_record.h"
#include "lab.h"
#include "script.h"

namespace {

const char kBusyScript[] =
    "0 throttle 1000\n"
    "0 engine all on\n"
    "0 flaps 4\n"
    "0.5 stick 600 -700\n"
    "1 gear up\n"
    "1.5 wep on\n"
    "1.5 divebrake on\n"
    "2 baydoors\n"
    "2 ballast\n"
    "2.5 flaps 0\n"
    "2.5 stick -900 800\n"
    "3 trim elevator 0.3\n"
    "3 auto speed\n"
    "3.5 gear down\n"
    "3.5 flaps 2\n"
    "4 auto off\n"
    "4 rudder 700\n"
    "4.5 engine 1 off\n";

// On the field: engines up, a take-off run with the stick back, brakes.
const char kGroundScript[] =
    "0 engine all on\n"
    "0 throttle 1000\n"
    "0 flaps 1\n"
    "1 stick 200 400\n"
    "2.5 rudder -600\n"
    "3 brakes on\n"
    "3.5 throttle 0\n"
    "4 gear up\n";

struct Tally {
  int refusedAtLoad = 0, refusedToFly = 0, flown = 0;
};

// Sets the parameter in the type's cached block, puts the type in the air and
// flies it for 5 s; the block is restored afterwards.
class ParamSweep : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::filesystem::current_path(TV_GAME_DIR);
    setup.plane = GetParam();
    setup.altitude = 3000;
    setup.speedMph = 180;
    std::string why;
    ASSERT_TRUE(labStart(setup, &why)) << why;
    plane = fcFindPlaneType(GetParam());
    block = pdGetPlaneBlock(gPlaneTypes, plane);
    ASSERT_NE(block, nullptr);
    memcpy(original.get(), block, sizeof *block);
  }
  void TearDown() override {
    if (block) memcpy(block, original.get(), sizeof *block);
  }

  void tryValue(int param, int component, double value, Tally* tally) {
    memcpy(block, original.get(), sizeof *block);
    pdPutParam(block, param, component, value);
    char why[200];
    if (pdCheckPlaneParams(block, why, sizeof why) < 0) {
      tally->refusedAtLoad++;
      return;
    }
    std::string reason;
    if (!labStart(setup, &reason)) {
      tally->refusedToFly++;
      return;
    }
    tally->flown++;
    fly(kBusyScript);
    LabSetup field = setup;
    field.field = true;
    ASSERT_TRUE(labStart(field, &reason)) << reason;
    fly(kGroundScript);
  }

  // 5 s of the script, or until the flight ends.
  static void fly(const char* text) {
    Script script;
    std::string reason;
    ASSERT_TRUE(labParseScript(text, &script, &reason)) << reason;
    LabRow row{};
    for (int n = 1; n <= 125 && !row.endReason; n++) {
      labApplyDue(&script, (n - 1) * 0.04);
      labStep(n * 0.04, &row);
    }
  }

  LabSetup setup;
  int plane = -1;
  PlaneParams* block = nullptr;
  std::unique_ptr<PlaneParams> original = std::make_unique<PlaneParams>();
};

TEST_P(ParamSweep, EachValueIsRefusedOrFlies) {
  const double values[] = {-5.0, 0.0, 1e6};
  Tally tally;
  for (int i = 0; i < kNamedParams; i++)
    for (int k = 0; k < (kParamNames[i].kind == 2 ? 3 : 1); k++)
      for (double v : values) {
        SCOPED_TRACE(std::string(kParamNames[i].name) + "[" + std::to_string(k) + "] = " + std::to_string(v));
        tryValue(i, k, v, &tally);
        if (HasFatalFailure()) return;
      }
  // Most values leave a type that still flies; the sweep reaches the flight code.
  EXPECT_GT(tally.flown, tally.refusedAtLoad + tally.refusedToFly);
  EXPECT_GT(tally.refusedAtLoad, 0);
}

// The same sweep with values far beyond any sensible range.
TEST_P(ParamSweep, HugeValuesAreRefusedOrFly) {
  const double values[] = {-1e300, 3e9, 1e300};
  Tally tally;
  for (int i = 0; i < kNamedParams; i++)
    for (int k = 0; k < (kParamNames[i].kind == 2 ? 3 : 1); k++)
      for (double v : values) {
        SCOPED_TRACE(std::string(kParamNames[i].name) + "[" + std::to_string(k) + "] = " + std::to_string(v));
        tryValue(i, k, v, &tally);
        if (HasFatalFailure()) return;
      }
  EXPECT_GT(tally.flown, 0);
}

INSTANTIATE_TEST_SUITE_P(Types, ParamSweep, ::testing::Values("SPIT5", "ZEPP", "B17"));

}  // namespace
