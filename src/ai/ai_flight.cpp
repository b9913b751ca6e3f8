// A flight's members, route, registry and state machine.
#include "ai/ai_flight.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ai/aircraft_type.h"
#include "ai/ai_clock.h"
#include "ai/ai_random.h"
#include "ai/formations.h"
#include "ai/pilot_registry.h"

namespace {

// Slots below count can be null once a flight leaves, so each walk over them tests for that. Ids
// only count up until the registry is cleared, so an old id does not find the flight that later
// takes over the slot.
struct FlightRegistry {
  oFlite* flights[kMaxFlights] = {};
  int count = 0;  // one past the highest slot used
  int32_t nextId = 0;
  oFlite* player = nullptr;
};
FlightRegistry gFlights;

constexpr float kSurfaceAttackRange = 24000;
constexpr float kAttackPassRange = 6000;
constexpr float kAttackPassAngle = 2.3561946f;  // 135 degrees
constexpr float kTakeoffSpeed = 43.9998f;       // ft/s
constexpr float kClimbOutMargin = 200;          // feet below the waypoint's altitude
constexpr float kNextApproachHeight = 500;      // feet above the ground

// Altitude is left out, and the result stays squared to spare the root: limits compared with it
// must be squared too, as 22,000 feet is 484,000,000.
float horizontalSquared(const Attitude3& a, const Attitude3& b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

Attitude3 positionOf(AiPilot* p) {
  Attitude3 at;
  Point3 attitude;
  if (p) p->GetPositionAttitude(&at, &attitude);
  return at;
}

// Engage mode alone is not enough: a pilot whose target is gone counts as free for a new one.
bool fighting(AiPilot* p) { return p->mode == kModeEngage && p->CurrentTargetPresent(); }

}  // namespace

// A capacity of zero or less becomes 3. At most 8 characters of the name are copied, so the zeroed
// ninth byte still ends the string.
oFlite::oFlite(int cap, const char* flightName) : capacity(cap > 0 ? cap : 3) {
  members_ = new MemberState[capacity];
  if (flightName) strncpy(name, flightName, sizeof name - 1);
}

// The members go first because their release uses the flight's id to find the flights that target
// it, and Unregister resets that id to -1.
oFlite::~oFlite() {
  ReleaseMembers();
  Unregister();
  delete[] members_;
}

AiPilot* oFlite::Member(int index) const {
  return index >= 0 && index < memberCount ? members_[index].pilot : nullptr;
}

PlaneModel* oFlite::MemberModel(int index) const {
  return index >= 0 && index < memberCount ? members_[index].model : nullptr;
}

const Waypoint* oFlite::WaypointAt(int index) const {
  return index >= 0 && index < WaypointCount() ? &waypoints_[index] : nullptr;
}

int oFlite::HasMember(int32_t pilotId) const {
  for (int i = 0; i < memberCount; i++)
    if (members_[i].pilot && members_[i].pilot->id == pilotId) return 1;
  return 0;
}

// Counts afresh, so it also holds for a flight whose liveCount has not been brought up to date by
// Update.
int oFlite::CountLive() const {
  int n = 0;
  for (int i = 0; i < memberCount; i++)
    if (members_[i].pilot && members_[i].pilot->IsAlive()) n++;
  return n;
}

AiPilot* oFlite::LiveWingman() const {
  if (!playerFlight) return nullptr;
  for (int i = 0; i < memberCount; i++) {
    AiPilot* p = members_[i].pilot;
    if (p && !p->IsPlayer() && p->IsAlive()) return p;
  }
  return nullptr;
}

// On 0 nothing has been taken over and the caller still owns both objects. The aircraft type is
// set on the model before the pilot is attached to it and configured.
int oFlite::AddMember(AiPilot* pilot, PlaneModel* model) {
  if (!pilot || memberCount >= capacity) return 0;
  if (model && aircraft) model->type = aircraft;
  aiRegisterPilot(pilot);
  if (model) pilot->AttachModel(model);
  pilot->Configure();
  members_[memberCount].pilot = pilot;
  members_[memberCount].model = model;
  members_[memberCount].pending = 0;
  memberCount++;
  return 1;
}

// This sets playerFlight, which Register reads to note the player's flight, so the player must be
// added before the flight is registered.
int oFlite::AddPlayerMember(AiPilot* pilot) {
  if (!pilot || memberCount >= capacity) return 0;
  pilot->SetPlayerFlag(1);
  pilot->side = side;
  aiRegisterPilot(pilot);
  pilot->Configure();
  playerFlight = 1;
  playerIndex = memberCount;
  members_[memberCount].pilot = pilot;
  members_[memberCount].model = nullptr;
  memberCount++;
  return 1;
}

void oFlite::AddWaypoint(const Waypoint& w) { waypoints_.push_back(w); }

// ---- The registry ----

int32_t oFlite::Register() {
  if (id >= 0) return id;
  // An emptied slot is reused before the used range grows; -1 is returned only when all 256 slots
  // are taken.
  int slot = -1;
  for (int i = 0; i < gFlights.count && slot < 0; i++)
    if (!gFlights.flights[i]) slot = i;
  if (slot < 0) {
    if (gFlights.count >= kMaxFlights) return -1;
    slot = gFlights.count++;
  }
  gFlights.flights[slot] = this;
  id = gFlights.nextId++;
  if (playerFlight) gFlights.player = this;
  return id;
}

// The slot is emptied in place and count stays as it is, so the other flights keep their indexes,
// even if this is called inside a walk over the registry.
void oFlite::Unregister() {
  for (int i = 0; i < gFlights.count; i++)
    if (gFlights.flights[i] == this) gFlights.flights[i] = nullptr;
  if (gFlights.player == this) gFlights.player = nullptr;
  id = -1;
}

// The flights are not deleted. Their ids return to -1 so that they can register again, and
// numbering restarts at 0.
void oFlite::ClearRegistry() {
  for (int i = 0; i < gFlights.count; i++)
    if (gFlights.flights[i]) gFlights.flights[i]->id = -1;
  gFlights = FlightRegistry{};
}

// Negative ids are refused because -1 stands for no flight, as in an unset targetFlight.
oFlite* oFlite::FindById(int32_t flightId) {
  if (flightId < 0) return nullptr;
  for (int i = 0; i < gFlights.count; i++)
    if (gFlights.flights[i] && gFlights.flights[i]->id == flightId) return gFlights.flights[i];
  return nullptr;
}

oFlite* oFlite::FindByName(const char* flightName) {
  if (!flightName) return nullptr;
  for (int i = 0; i < gFlights.count; i++)
    if (gFlights.flights[i] && !strcmp(gFlights.flights[i]->name, flightName)) return gFlights.flights[i];
  return nullptr;
}

oFlite* oFlite::FlightOfPilot(int32_t pilotId) {
  for (int i = 0; i < gFlights.count; i++)
    if (gFlights.flights[i] && gFlights.flights[i]->HasMember(pilotId)) return gFlights.flights[i];
  return nullptr;
}

int oFlite::RegisteredCount() { return gFlights.count; }
// An index in range can still give null, for a slot whose flight has left.
oFlite* oFlite::RegisteredAt(int index) { return index >= 0 && index < gFlights.count ? gFlights.flights[index] : nullptr; }
oFlite* oFlite::PlayerFlight() { return gFlights.player; }

// ---- Leaders and form-up ----

AiPilot* oFlite::ElectLeader(int index) {
  if (memberCount <= 0) return nullptr;
  if (index < 0 || index >= memberCount) index = 0;
  // With four members and index 2 the order tried is 2, 3, 0, 1. An index outside the flight
  // starts at 0, which lets callers pass one past the last member.
  for (int step = 0; step < memberCount; step++) {
    int i = (index + step) % memberCount;
    AiPilot* p = members_[i].pilot;
    if (p && p->IsAlive()) return p;
  }
  return nullptr;
}

// A pilot who is not a member also gives 0, so callers pass one they took from this flight.
static int indexOf(const oFlite& f, const AiPilot* p) {
  for (int i = 0; i < f.MemberCount(); i++)
    if (f.Member(i) == p) return i;
  return 0;
}

// Elects the leader, places the other computer pilots round it and then starts the first waypoint.
// Without a live leader or a route it stops early and moves nobody.
void oFlite::InitFormation() {
  liveCount = 0;
  leaderIndex = 0;
  attacked = 0;
  for (int i = 0; i < memberCount; i++) {
    members_[i].pending = 0;
    if (members_[i].pilot && members_[i].pilot->IsAlive()) liveCount++;
  }
  leader = ElectLeader(0);
  if (!leader) return;
  leaderIndex = indexOf(*this, leader);
  leader->Log("Assigned leader");
  if (waypoints_.empty()) return;
  currentWaypoint = 0;
  const Waypoint& w = waypoints_[0];
  Attitude3 at;
  Point3 attitude;
  leader->GetPositionAttitude(&at, &attitude);
  // A takeoff leader is moved to the site before the others are placed, since their slots are
  // worked out from where the leader is.
  if (w.type == kWaypointTakeoff) {
    if (RefFrame* site = aiFindSitePoint(w.name, w.values[0])) {
      site->GetFrame(&at, &attitude);
      leader->SetPositionAttitude(at, attitude);
    }
  }
  for (int i = 0; i < memberCount; i++) {
    AiPilot* p = members_[i].pilot;
    if (!p || p == leader || p->IsPlayer()) continue;
    Vec3 slot, world;
    // The slot is an offset in the leader's frame, scaled by 120 and then turned into a world
    // point. The pilots share the leader's attitude, so the flight starts out facing one way.
    aiFormationSlot(w.formation, i, &slot);
    aiVecScale(&slot, 120);
    aiPilotPointToWorld(leader->id, slot, &world);
    p->SetPositionAttitude(world, attitude);
  }
  leader->Log("oFlite::Initing Formation");
  StartWaypoint();
}

// Takeoff and landing orders go to each live member. For other types only the leader gets the
// waypoint, and the rest are told to keep formation on it.
void oFlite::StartWaypoint() {
  if (waypoints_.empty()) return;
  if (currentWaypoint < 0 || currentWaypoint >= WaypointCount()) currentWaypoint = 0;
  const Waypoint& w = waypoints_[currentWaypoint];
  // The index of the member whose turn it is to take off or land; each waypoint starts again from
  // the first.
  orderIndex = 0;
  if (w.type == kWaypointTakeoff) {
    for (int i = 0; i < memberCount; i++)
      if (AiPilot* p = members_[i].pilot; p && p->IsAlive()) p->TakeoffTo(w);
    state = kFlightTakingOff;
    waypointType = w.type;
    return;
  }
  if (w.type == kWaypointLand) {
    RefFrame* site = aiFindSitePoint(w.name, w.values[0]);
    Attitude3 point;
    Point3 angles;
    if (site) site->GetFrame(&point, &angles);
    for (int i = 0; i < memberCount; i++)
      if (AiPilot* p = members_[i].pilot; p && p->IsAlive()) p->LandAt(w, site ? &point : nullptr);
    state = kFlightLanding;
    waypointType = w.type;
    return;
  }
  if (!leader) return;
  if (w.type == kWaypointAirshow)
    leader->AirshowAt(w);
  else
    leader->NavigateTo(w);
  // Followers are numbered by those alive, so losses leave no gap. With member 0 leading, 1 dead
  // and 2 the player, the player uses up place 1 without being ordered there and member 3 gets
  // place 2.
  int n = 1;
  for (int i = 0; i < memberCount; i++) {
    AiPilot* p = members_[i].pilot;
    if (!p || p == leader || !p->IsAlive()) continue;
    if (!p->IsPlayer()) p->SetFormationTarget(leader->id, n, w.formation);
    n++;
  }
  state = kFlightEnRoute;
  waypointType = w.type;
  // The escort's answer to an attack: 0 flies on, 1 evades, 2 fights back. A value outside that
  // range becomes 1.
  if (w.type == kWaypointEscort) reactionMode = w.values[0] >= 0 && w.values[0] <= 2 ? w.values[0] : 1;
}

// The route is a loop: after the last of three waypoints, index 2 goes to 0.
void oFlite::NextWaypoint() {
  if (waypoints_.empty()) return;
  currentWaypoint = (currentWaypoint + 1) % WaypointCount();
  if (leader) leader->Log("new waypoint");
  StartWaypoint();
}

// The state is set here as well because StartWaypoint returns early without a route or a leader,
// which would leave the flight in its old state.
void oFlite::restartWaypoint() {
  state = kFlightEnRoute;
  StartWaypoint();
}

void oFlite::allDisengage() {
  for (int i = 0; i < memberCount; i++)
    if (AiPilot* p = members_[i].pilot; p && !p->IsPlayer()) p->Disengage();
}

// ---- The frame ----

void oFlite::Update(double dt) {
  // Both counts are rebuilt each frame while the members update, and the state code below relies
  // on them. Dead members are still updated but not counted.
  liveCount = withTargets = 0;
  for (int i = 0; i < memberCount; i++) {
    AiPilot* p = members_[i].pilot;
    if (!p) continue;
    p->Update(dt);
    if (p->IsAlive()) {
      liveCount++;
      if (fighting(p)) withTargets++;
    }
  }
  if (liveCount > 0) {
    // The search starts at the present leader, who therefore keeps the lead while alive; otherwise
    // the next live member takes over.
    AiPilot* elected = ElectLeader(leaderIndex);
    if (elected != leader) {
      leader = elected;
      leaderIndex = indexOf(*this, leader);
      leader->Log("Assigned leader");
      // A new leader has not been given the waypoint, so it is started again. During a fight or
      // after an attack it is not, as that would pull the flight out of that state.
      if (state != kFlightFighting && state != kFlightAfterAttack) restartWaypoint();
    }
    // Must come before the state code, which measures its ranges from this position.
    leaderPosition = positionOf(leader);
    updateByState(dt);
    if (withTargets > 0 && state == kFlightEnRoute && leader && leader->gun.trigger) handOnThreats();
  } else {
    leader = nullptr;
  }
  if (playerFlight) CheckSix();
  // A computer flight hit by the player turns on the player's flight unless it is already fighting
  // it. Escorts are left out because escortLeg picks their answer by reactionMode.
  if (!playerFlight && waypointType != kWaypointEscort && attacked) {
    AiPilot* attacker = aiFindAiPilot(attackerId);
    oFlite* theirs = oFlite::PlayerFlight();
    if (attacker && attacker->IsPlayer() && theirs && theirs != this &&
        !(state == kFlightFighting && targetFlight == theirs->id))
      EngageFlight(theirs);
  }
  // A hit counts for one update only, and is cleared last because both the escort code and the
  // test above read it.
  attacked = 0;
}

// Needs a non-null leader, which Update ensures by calling it only with a live member.
void oFlite::updateByState(double dt) {
  switch (state) {
    case kFlightEnRoute: {
      switch (waypointType) {
        case kWaypointNavigate:
        case kWaypointAirshow:
          // A leading player is not moved on by range; the route advances only under a computer
          // leader.
          if (!leader->IsPlayer() && leader->WaypointRange() < kWaypointReached) NextWaypoint();
          break;
        case kWaypointSweep:
          ClosestEnemyFlight();
          break;
        case kWaypointIntercept: {
          // The target is looked up by name on each frame, so the flight stays en route until a
          // flight of that name is registered and has someone alive.
          oFlite* t = FindByName(waypoints_[currentWaypoint].name);
          if (t && t->CountLive() > 0) {
            targetFlight = interceptFlight = t->id;
            if (AiPilot* theirLeader = t->ElectLeader(t->leaderIndex)) leader->Intercept(theirLeader->id);
            state = kFlightIntercepting;
          }
          break;
        }
        case kWaypointHunt: {
          PilotBase* base = aiPlayerPilot();
          AiPilot* player = base ? aiFindAiPilot(base->id) : nullptr;
          if (player && horizontalSquared(positionOf(player), leaderPosition) < engageRangeSquared) {
            state = kFlightHunting;
            for (int i = 0; i < memberCount; i++)
              if (AiPilot* p = members_[i].pilot; p && p->IsAlive() && !p->IsPlayer()) p->EngageTarget(player->id);
          }
          break;
        }
        case kWaypointEscort:
          escortLeg();
          break;
        default:
          if (waypointType >= kWaypointAttackFirst && waypointType <= kWaypointAttackLast) {
            const Waypoint& w = waypoints_[currentWaypoint];
            // Only the leader is sent at the surface target, once it comes within 24,000 feet of
            // the waypoint.
            if (aiDistance(leaderPosition, w.position) < kSurfaceAttackRange) {
              state = kFlightAttacking;
              leader->AttackSurfaceTarget(w.values[0], 8, &w.position);
            }
          }
          break;
      }
      break;
    }
    // Only the leader chases here. The whole flight engages once the leader has its target present
    // and in range; if the target flight is gone, the waypoint starts over and may find another of
    // that name.
    case kFlightIntercepting: {
      oFlite* t = FindById(targetFlight);
      if (!t || t->CountLive() <= 0) {
        restartWaypoint();
      } else if (leader->CurrentTargetBeyondRange()) {
        // Too far to fight yet: keep closing.
      } else if (leader->CurrentTargetPresent()) {
        EngageFlight(t);
      }
      break;
    }
    case kFlightFighting:
      Fight();
      break;
    case kFlightAttacking:
      AttackTarget();
      break;
    case kFlightTakingOff:
      LandingSequence();
      break;
    case kFlightAfterAttack:
      // Only an escort told to fly on moves to its next waypoint from this state; one that evaded
      // does not.
      if (reactionMode == 0 && !leader->IsPlayer() && leader->WaypointRange() < kWaypointReached) NextWaypoint();
      break;
    case kFlightLanding: {
      const Waypoint& w = waypoints_[currentWaypoint];
      // Nobody is called in before the waypoint's start time. After that members approach in turn,
      // the next one when the present one is down to 500 feet above the ground. Past the last
      // member the lookup gives null and the sequence ends.
      if (gAiClock.totalSeconds < w.startTime) break;
      AiPilot* p = Member(orderIndex);
      if (!p) break;
      p->StartApproachRadio(1);
      if (members_[orderIndex].model && members_[orderIndex].model->GetAltitudeAboveGround() <= kNextApproachHeight)
        orderIndex++;
      break;
    }
    default:
      break;
  }
  (void)dt;
}

void oFlite::escortLeg() {
  // Arrival is tested before the attack, so a hit noted on the frame the waypoint is reached gets
  // no answer.
  if (!leader->IsPlayer() && leader->WaypointRange() < kWaypointReached) {
    NextWaypoint();
    return;
  }
  if (!attacked) return;
  oFlite* theirs = FlightOfPilot(attackerId);
  switch (reactionMode) {
    case 0:
      state = kFlightAfterAttack;
      break;
    case 1:
      state = kFlightAfterAttack;
      for (int i = 0; i < memberCount; i++)
        if (AiPilot* p = members_[i].pilot; p && p->IsAlive() && !p->IsPlayer()) p->Evade(attackerId);
      break;
    default:
      if (theirs && theirs != this) EngageFlight(theirs);
      break;
  }
}

// Gives each fighting member's target to the other live computer pilots as a contact, so they
// learn of enemies they have not found themselves.
void oFlite::handOnThreats() {
  for (int i = 0; i < memberCount; i++) {
    AiPilot* shooter = members_[i].pilot;
    if (!shooter || !shooter->IsAlive() || !fighting(shooter)) continue;
    for (int j = 0; j < memberCount; j++) {
      AiPilot* p = members_[j].pilot;
      if (p && p != shooter && p->IsAlive() && !p->IsPlayer()) p->AddContact(shooter->CurrentTargetId());
    }
  }
}

// Collects the live flights of other sides whose leader is within engage range and picks one at
// random, not the nearest. The list cannot overflow, having as many places as the registry.
void oFlite::ClosestEnemyFlight() {
  oFlite* near[kMaxFlights];
  int n = 0;
  for (int i = 0; i < gFlights.count; i++) {
    oFlite* f = gFlights.flights[i];
    if (!f || f == this || f->side == side || f->CountLive() <= 0) continue;
    AiPilot* theirLeader = f->ElectLeader(f->leaderIndex);
    if (!theirLeader) continue;
    if (horizontalSquared(positionOf(theirLeader), leaderPosition) < engageRangeSquared) near[n++] = f;
  }
  if (n == 0) return;
  EngageFlight(n == 1 ? near[0] : near[aiRandomInt(0, n - 1)]);
}

// Spreads the attackers over the live enemies in turn. Against two enemies, three attackers get 0,
// 1 and 0 again, since the index past the last member wraps. A target with nobody alive leaves the
// state untouched.
void oFlite::EngageFlight(oFlite* target) {
  if (!target || target->CountLive() <= 0) return;
  state = kFlightFighting;
  targetFlight = target->id;
  int next = 0;
  bool reported = false;
  for (int i = 0; i < memberCount; i++) {
    AiPilot* p = members_[i].pilot;
    if (!p || !p->IsAlive() || p->IsPlayer()) continue;
    AiPilot* enemy = target->ElectLeader(next);
    if (!enemy) break;
    next = indexOf(*target, enemy) + 1;
    p->EngageTarget(enemy->id);
    // One report per engagement is enough, given as seen from the first attacker.
    if (playerFlight && !reported) {
      RadioReport(enemy, p, 1);
      reported = true;
    }
  }
}

// Ends the fight when the target flight is gone, and otherwise gives members without a target the
// first live enemy. With a timer set they wait in formation before going in.
void oFlite::Fight() {
  oFlite* target = FindById(targetFlight);
  if (!target || target->CountLive() <= 0) {
    allDisengage();
    restartWaypoint();
    return;
  }
  AiPilot* first = target->ElectLeader(0);
  if (!first) return;
  auto engage = [&](AiPilot* p) {
    p->EngageTarget(first->id);
    // The player's wingman reports an attacker coming for the player.
    if (first->IsPlayer() && !playerFlight)
      if (oFlite* theirs = PlayerFlight()) theirs->RadioReport(p, first, 2);
  };
  for (int i = 0; i < memberCount; i++) {
    MemberState& m = members_[i];
    AiPilot* p = m.pilot;
    if (!p || !p->IsAlive() || p->IsPlayer() || fighting(p)) continue;
    // Without a timer, free members go in at once.
    if (timerValue <= 0) {
      engage(p);
      continue;
    }
    if (!m.pending) {
      m.pending = 1;
      m.clock = 0;
      // A leader who is not fighting returns to the route so that the waiting members have someone
      // to follow.
      if (leader && !leader->IsPlayer() && !fighting(leader) && WaypointCount() > 0)
        leader->NavigateTo(waypoints_[currentWaypoint]);
      if (p != leader && leader) p->SetFormationTarget(leader->id, i, WaypointCount() ? waypoints_[currentWaypoint].formation : 0);
      continue;
    }
    // Time adds up from the pilot's own frame time. With timerValue 5 the member joins the
    // formation on the first frame and attacks once five seconds have gathered.
    m.clock += p->dt;
    if (m.clock >= timerValue) {
      m.pending = 0;
      engage(p);
    }
  }
}

void oFlite::AttackTarget() {
  if (waypointType != 7 || !leader) return;
  const SurfaceTrack& t = leader->surfaceTrack;
  // Both tests must hold before the flight moves on: at 7,000 feet with the target 140 degrees off
  // it does, at 5,000 feet with the same angle it does not.
  if (t.range >= kAttackPassRange && fabsf(t.angles.z) > kAttackPassAngle) NextWaypoint();
}

// Runs the takeoff: updateByState calls it each frame while the flight is taking off. After the
// start time members go one by one, and the route continues when those alive have climbed out.
void oFlite::LandingSequence() {
  const Waypoint& w = waypoints_[currentWaypoint];
  if (gAiClock.totalSeconds < w.startTime) return;
  if (orderIndex < memberCount) {
    AiPilot* p = members_[orderIndex].pilot;
    PlaneModel* m = members_[orderIndex].model;
    if (p) p->StartTakeoffRadio(1);
    // The next member starts once this one is faster than about 44 feet per second. A dead member,
    // or one without a model such as the player, is passed over so that it does not hold up the
    // queue.
    if (!p || !p->IsAlive() || !m || m->GetSpeed() > kTakeoffSpeed) orderIndex++;
    return;
  }
  for (int i = 0; i < memberCount; i++) {
    AiPilot* p = members_[i].pilot;
    // One live member still too low keeps the flight here; for a waypoint at 3,000 feet the limit
    // is 2,800.
    if (p && p->IsAlive() && p->Altitude() < w.altitude - kClimbOutMargin) return;
  }
  NextWaypoint();
}

// Warns the player of an enemy closing in, using the player's own contacts. It needs both a live
// wingman to speak and a registered player pilot.
void oFlite::CheckSix() {
  AiPilot* wing = LiveWingman();
  PilotBase* base = aiPlayerPilot();
  AiPilot* player = base ? aiFindAiPilot(base->id) : nullptr;
  if (!wing || !player) return;
  int32_t threat = -1;
  for (TargetEntry* e = player->contacts.First(); e && threat < 0; e = player->contacts.Next()) {
    AiPilot* p = aiFindAiPilot(e->id);
    // A contact is a threat only if it is engaging and its target is the player; being near is not
    // enough.
    if (!p || !p->IsAlive() || !p->IsEngagingTrack() || p->CurrentTargetId() != player->id) continue;
    TargetGeometry g;
    player->RelativeGeometry(p->id, &g);
    if (g.range <= kCheckSixRange) threat = p->id;
  }
  if (threat < 0) {
    checkSix = 0;
    return;
  }
  // The call is made once per threat. It comes again for a different pilot, or for the same one
  // after a frame with no threat has cleared checkSix.
  if (!checkSix || threat != lastThreat) {
    wing->Radio(side, "Check Your Six !!");
    lastThreat = threat;
  }
  checkSix = 1;
}

// Says nothing about the player, for a flight that is not the player's, or when no wingman lives
// to speak.
void oFlite::RadioReport(AiPilot* reported, AiPilot* listener, int kind) {
  if (!reported || !listener || reported->IsPlayer() || !playerFlight) return;
  AiPilot* wing = LiveWingman();
  if (!wing) return;
  static const char* const kClock[12] = {"12:00", "1:00", "2:00", "3:00", "4:00",  "5:00",
                                         "6:00",  "7:00", "8:00", "9:00", "10:00", "11:00"};
  TargetGeometry g;
  listener->RelativeGeometry(reported->id, &g);
  // Clockwise from the nose.
  float bearing = -g.targetAngles.z;
  // Brings the bearing into one full turn, which is then cut into twelve parts and rounded down:
  // 85 degrees gives hour 2, and -90 becomes 270, hour 9. Rounding in the addition can reach a
  // full turn, hence the limit of 11 below.
  if (bearing < 0) bearing += kAiTwoPi;
  int hour = (int)(bearing * 12 / kAiTwoPi);
  if (hour > 11) hour = 11;
  if (hour < 0) hour = 0;
  char distance[16];
  // Distance is spoken in units of 300, so a range of 6,000 reads 20.
  snprintf(distance, sizeof distance, "%2.0f", g.range / 300);
  float climb = reported->Altitude() - listener->Altitude();
  const char* height = climb > 400 ? ", high" : climb < -400 ? ", low" : "";
  wing->Radio(side, "%s at %s, D%s %s", kind == 1 ? "Cons" : "Bandit", kClock[hour], distance, height);
}

// Only notes the hit; the flight answers in its next Update. With several hits before then, the
// last attacker is the one remembered.
void oFlite::MarkAttacked(int32_t attacker) {
  attacked = 1;
  attackerId = attacker;
}

void oFlite::ReleaseMembers() {
  for (int i = 0; i < memberCount; i++)
    if (AiPilot* p = members_[i].pilot) p->Disengage();
  // Flights that target this one are sent back to their route before its pilots are deleted. The
  // id test keeps an unregistered flight, whose id is -1, from matching those that have no target.
  for (int i = 0; i < gFlights.count; i++) {
    oFlite* f = gFlights.flights[i];
    if (!f || f == this || id < 0 || f->targetFlight != id) continue;
    f->allDisengage();
    f->targetFlight = -1;
    f->restartWaypoint();
  }
  for (int i = 0; i < memberCount; i++) {
    MemberState& m = members_[i];
    if (m.pilot) {
      // The pilot leaves the registry before it is deleted, so that lookups by id cannot return a
      // dead pointer.
      aiUnregisterPilot(m.pilot);
      m.pilot->Destroy();
      delete m.pilot;
    }
    delete m.model;
    m = MemberState{};
  }
  // With no members left a second call deletes nothing, which lets the destructor run after an
  // explicit release.
  memberCount = 0;
  playerIndex = -1;
  leader = nullptr;
  liveCount = 0;
}
