// The failed-system bits of a plane record's failedSystems (one bit a
// system; fmSystemDamageText gives each bit's message). Bits 0..7 mean the
// same on every airframe; the others depend on the airframe: monoplanes
// (airframe class 0), biplanes (class 1) and airships.
#pragma once
#include <cstdint>

// Every airframe: engine i (0..3) killed, or leaking oil.
constexpr uint32_t failedEngineBit(int engine) { return 1u << engine; }
constexpr uint32_t oilLeakBit(int engine) { return 0x10u << engine; }

// Monoplanes; biplanes share the bits that are not listed for them below.
constexpr uint32_t kFailElevator = 1u << 8;
constexpr uint32_t kFailHorizontalStab = 1u << 9;
constexpr uint32_t kFailRudder = 1u << 10;
constexpr uint32_t kFailVerticalStab = 1u << 11;
constexpr uint32_t kFailLeftAileron = 1u << 12;
constexpr uint32_t kFailRightAileron = 1u << 13;
constexpr uint32_t kFailLeftTank = 1u << 14;
constexpr uint32_t kFailRightTank = 1u << 15;
constexpr uint32_t kFailCentreTank = 1u << 16;
constexpr uint32_t kFailRearFuselage = 1u << 17;
constexpr uint32_t kFailCentreFuselage = 1u << 18;
constexpr uint32_t kFailPilotArmour = 1u << 19;
constexpr uint32_t kFailPilotKilled = 1u << 20;
constexpr uint32_t kFailLeftWing = 1u << 27;
constexpr uint32_t kFailRightWing = 1u << 28;
constexpr uint32_t kFailRightGear = 1u << 29;
constexpr uint32_t kFailLeftGear = 1u << 30;
constexpr uint32_t kFailFlapsStuck = 1u << 31;  // flaps and dive brake
// The tail surfaces the rear fuselage takes with it.
constexpr uint32_t kFailTailSurfaces = kFailElevator | kFailHorizontalStab | kFailRudder | kFailVerticalStab;

// Biplanes: one fuel tank (bit 16), four wings, one gear, and a tank fire
// that brings the airframe apart (biplane_failures.h).
constexpr uint32_t kFailBiplaneLowerLeftWing = 1u << 19;
constexpr uint32_t kFailBiplaneUpperLeftWing = 1u << 27;
constexpr uint32_t kFailBiplaneUpperRightWing = 1u << 28;
constexpr uint32_t kFailBiplaneGear = 1u << 29;
constexpr uint32_t kFailBiplaneTankFire = 1u << 30;
constexpr uint32_t kFailBiplaneLowerRightWing = 1u << 31;

// Airships: six gas cells, damaged (leaking) or on fire (destroyed), the
// gunners, the structure, the two gondolas and the jammed surfaces.
constexpr int kAirshipCells = 6;
constexpr uint32_t cellDamagedBit(int cell) { return 0x100u << cell; }
constexpr uint32_t cellOnFireBit(int cell) { return 0x4000u << cell; }
constexpr uint32_t kFailAllCellsOnFire = 0x3Fu << 14;
constexpr uint32_t kFailTailGunner = 1u << 21;
constexpr uint32_t kFailFrontGondolaGunner = 1u << 22;
constexpr uint32_t kFailLeftSideGunner = 1u << 23;
constexpr uint32_t kFailRightSideGunner = 1u << 24;
constexpr uint32_t kFailTopGunner = 1u << 25;
constexpr uint32_t kFailRearGondolaGunner = 1u << 26;
constexpr uint32_t kFailMainStructure = 1u << 27;
constexpr uint32_t kFailFrontGondola = 1u << 28;
constexpr uint32_t kFailRearGondola = 1u << 29;
constexpr uint32_t kFailAirshipElevator = 1u << 30;
constexpr uint32_t kFailAirshipRudder = 1u << 31;
