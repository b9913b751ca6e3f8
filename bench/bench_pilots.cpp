// The computer pilots of a full sky: 31 drones over the generated terrain,
// fighting in pairs, navigating and flying formation, each with its pilot
// (target evaluation, maneuver stack, control holds) and its drone model.
// The figure is one 40 ms frame of all 31 pilots, read as the ratio to the
// same 31 drone models stepped alone (no pilot, no holds) in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai_lab.h"
#include "core/clock.h"

namespace {

const int kDrones = 31;
const int kRestartSteps = 1500;  // a fresh sky every minute of flight

AiLab& sky() {
  static AiLab* lab;
  if (!lab) {
    std::string why;
    if (!AiLab::Open(TV_GAME_DIR, &why)) {
      fprintf(stderr, "bench_pilots: %s\n", why.c_str());
      exit(1);
    }
    lab = new AiLab;
  }
  return *lab;
}

// 12 fighting pairs, a leader with 4 wingmen, and 2 bombers flying on.
void fill(AiLab& lab) {
  lab.Start(1);
  const char* fighters[] = {"SPIT5", "P51", "F6F5", "ZERO", "BF109E", "CAMEL"};
  for (int pair = 0; pair < 12; pair++) {
    LabStart a, b;
    a.x = b.x = -30000 + 5000.0 * pair;
    a.y = -20000, b.y = -12000;
    a.altitude = b.altitude = 8000 + 300 * pair;
    b.heading = 180;
    const char* type = fighters[pair % 6];
    DronePilot* p = lab.AddDrone(type, 1, a);
    DronePilot* q = lab.AddDrone(type, 2, b);
    p->EngageTarget(q->id);
    q->EngageTarget(p->id);
  }
  LabStart lead;
  lead.x = 40000, lead.altitude = 10000;
  DronePilot* leader = lab.AddDrone("B17", 1, lead);
  Waypoint w;
  w.position = Attitude3(40000, 200000, 10000);
  w.altitude = 10000;
  w.speed = 200;
  leader->NavigateTo(w);
  for (int i = 1; i <= 4; i++) {
    LabStart at = lead;
    at.x += 300 * i, at.y -= 400 * i;
    lab.AddDrone("SPIT5", 1, at)->SetFormationTarget(leader->id, i, 0);
  }
  for (int i = 0; i < 2; i++) {
    LabStart at;
    at.x = -40000 - 3000 * i, at.altitude = 12000, at.speedMph = 200;
    lab.AddDrone("JU88A", 2, at)->NavigateTo(w);
  }
  for (int i = 0; i < 25; i++) lab.Step();  // every drone's clock started
}

void BM_PilotsFrame31(benchmark::State& state) {
  AiLab& lab = sky();
  fill(lab);
  if (lab.Count() != kDrones) {
    state.SkipWithError("the sky did not fill");
    return;
  }
  int steps = 0;
  for (auto _ : state) {
    if (++steps > kRestartSteps) {
      state.PauseTiming();
      fill(lab);
      steps = 0;
      state.ResumeTiming();
    }
    gClock.nowMs += 40;
    for (int i = 0; i < kDrones; i++) lab.At(i).pilot->Update(0.04);
  }
  state.SetItemsProcessed(state.iterations() * kDrones);
}
BENCHMARK(BM_PilotsFrame31)->Unit(benchmark::kMicrosecond);

void BM_DroneModelsFrame31(benchmark::State& state) {
  AiLab& lab = sky();
  fill(lab);
  for (int i = 0; i < kDrones; i++) {
    lab.At(i).model->SetStepHook(nullptr, 0, nullptr);
    lab.At(i).model->SetThrottle(1);
  }
  int steps = 0;
  for (auto _ : state) {
    if (++steps > kRestartSteps) {
      state.PauseTiming();
      fill(lab);
      for (int i = 0; i < kDrones; i++) lab.At(i).model->SetStepHook(nullptr, 0, nullptr);
      steps = 0;
      state.ResumeTiming();
    }
    gClock.nowMs += 40;
    for (int i = 0; i < kDrones; i++) lab.At(i).model->Update(0.04);
  }
  state.SetItemsProcessed(state.iterations() * kDrones);
}
BENCHMARK(BM_DroneModelsFrame31)->Unit(benchmark::kMicrosecond);

}  // namespace
