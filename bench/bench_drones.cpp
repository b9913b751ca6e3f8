// The computer pilots' share of a 40 ms frame: 64 drones, each with a pilot
// whose maneuver stack sets its control holds, flown one frame by the drone
// physics with the holds acting inside every sub-step. The reference in the
// same run is the player's flight model stepping 64 times (one aircraft's
// 40 ms step each), so the figure to read is the ratio of the two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ai/ai_reset.h"
#include "ai/control_holds.h"
#include "ai/drone_model.h"
#include "ai/pilot_base.h"
#include "core/clock.h"
#include "flight/flight_start.h"
#include "flight/fm_step.h"
#include "flight/misc_file.h"
#include "flight/surface.h"
#include "lab.h"

namespace {

const int kDrones = 64;
const char* const kTypes[] = {"SPIT5", "P51", "F6F5", "ZERO", "B17", "JU88A", "ME262", "BF109E"};

// A pilot that keeps a turning fight on its stack: every update its top
// entry aims the aircraft through the holds.
class BenchPilot : public PilotBase {
 public:
  DroneModel* model = nullptr;
  ControlHolds holds;
  void RunManeuver(ManeuverEntry* e) override {
    if (e->level != top) return;
    e->phase = (e->phase + 1) % 50;
    holds.AimHold(model, 0.05f, e->phase < 25 ? 0.3f : -0.3f, 1.0f);
    holds.speedHold = {1, 400, 0, 1, 0, 0};
  }
};

struct Fleet {
  std::vector<std::unique_ptr<AircraftType>> types;
  std::vector<std::unique_ptr<DroneModel>> drones;
  std::vector<std::unique_ptr<BenchPilot>> pilots;
};

void openData() {
  static bool open;
  if (open) return;
  if (chdir(TV_GAME_DIR) != 0) {
    fprintf(stderr, "bench_drones: no program folder %s\n", TV_GAME_DIR);
    exit(1);
  }
  pdLoadMisc();
  open = true;
}

Fleet* fleet() {
  static Fleet* f;
  if (f) return f;
  openData();
  aiResetForTests();
  fmSetFlatWorld(1, 0.0, 3);
  f = new Fleet;
  gClock.nowMs = 40000;
  for (int i = 0; i < kDrones; i++) {
    const char* name = kTypes[i % 8];
    int plane = fcFindPlaneType(name);
    f->types.emplace_back(new AircraftType(name, plane));
    DroneInit init = {};
    init.velocity[1] = 450;
    init.worldPosition[0] = 120 * 3000 * (i % 8);
    init.worldPosition[1] = 120 * (8000 + 500 * (i / 8));
    init.planeNumber = plane;
    f->drones.emplace_back(new DroneModel(init, f->types.back().get()));
    f->drones.back()->Reset();
    f->drones.back()->Update(0);
    BenchPilot* p = new BenchPilot;
    p->model = f->drones.back().get();
    p->PushManeuver(12, 0, 0, 0, 0);  // ENGAGE
    p->PushManeuver(18, 0, 0, 0, 0);  // GUN_ATTACK above it
    f->pilots.emplace_back(p);
  }
  return f;
}

void BM_DroneFrame64(benchmark::State& state) {
  Fleet* f = fleet();
  for (auto _ : state) {
    gClock.nowMs += 40;
    for (int i = 0; i < kDrones; i++) {
      BenchPilot* p = f->pilots[i].get();
      p->SetTimeStep(0.04);
      p->RunStack();
      p->holds.Attach(f->drones[i].get());
      f->drones[i]->Update(0.04);
    }
  }
  benchmark::DoNotOptimize(f->drones[0]->GetAltitude());
  state.SetItemsProcessed(state.iterations() * kDrones);
}
BENCHMARK(BM_DroneFrame64)->Unit(benchmark::kMicrosecond);

void BM_FlightModelSteps64(benchmark::State& state) {
  openData();
  LabSetup setup;
  setup.plane = "SPIT5";
  setup.altitude = 8000;
  setup.speedMph = 300;
  std::string why;
  if (!labStart(setup, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  int steps = 0;
  for (auto _ : state) {
    // A fresh air start every 2 minutes of flight, so that the reference
    // always flies (fuel and altitude last far longer than that).
    if (steps >= 3000) {
      state.PauseTiming();
      labStart(setup, &why);
      steps = 0;
      state.ResumeTiming();
    }
    for (int i = 0; i < kDrones; i++) fmStep(FmInputs{});
    steps += kDrones;
  }
  state.SetItemsProcessed(state.iterations() * kDrones);
}
BENCHMARK(BM_FlightModelSteps64)->Unit(benchmark::kMicrosecond);

}  // namespace
