// The aircraft data file as the program meets it: MISC.BIN (in the memory
// folder) read by the file layer (directory, parameter and weapon blocks,
// unscrambling), then what the reader accepts is flown for a few steps with
// the controls moved, as a player would. The file edited is made of three
// types of the demo data set, which fly. Input: 8 control bytes (type,
// throttle, flaps, stick x, stick y, rudder, switches, steps), then the edits
// of the file image (PatchedMiscImage). Files the reader refuses end the program,
// so the target checks the bytes with the same parser first and gives the
// file layer only those it accepts.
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

enum { CONTROL_BYTES = 8, MAX_STEPS = 32 };

// Whether the file layer will take the image without a fatal error. Parts
// whose bytes are those of the demo image (which it takes) are not parsed
// again.
bool readerAccepts(const PatchedMiscImage& patched, const PlaneDirEntry* baseDirectory) {
  const MiscImageView image = patched.image();
  char why[200];
  const PlaneDirEntry* directory = baseDirectory;
  if (!patched.same(0, kMiscFixedBytes)) {
    int64_t fixed = image.size() < (size_t)kMiscFixedBytes ? (int64_t)image.size() : kMiscFixedBytes;
    if (pdParseMisc(image.data(), fixed, (int64_t)image.size(), why, sizeof why) < 0) return false;
    directory = gPlaneTypes;
  }
  static PlaneParams params;
  for (int i = 0; i < kMaxPlaneTypes; i++) {
    const PlaneDirEntry& e = directory[i];
    if (!e.present) continue;
    if (e.blockOffset < 0 || (size_t)e.blockOffset + kPlaneParamsBytes > image.size()) return false;
    bool known = false;
    for (int k = 0; k < kMaxPlaneTypes && !known; k++)
      known = baseDirectory[k].present && baseDirectory[k].blockOffset == e.blockOffset &&
              patched.same((size_t)e.blockOffset, kPlaneParamsBytes);
    if (!known && pdParsePlaneBlock(image.data() + e.blockOffset, kPlaneParamsBytes, &params, why, sizeof why) < 0)
      return false;
  }
  return true;
}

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

bool setUp(const std::vector<uint8_t>& image, PlaneDirEntry* directory) {
  char why[200];
  if (pdParseMisc(image.data(), kMiscFixedBytes, (int64_t)image.size(), why, sizeof why) < 0) abort();
  memcpy(directory, gPlaneTypes, sizeof gPlaneTypes);
  fcCreateFlightCtrl();
  if (fcCreateFlightSwitches() < 0) abort();
  fmSetFlatWorld(1, 0.0, 3);
  gFmFlight.airStartAltitude = 5000;
  gFlying = 1;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (pfSetDebugOutput(0), true);  // refusals are expected by the million
  (void)quiet;
  static PatchedMiscImage patched(demoImage());
  static PlaneDirEntry baseDirectory[kMaxPlaneTypes];
  static bool ready = setUp(patched.base(), baseDirectory);
  (void)ready;
  if (size < CONTROL_BYTES) return 0;
  const MiscImageView image = patched.apply(data + CONTROL_BYTES, size - CONTROL_BYTES);
  if (!readerAccepts(patched, baseDirectory)) return 0;
  if (pfPutMemoryFile("MISC.BIN", image.data(), image.size()) != 0) abort();
  pdLoadMisc();
  // Only the type flown is loaded, as a flight does: the reader's target
  // loads the blocks of every type.
  int present[kMaxPlaneTypes], count = 0;
  for (int i = 0; i < kMaxPlaneTypes; i++)
    if (gPlaneTypes[i].present) present[count++] = i;
  if (count) {
    int plane = present[data[0] % count];
    if (!pdGetPlaneBlock(gPlaneTypes, plane)) abort();
    pdLoadWeaponBlock(gPlaneTypes, plane);
    fly(plane, data);
  }
  pdFreePlaneBlocks();
  return 0;
}
