// The offline game's whole frame — the manager, every drone with its pilot
// and model, their shots and hits, the effects, the player's flight model —
// without drawing, at the largest mission the tables build (the player with
// three wingmen, three friendly groups of two and four enemy groups of
// three: 21 drones). Read as the ratio to the same frame of a mission with
// no drones in the same run. The last figure is the mission laboratory's
// speed: a ten-minute mission against real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mission_lab.h"

namespace {

const int kRestartSteps = 1500;  // a fresh mission every simulated minute

void open() {
  std::string why;
  if (!MissionLab::Open(TV_GAME_DIR, &why)) {
    fprintf(stderr, "bench_offline: %s\n", why.c_str());
    exit(1);
  }
}

MissionSettings largest() {
  MissionSettings s;
  s.type = 1;
  s.level = 2;
  s.wingmen = 3;
  s.friendlyGroups = 3, s.friendlyMembers = 2;
  s.enemyGroups = 4, s.enemyMembers = 3;
  s.protect = true;
  return s;
}

MissionSettings empty() {
  MissionSettings s;
  s.type = 2;  // target practice: no drones
  s.protect = true;
  return s;
}

void frames(benchmark::State& state, const MissionSettings& s, int32_t drones) {
  open();
  MissionLab lab;
  std::string why;
  auto restart = [&] {
    lab.Start(s, &why);
    for (int i = 0; i < 25; i++) lab.Step();  // flights built, clocks started
  };
  restart();
  if (lab.LiveDrones(0) != drones) {
    state.SkipWithError(("the mission flies " + std::to_string(lab.LiveDrones(0)) + " drones").c_str());
    return;
  }
  int steps = 0;
  for (auto _ : state) {
    if (++steps > kRestartSteps) {
      state.PauseTiming();
      restart();
      steps = 0;
      state.ResumeTiming();
    }
    lab.Step();
  }
  state.counters["drones"] = drones;
}

void BM_OfflineFrameLargestMission(benchmark::State& state) { frames(state, largest(), 21); }
BENCHMARK(BM_OfflineFrameLargestMission)->Unit(benchmark::kMicrosecond);

void BM_OfflineFrameNoDrones(benchmark::State& state) { frames(state, empty(), 0); }
BENCHMARK(BM_OfflineFrameNoDrones)->Unit(benchmark::kMicrosecond);

// A dogfight at level 1 for ten simulated minutes, the player protected so
// that it runs the whole time.
void BM_MissionlabTenMinutes(benchmark::State& state) {
  open();
  MissionSettings s;
  s.type = 1;
  s.level = 1;
  s.protect = true;
  double seconds = 0, simulated = 0;
  for (auto _ : state) {
    MissionLab lab;
    std::string why;
    lab.Start(s, &why);
    auto begin = std::chrono::steady_clock::now();
    lab.Run(10, nullptr);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    simulated += lab.Figures().seconds;
  }
  state.counters["times_real_time"] = seconds > 0 ? simulated / seconds : 0;
}
BENCHMARK(BM_MissionlabTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
