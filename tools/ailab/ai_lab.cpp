/*
 * Flies AI pilots and an optional player aircraft through the game's own AI and weapon code, with
 * no display. Open loads the data once for the process and has to succeed before a lab is used.
 * Start then empties and seeds the world, AddDrone and AddPlayer fill it, Step advances it by 40
 * ms, and PrintRows reads the state out. Hits and console lines arrive through plain function
 * pointers, which find their lab through gLab, the lab last started. The clock, the shots and the
 * player's record gOwnPlane are globals too, so two labs cannot fly side by side.
 */
#include "ai_lab.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "ai/ai_reset.h"
#include "ai/ai_random.h"
#include "ai/drone_types.h"
#include "ai/formations.h"
#include "ai/gunners.h"
#include "ai/pilot_hits.h"
#include "ai/pilot_registry.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "core/timerq.h"
#include "flight/coords.h"
#include "flight/flight_start.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/plane_state.h"
#include "flight/surface.h"
#include "platform/os/pf_file.h"
#include "platform/os/pf_rand.h"
#include "render/color.h"
#include "scene/archives.h"
#include "scene/place.h"
#include "scene/scene.h"
#include "weapons/hit_tests.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapons.h"
#include "weapons/weapons_imports.h"

namespace {

// Feet per second in one mile per hour: 250 mph is about 366.7 ft/s.
const double kMph = 1.46666;
// Degrees in one radian: multiplying turns radians into degrees, dividing turns degrees into
// radians.
const double kDegree = 180 / 3.14159265358979;
const int32_t kStartMs = 1000000;

AiLab* gLab = nullptr;

// Gives null for the player's id as well, because the search covers the drones alone; callers must
// test the result.
LabDrone* droneOf(int32_t id) {
  if (!gLab) return nullptr;
  for (int i = 0; i < gLab->Count(); i++)
    if (gLab->At(i).pilot && gLab->At(i).pilot->id == id) return &gLab->At(i);
  return nullptr;
}

// Every hit on an aircraft reaches its pilot.
int offlineHit(int32_t weapon, uint32_t flags, SceneNode* object, int32_t part, int32_t shooter, int32_t speed,
               int32_t distance) {
  // The division is between integers and drops the remainder: a distance of 1199 becomes 9.
  AiHit hit = {weapon, flags, object, part, shooter, speed, distance / 120};
  AiHitResult r = aiApplyHit(hit, 1.0, 1);
  if (r.victim == kHitIgnored) return 0;
  // Either end of a hit may have no LabDrone, such as the player, and then nothing is counted for
  // that end.
  if (LabDrone* d = droneOf(r.attackerId)) d->hits++;
  if (LabDrone* d = droneOf(r.victimId)) d->hitsTaken++;
  return 1;
}

int managerActive() { return 1; }


// A full circle is 65536 units, so 90 degrees gives 16384. From 180 degrees up the value passes
// the int16_t range and wraps: 270 gives 49152, stored as -16384, which is the same direction.
// Going through int32_t first keeps the rounded value whole until that wrap.
int16_t compass16(double degrees) { return (int16_t)(int32_t)std::lround(degrees / 360 * 65536); }

}  // namespace

bool AiLab::Open(const std::string& folder, std::string* why) {
  // Set only at the very end, so a failed attempt can be repeated. After a success the folder
  // argument of later calls is ignored.
  static bool open = false;
  if (open) return true;
  std::error_code error;
  // This moves the whole process: relative paths used afterwards, by any code, start from the
  // program folder. The file names below rely on it.
  std::filesystem::current_path(folder, error);
  if (error) {
    *why = "no program folder " + folder;
    return false;
  }
  for (const char* f : {"MISC.BIN", "def3d.trn", "tvawt3.trn"})
    if (pfPathKind(f) != PF_PATH_FILE) {
      *why = std::string("no ") + f + " in the program folder " + folder;
      return false;
    }
  pdLoadMisc();
  // The field's console lines (textures that only a display loads) say
  // nothing to the laboratory.
  apSetPrintSink([](int, const char*) {});
  // The tests run from left to right and stop at the first failure, so the later setup calls run
  // only once the archives have opened.
  if (!obOpenArchives("def3d.trn", "def3d.tex") || maInit(2000) != 1 || coInit() != 1 || !obInit()) {
    *why = "the object archive def3d.trn does not open";
    return false;
  }
  tmInit();
  gClock.nowMs = kStartMs;
  gClock.frameMs = 40;
  gNetworkActive = 0;
  if (wdLoadField("tvawt3.trn", "tvawt3") != 0) {
    *why = "the terrain tvawt3 does not load";
    return false;
  }
  wpInit();
  fxInitPools();
  // The laboratory is its own program: the weapons see its drones through
  // the pilots' hits, with no player's flight behind them.
  WeaponsImports imports = gWeaponsImports;
  // Works on a copy of the current table, so the entries not replaced here keep their present
  // functions.
  imports.hitAircraft = aiHitAircraft;
  imports.offlineHit = offlineHit;
  imports.droneManagerActive = managerActive;
  wpSetImports(&imports);
  open = true;
  return true;
}

AiLab::~AiLab() { clear(); }

void AiLab::clear() {
  // The registry was given raw pointers, so the pilots are taken out of it before the unique_ptrs
  // below destroy them.
  for (LabDrone& d : drones_)
    if (d.pilot) aiUnregisterPilot(d.pilot.get());
  if (player_) {
    aiUnregisterPilot(player_.get());
    plDetachShape(&gOwnPlane);
  }
  wpExpireAllShots();
  // LabDrone declares type, model and pilot in that order, so they are destroyed in reverse: the
  // pilot goes before the model it was given, and the model before its type.
  drones_.clear();
  player_.reset();
  // A lab that is not the current one leaves gLab and the console sink alone, since they belong to
  // the lab started after it.
  if (gLab == this) {
    gLab = nullptr;
    apSetPrintSink(nullptr);
  }
}

void AiLab::Start(uint32_t seed) {
  // Has to come first: it unregisters this lab's pilots while they still exist, and it resets
  // gLab, which is set again further down.
  clear();
  aiResetForTests();
  // Three separate generators are seeded. Leaving one out would let draws from an earlier run
  // change the trace of the same seed.
  aiSeedRandom(seed);
  pfSrand(seed);
  gRandSeed = (int32_t)seed;
  aiLoadBuiltinDroneTypes();
  aiSetFireMode(2);
  gClock.nowMs = kStartMs;
  gClock.frameMs = 40;
  gOwnCountry = 1;
  gFlying = 0;
  steps_ = 0;
  lines.clear();
  gLab = this;
  // The sink is a plain function pointer and cannot capture this, so it goes through gLab. Leading
  // newlines are dropped and the time is put in front, as in "1.20 text".
  apSetPrintSink([](int, const char* text) {
    if (!gLab) return;
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%.2f", gLab->Time());
    const char* t = text;
    while (*t == '\n') t++;
    gLab->lines.push_back(std::string(stamp) + " " + t);
  });
}

double AiLab::GroundAt(double x, double y) {
  // The height passed in is 0, and h starts at 0 so that the result is defined even if the call
  // writes nothing to it.
  const double p[3] = {x, y, 0};
  double h = 0;
  fmSurfaceUnder(p, &h);
  return h;
}

// Builds type, model and pilot in that order, as each is handed to the next. Returns null, with no
// drone added, when the type is unknown or the registry refuses the pilot.
DronePilot* AiLab::AddDrone(const char* name, int32_t side, const LabStart& at, int skill0, int skill1) {
  int plane = fcFindPlaneType(name);
  if (plane < 0) return nullptr;
  LabDrone d;
  d.type.reset(new AircraftType(name, plane));
  DroneInit init = {};
  // The whole speed goes into the second component whatever the heading is; AddPlayer, by
  // contrast, splits it over x and y.
  init.velocity[1] = at.speedMph * kMph;
  const double feet[3] = {at.x, at.y, at.altitude};
  fmFeetToWorld(feet, init.worldPosition);
  init.angles[2] = compass16(at.heading);
  init.planeNumber = plane;
  init.defaultAltitude = at.altitude;
  d.model.reset(new DroneModel(init, d.type.get()));
  d.model->Reset();
  aiShowAircraft(d.model->VisualRecord());
  GroupMember member = {};
  snprintf(member.name, sizeof member.name, "D%d", (int)drones_.size());
  snprintf(member.profile, sizeof member.profile, "OFFCAPS");
  member.skills[0] = skill0;
  member.skills[1] = skill1;
  member.skills[2] = member.skills[3] = member.skills[4] = 100;
  // The first argument is the place the drone is about to take in drones_, so the first drone gets
  // 0, matching its name "D0".
  d.pilot.reset(new DronePilot((int32_t)drones_.size(), d.model.get(), side, &member));
  if (aiRegisterPilot(d.pilot.get()) < 0) return nullptr;
  d.pilot->Configure();
  // Moving a LabDrone moves its unique_ptrs and not the objects behind them. The returned pilot
  // pointer therefore survives later additions, until the next Start or the lab's end, while a
  // reference from At may not.
  drones_.push_back(std::move(d));
  return drones_.back().pilot.get();
}

PlayerPilot* AiLab::AddPlayer(const char* name, const LabStart& at) {
  int plane = fcFindPlaneType(name);
  if (plane < 0) return nullptr;
  PlaneRecord& r = gOwnPlane;
  r.planeType = plane;
  r.position[0] = at.x, r.position[1] = at.y, r.position[2] = at.altitude;
  r.attitude[0] = r.attitude[1] = 0;
  r.attitude[2] = at.heading / kDegree;
  fmRadiansToAngles(r.attitude, r.angles16);
  double v = at.speedMph * kMph;
  // Heading 0 flies towards growing y and heading 90 towards falling x, hence the minus sign. Step
  // uses this stored copy, so the player keeps its course and speed.
  playerVelocity_[0] = -sin(r.attitude[2]) * v;
  playerVelocity_[1] = cos(r.attitude[2]) * v;
  playerVelocity_[2] = 0;
  memcpy(r.velocity, playerVelocity_, sizeof playerVelocity_);
  fmFeetToWorld(r.velocity, r.worldVelocity);
  // The player's aircraft in the world, where shots can hit it.
  if (plAttachShape(plane, &r) == 0) {
    int32_t w[3];
    fmFeetToWorld(r.position, w);
    const WorldVector placed = {w[0], w[1], w[2]};
    plPlaceShape(&placed, &r);
    plSetShapeFromFlight(&r, r.position, r.attitude);
    aiShowAircraft(&r);
  }
  aiRefillPlayerStrength(plane);
  player_.reset(new PlayerPilot(&r));
  player_->side = gOwnCountry;
  if (aiRegisterPilot(player_.get()) < 0) return nullptr;
  player_->Configure();
  return player_.get();
}

void AiLab::Step() {
  // The clock moves first, so that pilots and weapons work with the new frame's time.
  gClock.nowMs += 40;
  gClock.frameMs = 40;
  if (player_) {
    PlaneRecord& r = gOwnPlane;
    // At 250 mph due north y grows by about 14.7 ft a step.
    for (int i = 0; i < 3; i++) r.position[i] += playerVelocity_[i] * 0.04;
    plSetShapeFromFlight(&r, r.position, r.attitude);
    player_->Update(0.04);
  }
  // The drones act after the player has moved and before the weapons update, so wpUpdate meets the
  // positions of this frame.
  for (LabDrone& d : drones_) {
    d.pilot->Update(0.04);
    // A drone no longer alive stops counting, so its fall does not spoil the lowest height it flew
    // at.
    if (d.pilot->IsAlive()) {
      float agl = d.model->GetAltitudeAboveGround();
      if (agl < d.lowest) d.lowest = agl;
    }
  }
  wpUpdate();
  fxUpdate();
  // Counted last, so console lines written during a step carry the time at its beginning: those of
  // the first step read 0.00.
  steps_++;
}

float AiLab::SlotDistance(const AiPilot& p) {
  // A pilot outside formation mode, or with member number 0 or less, has no slot to measure and
  // yields 0.
  if (p.mode != kModeFormation || p.formationMember <= 0) return 0;
  Vec3 slot;
  aiFormationSlot(p.formationNumber, p.formationMember, &slot);
  // The slot comes back unscaled; the pilot's own spacing stretches it before it is turned into a
  // world position relative to the aircraft followed.
  slot = Vec3(slot.x * p.formationSpacing, slot.y * p.formationSpacing, slot.z * p.formationSpacing);
  Attitude3 at, own;
  aiPilotPointToWorld(p.formationTrack.targetId, slot, &at);
  Point3 attitude;
  const_cast<AiPilot&>(p).GetPositionAttitude(&own, &attitude);
  return aiDistance(at, own);
}

float AiLab::RangeOf(const AiPilot& p) {
  switch (p.mode) {
    case kModeFormation:
      return SlotDistance(p);
    case kModeNavigate:
    case kModeAirshow:
      return p.waypointTrack.range;
    case kModeNone:
      return 0;
    // The remaining modes take the range from the current target's geometry, so p.current has to
    // be set in them.
    default:
      return p.current->geometry.range;
  }
}

void AiLab::PrintHeader(FILE* out) {
  fputs(
      "time_s,drone,type,side,x_ft,y_ft,altitude_ft,agl_ft,pitch_deg,roll_deg,heading_deg,speed_mph,maneuver,"
      "target,range_ft,shots,hits,alive\n",
      out);
}

void AiLab::PrintRows(FILE* out) {
  auto row = [&](int index, AiPilot& p, int shots, int hits) {
    Attitude3 pos;
    Point3 a;
    p.GetPositionAttitude(&pos, &a);
    double agl = pos.z - GroundAt(pos.x, pos.y);
    const PlaneModel* m = p.model;
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 below. A heading of
    // 359.996 would print as 360.00 and is written as 0 instead.
    double heading = fmod(p.model->GetYaw() * kDegree, 360.0);
    if (heading < 0) heading += 360;
    if (std::round(heading * 100) / 100 >= 360) heading = 0;
    // The dash keeps the CSV column from being empty.
    const char* stack = p.status && *p.status ? p.status : "-";
    // Without a mode or on a route there is no target, and p.current is not read for one.
    int32_t target = p.mode == kModeNone || p.mode == kModeNavigate ? -1 : p.current->targetId;
    (void)m;
    fprintf(out, "%.2f,%d,%s,%d,%.1f,%.1f,%.1f,%.1f,%.2f,%.2f,%.2f,%.1f,%s,%d,%.1f,%d,%d,%d\n", Time(), index,
            p.PlaneName(), p.side, pos.x, pos.y, pos.z, agl, p.model->GetPitch() * kDegree,
            p.model->GetRoll() * kDegree, heading, p.model->GetSpeed() / kMph, stack, target < 0 ? -1 : target,
            RangeOf(p), shots, hits, p.IsAlive());
  };
  for (int i = 0; i < Count(); i++) {
    LabDrone& d = drones_[i];
    int shots = d.pilot->shotsFired;
    // The gunners' shots are added because hits also counts what the gunners scored; the two
    // columns then compare.
    for (int g = 0; g < d.pilot->GunnerCount(); g++) shots += d.pilot->GunnerAt(g)->shots;
    row(i, *d.pilot, shots, d.hits);
  }
  // The player's row comes last, with the index after the last drone and zeros for shots and hits,
  // which are not tallied for it.
  if (player_) row(Count(), *player_, 0, 0);
}
