// Flying again: Offline, Fly, Esc back to the front end, three times over,
// each flight a whole one (the engine starts, the aircraft rolls, the guns
// fire), whatever the flight before it left behind.
#include "play/manual_pilot.h"

#include "core/session_flags.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"

namespace {

using namespace manual;

TEST_F(PlaySession, ASecondAndAThirdFlightAfterEsc) {
  const char* const aircraft[] = {"Spitfire Mk Vb", "P-51D Mustang", "Spitfire Mk Vb"};
  for (int flight = 0; flight < 3; flight++) {
    SCOPED_TRACE("flight " + std::to_string(flight + 1));
    startOffline(aircraft[flight]);
    ASSERT_EQ(gFlying, 1);
    EXPECT_FALSE(printed("can only be set while not in flight"));
    EXPECT_FALSE(printed("cannot be set in flight"));
    EXPECT_TRUE(onGround());
    EXPECT_LT(speedMph(), 2.0);
    // The engine starts and the aircraft rolls.
    tap(kScanE);
    frames(50);
    EXPECT_EQ(gFlightCtrl.engineRunning[0].value, 1);
    tap(kScan0);
    frames(75);
    EXPECT_GT(speedMph(), 5.0);
    // The guns fire.
    int32_t before = station(2)->rounds;
    key(kScanF, true);
    frames(25);
    key(kScanF, false);
    frame();
    EXPECT_LE(station(2)->rounds, before - 4);
    EXPECT_GT(flying(kOrdGuns), 0);
    leave();
    EXPECT_EQ(gFlying, 0);
  }
}

}  // namespace
