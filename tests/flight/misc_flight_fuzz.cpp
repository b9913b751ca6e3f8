// The aircraft data file as the program meets it: MISC.BIN (in the memory
// folder) read by the file layer (directory, parameter and weapon blocks,
// unscrambling), then the type chosen is flown for a few steps with the
// controls moved, as a player would. The file edited is made of three types
// of the demo data set, which fly. Input: 8 control bytes (type, throttle,
// flaps, stick x, stick y, rudder, switches, steps), then the edits of the
// file image (PatchedMiscImage).
//
// The tables are parsed from the file's bytes as the reader parses them at
// the session's start (its own file reads are a seek and a copy), and a
// type's parameter block is checked so before the reader loads it through the
// file layer: a refusal here returns, where the program's reader would end
// the program (and an exception from an exit hook would cost more than the
// parse). A part (the fixed part, a type's parameter or weapon block) is read
// again only when the input's bytes of it differ from those it was last read
// or refused from: inputs mutated from the same one mostly share them. The
// blocks of the types not flown are left to fuzz_misc, as a flight loads only
// its own type.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/os/pf_process.h"
#include "flight/controls.h"
#include "flight/coords.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_start.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/gauges.h"
#include "flight/misc_codec.h"
#include "flight/misc_file.h"
#include "flight/misc_write.h"
#include "flight/plane_record.h"
#include "flight/surface.h"
#include "misc_patch.h"
#include "core/scramble.h"
#include "platform/os/pf_path.h"
#include "core/clock.h"
#include "core/session_flags.h"

namespace {

// Flights of up to 8 steps reach as many branches of the flight code in a
// given time as longer ones: the inputs are cheaper by as much as the few
// branches that only later steps reach.
enum { CONTROL_BYTES = 8, MAX_STEPS = 8 };

void fly(int plane, const uint8_t* c) {
  const double position[3] = {0, 0, 0}, attitude[3] = {0, 0, c[0] / 40.0};
  if (fcStartFlightAt(plane, c[1] / 255.0, position, attitude) < 0) return;
  fmStep(FmInputs{});
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& k = gFlightCtrl;
  svSet(&k.throttle, c[1] * 4);
  svSetClamped(&p.flaps, c[2] % 8);
  svSet(&k.aileron, (c[3] - 128) * 8);
  svSet(&k.elevator, (c[4] - 128) * 8);
  svSet(&k.rudder, (c[5] - 128) * 8);
  uint8_t switches = c[6];
  if (switches & 1) fcToggleGear();
  if (switches & 2) fcSetWep(1);
  for (int i = 0; i < kMaxEngines; i++) fcSetEngine(i, (switches >> (2 + i)) & 1);
  if (switches & 0x40) fcToggleBayDoors();
  int steps = 1 + c[7] % MAX_STEPS;
  for (int s = 0; s < steps && !p.flightEnded.value; s++) {
    gClock.frameMs = 40;
    gClock.nowMs += 40;
    fmStep(FmInputs{});
    fmRadiansToAngles(p.attitude, p.angles16);
    fmGauges();
    // Flaps move one notch at a time while flying.
    if (switches & 0x80) svSetClamped(&p.flaps, (c[2] + s) % 8);
  }
}

// The demo data set's file cut to its first three types (an airship among
// them when it has one), written again as the data kit writes it.
std::vector<uint8_t> demoImage() {
  std::ifstream in(TV_GAME_DIR "/MISC.BIN", std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  char why[200];
  if (file.size() < (size_t)kMiscFixedBytes ||
      pdParseMisc(file.data(), kMiscFixedBytes, (int64_t)file.size(), why, sizeof why) < 0)
    abort();
  static MiscSource source;  // its blocks stay with it
  static PlaneParams params[3];
  static std::vector<uint8_t> weapons[3];
  source.typeCount = gPlaneTypeCount;
  memcpy(source.wingCurves, gWingCurves, sizeof source.wingCurves);
  memcpy(source.planeTable, PlaneTable, sizeof source.planeTable);
  memcpy(source.damageTable, file.data() + kMiscDamageOffset, kMiscDamageBytes);
  utUnscrambleBlock(source.damageTable, kMiscDamageBytes);
  int kept = 0, others = 0, airships = 0;
  for (int i = 0; i < kMaxPlaneTypes; i++) {
    PlaneDirEntry e = gPlaneTypes[i];
    bool airship = e.kind == kKindAirship;
    bool keep = e.present && (airship ? airships < 1 : others < 2);
    source.directory[i] = e;
    if (!keep) {
      source.directory[i].present = 0;
      continue;
    }
    if (pdParsePlaneBlock(file.data() + e.blockOffset, kPlaneParamsBytes, &params[kept], why, sizeof why) < 0) abort();
    source.params[i] = &params[kept];
    (airship ? airships : others)++;
    if (e.weaponBlockOffset) {
      weapons[kept].assign(file.data() + e.weaponBlockOffset, file.data() + e.weaponBlockOffset + kWeaponBlockBytes);
      utUnscrambleBlock(weapons[kept].data(), kWeaponBlockBytes);
      source.weaponBlocks[i] = weapons[kept].data();
    }
    kept++;
  }
  return pdBuildMiscImage(source);
}

bool setUp(const std::vector<uint8_t>& image) {
  char why[200];
  if (pdParseMisc(image.data(), kMiscFixedBytes, (int64_t)image.size(), why, sizeof why) < 0) abort();
  fcCreateFlightCtrl();
  if (fcCreateFlightSwitches() < 0) abort();
  fmSetFlatWorld(1, 0.0, 3);
  gFmFlight.airStartAltitude = 5000;
  gFlying = 1;
  return true;
}

// What the reader holds between inputs, and the bytes it read them from. The
// reader's answer on the same bytes is the same (the tables' also on the same
// file length), so a part an input leaves as it was when read is not read
// again: its block is still held, or it is refused again. A refusal of the
// tables leaves the tables read before it and their blocks in place (the
// reader sets them only once it has checked the new ones).
struct Cache {
  // A part's bytes when it was read, while what the reader made of them
  // holds; the tables' with the file's length.
  struct Part {
    ReadPart bytes;
    bool byLength = false;
    size_t fileLength = 0;
    bool valid = false;

    bool holds(const PatchedMiscImage& image, size_t from, size_t length) const {
      return valid && (!byLength || image.length() == fileLength) && bytes.same(image, from, length);
    }
    // Records the image's bytes; a part cut by the file's end is not
    // recorded (the reader refuses it).
    void record(const PatchedMiscImage& image, size_t from, size_t length) {
      valid = from + length <= image.length();
      if (valid) bytes.record(image, from, length);
      fileLength = image.length();
    }
  };
  Part tablesRead{{}, true}, tablesRefused{{}, true};
  Part paramsRead[kMaxPlaneTypes], paramsRefused[kMaxPlaneTypes], weaponsRead[kMaxPlaneTypes];

  // The blocks the reader holds (a type's parameter and weapon blocks, kept
  // once made and read again in place). libFuzzer runs an input that
  // allocates more than it frees once more to look for a leak; to keep those
  // runs for real leaks, spare allocations make up the count of blocks held
  // to kHeld after every input.
  enum { kHeld = 6 };  // the three types' blocks
  int blocks = 0;
  bool heldParams[kMaxPlaneTypes] = {}, heldWeapons[kMaxPlaneTypes] = {};
  void* spare[kHeld] = {};
  int spares = 0;

  // New tables: every type reads its blocks again.
  void tablesChanged() {
    for (int i = 0; i < kMaxPlaneTypes; i++) paramsRead[i].valid = weaponsRead[i].valid = false;
  }
  void hold(bool* held) {
    if (!*held) blocks++;
    *held = true;
  }
  void balance() {
    int want = blocks < kHeld ? kHeld - blocks : 0;
    while (spares > want) free(spare[--spares]);
    while (spares < want) spare[spares++] = malloc(1);
  }
};

// Loads what the input's file holds of the type it flies; false when the
// reader refuses the file.
bool load(const PatchedMiscImage& patched, Cache& cache, uint8_t choice, int* plane) {
  const MiscImageView image = patched.image();
  if (pfPutMemoryFile("MISC.BIN", image.data(), image.size()) != 0) abort();
  char why[200];
  if (!cache.tablesRead.holds(patched, 0, kMiscFixedBytes)) {
    if (cache.tablesRefused.holds(patched, 0, kMiscFixedBytes)) return false;
    size_t fixed = image.size() < (size_t)kMiscFixedBytes ? image.size() : (size_t)kMiscFixedBytes;
    if (pdParseMisc(image.data(), (int64_t)fixed, (int64_t)image.size(), why, sizeof why) < 0) {
      cache.tablesRefused.record(patched, 0, kMiscFixedBytes);
      return false;
    }
    cache.tablesRead.record(patched, 0, kMiscFixedBytes);
    cache.tablesChanged();
  }
  int present[kMaxPlaneTypes], count = 0;
  for (int i = 0; i < kMaxPlaneTypes; i++)
    if (gPlaneTypes[i].present) present[count++] = i;
  if (!count) return false;
  int p = *plane = present[choice % count];
  PlaneDirEntry& e = gPlaneTypes[p];
  const size_t params = (size_t)e.blockOffset;
  if (!(e.planeBlock && cache.paramsRead[p].holds(patched, params, kPlaneParamsBytes))) {
    if (cache.paramsRefused[p].holds(patched, params, kPlaneParamsBytes)) return false;
    if (params + kPlaneParamsBytes > image.size()) abort();  // the directory's check keeps blocks inside
    static PlaneParams checked;
    if (pdParsePlaneBlock(image.data() + params, kPlaneParamsBytes, &checked, why, sizeof why) < 0) {
      cache.paramsRefused[p].record(patched, params, kPlaneParamsBytes);
      return false;
    }
    e.planeBlock = 0;  // read again in place
    cache.hold(&cache.heldParams[p]);
    if (!pdGetPlaneBlock(gPlaneTypes, p)) abort();
    cache.paramsRead[p].record(patched, params, kPlaneParamsBytes);
  }
  if (e.weaponBlockOffset &&
      !(e.weaponBlock && cache.weaponsRead[p].holds(patched, (size_t)e.weaponBlockOffset, kWeaponBlockBytes))) {
    e.weaponBlock = 0;
    cache.hold(&cache.heldWeapons[p]);
    if (pdLoadWeaponBlock(gPlaneTypes, p) < 0) abort();
    cache.weaponsRead[p].record(patched, (size_t)e.weaponBlockOffset, kWeaponBlockBytes);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (pfSetDebugOutput(0), true);  // refusals are expected by the million
  (void)quiet;
  static PatchedMiscImage patched(demoImage());
  static bool ready = setUp(patched.base());
  (void)ready;
  if (size < CONTROL_BYTES) return 0;
  patched.apply(data + CONTROL_BYTES, size - CONTROL_BYTES);
  static Cache cache;
  int plane = -1;
  bool loaded = load(patched, cache, data[0], &plane);
  cache.balance();
  if (loaded) fly(plane, data);
  return 0;
}
