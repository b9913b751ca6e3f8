// Every test of a flight test program starts from the flight model's
// program-start state, whatever the tests before it left: the flight
// controls, the player's record, the step, flight and session state.
#include <gtest/gtest.h>

#include "flight/fm_state.h"

namespace {

class FlightReset : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { fmResetFlightModel(); }
};

const bool kInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FlightReset);
  return true;
}();

}  // namespace
