// One wheel's tyre step over a spread of racing states (speeds 2 to 60 m/s, free, driven,
// braked, cornering): /0 takes the substeps the tyre needs, /10 the ten fixed ones it is
// measured against in the same run. BM_TyreSolveCars solves the same states four to a call,
// as a car's wheels are, against BM_TyreSolve/0 one at a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/WheelModel.h"

namespace vg {
namespace {

std::vector<WheelModel::Input> RacingStates(int substeps) {
  std::vector<WheelModel::Input> states;
  for (float vx : {2.0f, 6.0f, 12.0f, 20.0f, 30.0f, 45.0f, 60.0f})
    for (float slipAngle : {0.0f, 0.01f, 0.04f})
      for (float torque : {-800.0f, 0.0f, 200.0f, 600.0f})
        for (float load : {2500.0f, 4000.0f}) {
          WheelModel::Input in;
          in.radius = 0.35f;
          in.inertia = 0.5f * 20 * 0.35f * 0.35f;
          in.quarterMass = 300;
          in.forward = WheelFrictionCurve::Forward();
          in.sideways = WheelFrictionCurve::Sideways();
          in.load = load;
          in.vx = vx;
          in.vy = vx * std::tan(slipAngle);
          in.omega = vx / in.radius * (torque > 0 ? 1.02f : torque < 0 ? 0.98f : 1.0f);
          in.motorTorque = torque > 0 ? torque : 0;
          in.brakeTorque = torque < 0 ? -torque : 0;
          in.substeps = substeps;
          states.push_back(in);
        }
  return states;
}

void BM_TyreSolve(benchmark::State& state) {
  const std::vector<WheelModel::Input> states = RacingStates(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (const WheelModel::Input& in : states) benchmark::DoNotOptimize(WheelModel::Solve(in));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(states.size()));
}
BENCHMARK(BM_TyreSolve)->Arg(0)->Arg(WheelModel::kSubsteps)->Unit(benchmark::kMicrosecond);

void BM_TyreSolveCars(benchmark::State& state) {
  const std::vector<WheelModel::Input> states = RacingStates(0);
  std::vector<WheelModel::Output> out(states.size());
  const std::span<const WheelModel::Input> all(states);
  for (auto _ : state) {
    for (std::size_t first = 0; first < states.size(); first += 4) {
      const std::size_t count = std::min<std::size_t>(4, states.size() - first);
      WheelModel::Solve(all.subspan(first, count), std::span(out).subspan(first, count));
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(states.size()));
}
BENCHMARK(BM_TyreSolveCars)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vg
