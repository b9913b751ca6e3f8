// Holding the trigger keys of every armed fighter of the demo data: F fires
// every gun station for as long as it is held, B every cannon of the second
// trigger, each at its weapon's rate, the rounds counters falling and the
// rounds flying.
#include "play/play_session.h"

#include <cmath>
#include <vector>

#include "core/session_flags.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"

namespace {

struct Fighter {
  const char* aircraft;
  const char* name;  // the case's name
};

void PrintTo(const Fighter& f, std::ostream* os) { *os << f.name; }

class Guns : public PlaySession, public ::testing::WithParamInterface<Fighter> {
 protected:
  // Holds the key for the frames and gives the rounds each station fired.
  std::vector<int32_t> burst(uint32_t scan, int frameCount) {
    std::vector<int32_t> before(kWeaponStations), fired(kWeaponStations);
    for (int i = 0; i < kWeaponStations; i++) before[i] = station(i)->rounds;
    key(scan, true);
    frames(frameCount);
    key(scan, false);
    for (int i = 0; i < kWeaponStations; i++) fired[i] = before[i] - station(i)->rounds;
    flyingAfter_ = flying(kOrdGuns);
    frames(5);
    return fired;
  }
  int flyingAfter_ = 0;
};

constexpr int kBurstFrames = 45;  // 1.8 s of 40 ms frames: 1,760 ms from the first to the last
constexpr int32_t kBurstMs = (kBurstFrames - 1) * 40;
constexpr int32_t kLatestPhase = 90;  // a station starts at most this late in its group

// A gun station of the trigger (0x1 guns, 0x2 the second trigger's group).
bool gunOf(const WeaponStation& s, uint32_t trigger) {
  return s.record && s.record->ordnanceKind == kOrdGuns && (s.flags & kStationTriggerMask) == trigger;
}

void expectRate(const WeaponStation& s, int32_t fired, int index) {
  const int32_t interval = (int32_t)s.record->fireInterval;
  const int32_t most = kBurstMs / interval + 1, least = (kBurstMs - kLatestPhase) / interval;
  EXPECT_GE(fired, least) << "station " << index << " (" << s.record->name << ", one round in " << interval << " ms)";
  EXPECT_LE(fired, most) << "station " << index << " (" << s.record->name << ")";
}

TEST_P(Guns, EveryGunFiresAtItsRateWhileItsTriggerIsHeld) {
  startOffline(GetParam().aircraft);
  int guns = 0, cannons = 0;
  for (int i = 0; i < kWeaponStations; i++) {
    guns += gunOf(*station(i), kStationTrigger1);
    cannons += gunOf(*station(i), kStationGroup2);
  }
  ASSERT_GT(guns + cannons, 0) << "no gun loaded";

  // F: the guns.
  std::vector<int32_t> fired = burst(kScanF, kBurstFrames);
  for (int i = 0; i < kWeaponStations; i++) {
    const WeaponStation& s = *station(i);
    if (gunOf(s, kStationTrigger1)) {
      expectRate(s, fired[i], i);
      EXPECT_GT(s.rounds, 0) << "station " << i << " ran dry in under two seconds";
    } else {
      EXPECT_EQ(fired[i], 0) << "station " << i << " fired on the guns' trigger";
    }
  }
  if (guns) {
    EXPECT_GT(flyingAfter_, guns) << "no rounds in flight";
  }

  // B: the cannons of the second trigger, when the loadout has them.
  if (cannons) {
    fired = burst(kScanB, kBurstFrames);
    for (int i = 0; i < kWeaponStations; i++) {
      const WeaponStation& s = *station(i);
      if (gunOf(s, kStationGroup2)) {
        expectRate(s, fired[i], i);
      } else {
        EXPECT_EQ(fired[i], 0) << "station " << i << " fired on the second trigger";
      }
    }
    EXPECT_GT(flyingAfter_, 0) << "no cannon shells in flight";
  }
  EXPECT_EQ(gFlying, 1);
}

INSTANTIATE_TEST_SUITE_P(Fighters, Guns,
                         ::testing::Values(Fighter{"F6F-5 Hellcat", "Hellcat"}, Fighter{"Spitfire Mk Vb", "Spitfire"},
                                           Fighter{"Bf 109 E-4", "Bf109"}, Fighter{"Sopwith Camel F.1", "Camel"},
                                           Fighter{"P-51D Mustang", "Mustang"}, Fighter{"A6M2 Zero", "Zero"},
                                           Fighter{"Me 262 A-1a", "Me262"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
