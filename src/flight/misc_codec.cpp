/*
 * Converts the aircraft data between its file bytes and the structs in memory, and checks decoded
 * values before they are used as offsets, indexes or divisors. Each record has one walk function
 * that serves both directions, so reading and writing cannot drift apart. A LeWalk carries the
 * buffer and the position, and every helper moves the position on by the bytes it copied; the
 * order of the calls is therefore the file layout. The checks return 0, or -1 with the first
 * problem described in why, and are separate calls that decoding does not make.
 */
#include "flight/misc_codec.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "flight/param_names.h"

// A walk over a byte image in file order that either fills fields from the
// bytes (decode) or the bytes from the fields (encode). Fields are given by
// address and copied with memcpy, so packed members are safe to pass. The
// direction is part of the type, so that a walk does not ask it field by field.
template <bool Encode>
struct LeWalk {
  static constexpr bool encode = Encode;
  // The walk does no bounds check: the caller's buffer must hold the full size named in the public
  // function's parameter.
  uint8_t* bytes;
  int32_t pos;
};

template <class W>
static void walkBytes(W& w, void* field, int n) {
  if constexpr (W::encode)
    memcpy(w.bytes + w.pos, field, n);
  else
    memcpy(field, w.bytes + w.pos, n);
  w.pos += n;
}

// Little-endian integers of n bytes. The host is little-endian, so a field
// is its bytes as they lie in the file.
static_assert(std::endian::native == std::endian::little, "the codec copies fields as they are");
template <class W>
static void walkInt(W& w, void* field, int n) {
  uint8_t* p = w.bytes + w.pos;
  if constexpr (W::encode) memcpy(p, field, (size_t)n);
  else memcpy(field, p, (size_t)n);
  w.pos += n;
}

template <class W>
static void walkI16(W& w, void* field) { walkInt(w, field, 2); }
template <class W>
static void walkI32(W& w, void* field) { walkInt(w, field, 4); }

// Arrays of them lie in the file as they lie in memory.
template <class W>
static void walkI32s(W& w, void* field, int count) { walkInt(w, field, 4 * count); }
template <class W>
static void walkF64s(W& w, void* field, int count) { walkInt(w, field, 8 * count); }

// A text of n bytes, NUL-terminated inside its field once decoded.
template <class W>
static void walkText(W& w, char* field, int n) {
  walkBytes(w, field, n);
  // A text that fills all n bytes loses its last one here. Encoding writes the field as it stands,
  // including any bytes after the NUL.
  if constexpr (!W::encode) field[n - 1] = 0;
}

template <class W>
static void walkDirEntry(W& w, PlaneDirEntry* e) {
  // Moving, adding or dropping a call here shifts every later field and every later entry.
  walkI32(w, &e->blockOffset);
  walkI16(w, &e->present);
  walkI16(w, &e->kind);
  walkText(w, e->name, sizeof e->name);
  walkText(w, e->cockpitArt, sizeof e->cockpitArt);
  walkText(w, e->cockpitArtAlt, sizeof e->cockpitArtAlt);
  walkText(w, e->shapeName, sizeof e->shapeName);
  walkText(w, e->longName, sizeof e->longName);
  walkText(w, e->shortName, sizeof e->shortName);
  walkI32(w, &e->weaponBlockOffset);
  walkI32(w, &e->weaponBlock);
  walkI32(w, &e->planeBlock);
  // The stored values are still read, to keep the position right, and then dropped.
  if constexpr (!W::encode) e->weaponBlock = e->planeBlock = 0;  // run-time caches
}

template <class W>
static void walkTableRow(W& w, PlaneTableRow* r) {
  walkText(w, r->name, sizeof r->name);
  walkI32(w, &r->hasParts);
  walkI32(w, &r->kind);
  walkI32(w, &r->bitCount);
  walkI32(w, &r->bitMask);
  walkF64s(w, r->strength, kPlaneParts);
  walkI32s(w, r->nextPart, kPlaneParts);
}

template <class W>
static void walkLoadoutEntry(W& w, LoadoutEntry* e) {
  // Copies six integers in one go, which holds only while these members stay adjacent and in this
  // order. The runs from firePhase, pitchMin and headingMin depend on the same thing.
  walkI32s(w, &e->station, 6);  // station .. extraValue
  walkF64s(w, e->mount, 3);
  walkI32s(w, &e->firePhase, 5);  // firePhase .. pitchMode
  walkF64s(w, &e->pitchMin, 2);
  walkI32(w, &e->headingMode);
  walkF64s(w, &e->headingMin, 2);
  walkI32(w, &e->sightSection);
}

template <class W>
static void walkParams(W& w, PlaneParams* p) {
  // The count comes from the struct: if loadoutCount lay at byte 800, 100 doubles would be copied.
  // Everything before loadoutCount must therefore be a double, and a parameter added there changes
  // the file layout.
  walkF64s(w, p, offsetof(PlaneParams, loadoutCount) / 8);  // the named parameters
  walkI32(w, &p->loadoutCount);
  // All loadouts and all their entries are walked whatever the counts say, so the block has a
  // fixed size and a bad count cannot lead the walk astray.
  for (Loadout& l : p->loadouts) {
    walkText(w, l.name, sizeof l.name);
    walkI32(w, &l.entryCount);
    for (LoadoutEntry& e : l.entries) walkLoadoutEntry(w, &e);
  }
  walkI32(w, &p->breakpointCount);
  walkI32(w, &p->powerRowCount);
  walkF64s(w, p->powerTable, kPowerRows * kPowerColumns);
  // Carried over unread, so that decoding and encoding again gives the same bytes back.
  walkBytes(w, p->reserved, sizeof p->reserved);
  walkI32s(w, p->speedBreakpoints, kSpeedBreakpoints);
  // Five adjacent integers starting at wepAvailable.
  walkI32s(w, &p->wepAvailable, 5);
  walkText(w, p->wepOnText, sizeof p->wepOnText);
  walkText(w, p->wepOffText, sizeof p->wepOffText);
  walkText(w, p->wepRefusedText, sizeof p->wepRefusedText);
  walkF64s(w, p->wepFactor, kPowerRows);
  walkF64s(w, p->controlPoints, kControlPoints * 3);
}

void pdDecodeDirectory(const uint8_t bytes[kMiscDirectoryBytes], PlaneDirEntry out[kMaxPlaneTypes]) {
  // The cast drops const only because both directions share one pointer type; a decoding walk just
  // reads from bytes.
  LeWalk<false> w{(uint8_t*)bytes, 0};
  for (int i = 0; i < kMaxPlaneTypes; i++) walkDirEntry(w, &out[i]);
}

void pdEncodeDirectory(const PlaneDirEntry in[kMaxPlaneTypes], uint8_t bytes[kMiscDirectoryBytes]) {
  LeWalk<true> w{bytes, 0};
  // Here the const dropped is that of the entries, which an encoding walk only reads.
  for (int i = 0; i < kMaxPlaneTypes; i++) walkDirEntry(w, (PlaneDirEntry*)&in[i]);
}

void pdDecodeWingCurves(const uint8_t bytes[kMiscCurvesBytes], double out[kWingCurveCount][kWingCurvePoints]) {
  LeWalk<false> w{(uint8_t*)bytes, 0};
  // The rows of the two-dimensional array lie one after another, so one run covers all curves.
  walkF64s(w, out, kWingCurveCount * kWingCurvePoints);
}

void pdEncodeWingCurves(const double in[kWingCurveCount][kWingCurvePoints], uint8_t bytes[kMiscCurvesBytes]) {
  LeWalk<true> w{bytes, 0};
  walkF64s(w, (void*)in, kWingCurveCount * kWingCurvePoints);
}

void pdDecodePlaneTable(const uint8_t bytes[kMiscTableBytes], PlaneTableRow out[kMaxPlaneTypes]) {
  LeWalk<false> w{(uint8_t*)bytes, 0};
  for (int i = 0; i < kMaxPlaneTypes; i++) walkTableRow(w, &out[i]);
}

void pdEncodePlaneTable(const PlaneTableRow in[kMaxPlaneTypes], uint8_t bytes[kMiscTableBytes]) {
  LeWalk<true> w{bytes, 0};
  for (int i = 0; i < kMaxPlaneTypes; i++) walkTableRow(w, (PlaneTableRow*)&in[i]);
}

void pdDecodePlaneParams(const uint8_t bytes[kPlaneParamsBytes], PlaneParams* out) {
  LeWalk<false> w{(uint8_t*)bytes, 0};
  walkParams(w, out);
}

void pdEncodePlaneParams(const PlaneParams* in, uint8_t bytes[kPlaneParamsBytes]) {
  LeWalk<true> w{bytes, 0};
  walkParams(w, (PlaneParams*)in);
}

int pdCheckTypeCount(int32_t count, char* why, int whySize) {
  // The count must stay below kMaxPlaneTypes, so a completely full table is refused.
  if (count >= 0 && count < kMaxPlaneTypes) return 0;
  snprintf(why, whySize, "the aircraft type count %d lies outside 0..%d", count, kMaxPlaneTypes - 1);
  return -1;
}

// 1 when a block of the given size at offset lies after the fixed part and
// inside the file.
static bool blockInside(int64_t offset, int64_t size, int64_t fileSize) {
  // With a size of 100 in a file of 1000 bytes, offset 900 is the last that fits. A file shorter
  // than the block makes the right side negative, and the test fails as it should.
  return offset >= kMiscFixedBytes && offset <= fileSize - size;
}

int pdCheckDirectory(const PlaneDirEntry dir[kMaxPlaneTypes], int64_t fileSize, char* why, int whySize) {
  for (int i = 0; i < kMaxPlaneTypes; i++) {
    const PlaneDirEntry& e = dir[i];
    // Offsets of absent aircraft are not looked at and may hold anything.
    if (!e.present) continue;
    if (!blockInside(e.blockOffset, kPlaneParamsBytes, fileSize)) {
      // Printing e.name relies on the NUL that decoding puts at the end of each text.
      snprintf(why, whySize, "the parameter block of aircraft %d (%s) at %d lies outside the file", i, e.name,
               (int)e.blockOffset);
      return -1;
    }
    // An offset of 0 means that the aircraft has no weapon block; the parameter block has no such
    // exception.
    if (e.weaponBlockOffset != 0 && !blockInside(e.weaponBlockOffset, kWeaponBlockBytes, fileSize)) {
      snprintf(why, whySize, "the weapon block of aircraft %d (%s) at %d lies outside the file", i, e.name,
               (int)e.weaponBlockOffset);
      return -1;
    }
  }
  return 0;
}

static bool allFinite(const void* field, int count) {
  for (int i = 0; i < count; i++) {
    double v;
    // Copied out because a field in a packed struct may not be aligned for a double.
    memcpy(&v, (const char*)field + 8 * i, sizeof v);
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// The value rounded as the flight code rounds counts and numbers (add 0.5,
// truncate), for a finite value of sensible size.
static bool roundsInto(double v, int lo, int hi) { return v + 0.5 >= lo && v + 0.5 < hi + 1; }

static int checkBreakpoints(const PlaneParams* p, char* why, int whySize) {
  // Becomes the index of the first negative entry, or stays -1 when there is none; entries after
  // it are ignored.
  int end = -1;
  for (int i = 0; i < kSpeedBreakpoints && end < 0; i++)
    if (p->speedBreakpoints[i] < 0) end = i;
  // The lookup reads the columns up to one past the terminator's.
  if (end < 1 || end + 1 >= kPowerColumns) {
    snprintf(why, whySize, "the speed breakpoints need 1 to %d values ended by a negative one", kPowerColumns - 2);
    return -1;
  }
  for (int i = 0; i < end; i++) {
    // Equal neighbours are refused as well: 100, 200, 200 fails at entry 2.
    if (p->speedBreakpoints[i] <= 0 || (i > 0 && p->speedBreakpoints[i] <= p->speedBreakpoints[i - 1])) {
      snprintf(why, whySize, "the speed breakpoints must be positive and ascending (entry %d is %d)", i,
               (int)p->speedBreakpoints[i]);
      return -1;
    }
  }
  return 0;
}

int pdCheckPlaneParams(const PlaneParams* p, char* why, int whySize) {
  // One pass over all the doubles settles the usual case. The slower search by name runs only
  // after a failure, to tell which parameter is at fault; kind 2 parameters have three values.
  if (!allFinite(p, offsetof(PlaneParams, loadoutCount) / 8)) {
    for (int i = 0; i < kNamedParams; i++)
      for (int k = 0; k < (kParamNames[i].kind == 2 ? 3 : 1); k++)
        if (!std::isfinite(pdGetParam(p, i, k))) {
          snprintf(why, whySize, "the parameter %s is not a number", kParamNames[i].name);
          return -1;
        }
  }
  // These tests come before the range checks, so that the comparisons below work on finite
  // numbers.
  if (!allFinite(p->powerTable, kPowerRows * kPowerColumns) || !allFinite(p->wepFactor, kPowerRows) ||
      !allFinite(p->controlPoints, kControlPoints * 3)) {
    snprintf(why, whySize, "the power, war-emergency or control tables hold a value that is not a number");
    return -1;
  }
  if (!roundsInto(p->WingNumber, 0, kWingCurveCount - 1)) {
    snprintf(why, whySize, "the wing-curve number %g lies outside 0..%d", p->WingNumber, kWingCurveCount - 1);
    return -1;
  }
  // By the rounding rule 0.5 passes as 1 and 4.49 as 4, while 4.5 would round to 5 and is refused.
  if (!roundsInto(p->EngCnt, 1, 4)) {
    snprintf(why, whySize, "the engine count %g lies outside 1..4", p->EngCnt);
    return -1;
  }
  if (!roundsInto(p->NumberFlapPositions, 0, 4)) {
    snprintf(why, whySize, "the flap position count %g lies outside 0..4", p->NumberFlapPositions);
    return -1;
  }
  // The gas-cell count is truncated where it is used.
  if (!(p->NumGasCells >= 0 && p->NumGasCells < 7)) {
    // By truncation 6.9 passes as 6. A negative count such as -0.3 is refused, although it would
    // truncate to 0.
    snprintf(why, whySize, "the gas-cell count %g lies outside 0..6", p->NumGasCells);
    return -1;
  }
  if (p->loadoutCount < 0 || p->loadoutCount > kMaxLoadouts) {
    snprintf(why, whySize, "the loadout count %d lies outside 0..%d", (int)p->loadoutCount, kMaxLoadouts);
    return -1;
  }
  // Goes through every loadout, including those past loadoutCount, because all of them are
  // decoded.
  for (int i = 0; i < kMaxLoadouts; i++) {
    const Loadout& l = p->loadouts[i];
    if (l.entryCount < 0 || l.entryCount > kLoadoutStations) {
      snprintf(why, whySize, "loadout %d has %d stations, more than %d", i, (int)l.entryCount, kLoadoutStations);
      return -1;
    }
    for (int s = 0; s < kLoadoutStations; s++) {
      const LoadoutEntry& e = l.entries[s];
      double angles[7];
      // The 24 bytes are the three doubles of mount, copied to an aligned array together with the
      // four angle limits.
      memcpy(angles, e.mount, 24);
      angles[3] = e.pitchMin, angles[4] = e.pitchMax, angles[5] = e.headingMin, angles[6] = e.headingMax;
      if (!allFinite(angles, 7)) {
        snprintf(why, whySize, "loadout %d station %d holds a value that is not a number", i, s);
        return -1;
      }
      // Unused stations must hold finite numbers too, but their index values are not checked.
      if (s >= l.entryCount) continue;
      // The values that index the weapon, gun-position and system tables.
      if (e.weaponId < 0 || e.weaponId >= kWeaponIds) {
        snprintf(why, whySize, "loadout %d station %d: the weapon id %d lies outside 0..%d", i, s, (int)e.weaponId,
                 kWeaponIds - 1);
        return -1;
      }
      // The system bit may be 32 itself, whereas gunPosition must stay below its table size.
      if (e.gunPosition < 0 || e.gunPosition >= kGunPositions || e.systemBit < 0 || e.systemBit > 32) {
        snprintf(why, whySize, "loadout %d station %d: gun position %d or system bit %d out of range", i, s,
                 (int)e.gunPosition, (int)e.systemBit);
        return -1;
      }
    }
  }
  if (checkBreakpoints(p, why, whySize) < 0) return -1;
  struct Divisor {
    const char* name;
    double value;
  } const positive[] = {
      {"BaseWieght", p->BaseWieght},   {"StallSpeedMPH", p->StallSpeedMPH},
      {"MaxSpeedMPH", p->MaxSpeedMPH}, {"BestClimbSpeedMPH", p->BestClimbSpeedMPH},
      {"MaxAOA", p->MaxAOA},           {"FuelGalons", p->FuelGalons},
  };
  // Written as not above 0 rather than at most 0, so a NaN would fail as well.
  for (const Divisor& d : positive)
    if (!(d.value > 0.0)) {
      snprintf(why, whySize, "the parameter %s must be above 0 (it is %g)", d.name, d.value);
      return -1;
    }
  // These may be negative; only zero, of either sign, is refused.
  const Divisor nonZero[] = {{"PitchDiv", p->PitchDiv}, {"YawDiv", p->YawDiv}, {"PitchMoment", p->PitchMoment}};
  for (const Divisor& d : nonZero)
    if (d.value == 0.0) {
      snprintf(why, whySize, "the parameter %s must not be 0", d.name);
      return -1;
    }
  return 0;
}
