// A newcomer's first take-off, as the manual's "Your first take-off" tells
// it, with the keyboard alone: easy flight off, Offline, Fly, E starts the engine, K twenty
// times trims the nose fully up (the tail wheel stays down and steers), 0
// opens the throttle, the rudder keys keep the nose on the runway's heading,
// and the aircraft lifts off by itself; then I five times, G raises the gear,
// S centres the rudder, and the mouse (the stick) holds the wings level.
#include "play/manual_pilot.h"
#include "core/config.h"
#include "flight/fly_step.h"
#include "scene/nodes.h"

namespace {

using namespace manual;

struct FirstFlight {
  const char* aircraft;  // empty: the one the selector starts with, the Spitfire
  const char* type;      // the directory's name of the type flown
};

void PrintTo(const FirstFlight& f, std::ostream* os) { *os << f.type; }

class FirstTakeOff : public PlaySession, public ::testing::WithParamInterface<FirstFlight> {};

TEST_P(FirstTakeOff, TheManualsStepsWithTheKeyboardAlone) {
  // The manual's first step: the Flight page of Setup with "Easy flight
  // model" cleared, as the page saves it.
  FlightConfig flight;
  cfReadFlight(&flight);
  flight.flags &= ~kFlightOptionEasy;
  ASSERT_EQ(cfWriteFlight(&flight), 0);
  startOffline(GetParam().aircraft);
  ASSERT_EQ(gOwnPlane.easyModeSwitch.value, 0);
  ASSERT_EQ(typeName(), GetParam().type) << "not the aircraft the manual's steps are for";
  ASSERT_TRUE(onGround());
  const double field = altitudeFeet(), runway = heading();
  EXPECT_LT(speedMph(), 2.0);

  // The engine is stopped at the start: the throttle alone moves nothing.
  tap(kScan0);
  frames(25);
  EXPECT_EQ(gFlightCtrl.engineRunning[0].value, 0);
  EXPECT_LT(speedMph(), 2.0) << "the aircraft rolled with its engine stopped";
  tap(kScan1);

  // E starts the engine; K twenty times; 0 opens the throttle.
  tap(kScanE);
  frames(75);
  ASSERT_EQ(gFlightCtrl.engineRunning[0].value, 1);
  for (int i = 0; i < 20; i++) tap(kScanK);
  tap(kScan0);
  frame();
  EXPECT_EQ(gFlightCtrl.throttle.value, 1000);

  // The run: straight along the runway with the rudder keys, until the
  // aircraft lifts off by itself.
  // The field's runway lies along x: its centre line is the runway node's z.
  const SceneNode* strip = obFindNode("F01RW00");
  ASSERT_NE(strip, nullptr);
  const double centreLine = strip->position.z / 120.0;  // feet, the flight's y
  RudderHand rudder;
  double worstSwing = 0, widest = 0;
  bool liftedOff = frameUntil(
      [&] {
        if (!onGround() && altitudeFeet() > field + 50) return true;
        worstSwing = std::fmax(worstSwing, std::fabs(offBy(heading(), runway)));
        widest = std::fmax(widest, std::fabs(gOwnPlane.position[1] - centreLine));
        if (uint32_t key = rudder.next(runway)) tap(key);
        return false;
      },
      90000);
  ASSERT_TRUE(liftedOff) << "no lift-off within 90 s: " << speedMph() << " mph, " << altitudeFeet() - field
                         << " ft, heading off by " << offBy(heading(), runway) << (onGround() ? ", on the ground" : "");
  EXPECT_LT(worstSwing, 15.0) << "the run left the runway's heading";
  EXPECT_LT(widest, 75.0) << "the run left the runway (75 ft either side of its centre line)";
  EXPECT_GT(speedMph(), 100.0);

  // In the air: I five times, G, S; the wings held level with the mouse.
  for (int i = 0; i < 5; i++) tap(kScanI);
  tap(kScanG);
  tap(kScanS);
  double lowest = 1e9;
  for (int f = 0; f < 25 * 10 && !HasFatalFailure(); f++) {
    stick(-bank() / 50, 0);  // the mouse to the right raises the left wing
    frame();
    if (f > 25 * 3) lowest = std::fmin(lowest, altitudeFeet());
  }
  EXPECT_EQ(gOwnPlane.gearDown.value, 0);
  EXPECT_EQ(gOwnPlane.flightEnded.value, 0);
  EXPECT_GT(lowest, field + 100) << "the aircraft came down again";
  EXPECT_GT(altitudeFeet(), field + 200) << "no climb";
  EXPECT_LT(std::fabs(bank()), 10.0);
}

INSTANTIATE_TEST_SUITE_P(Aircraft, FirstTakeOff,
                         ::testing::Values(FirstFlight{"", "SPIT5"}, FirstFlight{"P-51D Mustang", "P51"}),
                         [](const auto& info) { return info.index == 0 ? "Spitfire" : "Mustang"; });

}  // namespace
