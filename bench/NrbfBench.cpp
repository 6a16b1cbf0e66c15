// Encode and decode of the profile file in memory: the new player's profile and a 300-car one,
// through the codec (record templates) and through the general writer and reader alone.
// tools/nrbf-interop/bench.sh times .NET's BinaryFormatter on the same profiles in the same run.
#include <benchmark/benchmark.h>

#include "profile/ProfileCodec.h"
#include "support/AuthoredContent.h"

namespace vg {
namespace {

// The new player's profile as the authored content (content/game.json) gives it.
PlayerDataSerializeable defaultProfile() { return test::AuthoredProfile(); }

// The same generated cars as the harness's 300-car case.
PlayerDataSerializeable profileWithCars(int count) {
  PlayerDataSerializeable p = defaultProfile();
  p.CarsList = {};
  for (int i = 1; i <= count; ++i)
    p.CarsList.push_back({i, i * 1000, 100 + i, i % 5, 100 + i * 0.5f, i * 1.25f, 50.75f, static_cast<float>(i), i > 1,
                          i % 3 == 0});
  return p;
}

PlayerDataSerializeable profileFor(std::int64_t cars) { return cars == 5 ? defaultProfile() : profileWithCars(300); }

void BM_NrbfEncode(benchmark::State& state) {
  const PlayerDataSerializeable profile = profileFor(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ProfileCodec::encode(profile));
  state.SetLabel(std::to_string(ProfileCodec::encode(profile).size()) + " bytes");
}

void BM_NrbfDecode(benchmark::State& state) {
  const auto bytes = ProfileCodec::encode(profileFor(state.range(0)));
  for (auto _ : state) {
    auto decoded = ProfileCodec::decode(bytes);
    if (!decoded.profile) state.SkipWithError(decoded.error.c_str());
    benchmark::DoNotOptimize(decoded);
  }
}

void BM_NrbfEncodeGeneral(benchmark::State& state) {
  const PlayerDataSerializeable profile = profileFor(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ProfileCodec::encodeGeneral(profile));
}

void BM_NrbfDecodeGeneral(benchmark::State& state) {
  const auto bytes = ProfileCodec::encode(profileFor(state.range(0)));
  for (auto _ : state) {
    auto decoded = ProfileCodec::decodeGeneral(bytes);
    if (!decoded.profile) state.SkipWithError(decoded.error.c_str());
    benchmark::DoNotOptimize(decoded);
  }
}

BENCHMARK(BM_NrbfEncode)->Arg(5)->Arg(300);
BENCHMARK(BM_NrbfDecode)->Arg(5)->Arg(300);
BENCHMARK(BM_NrbfEncodeGeneral)->Arg(5)->Arg(300);
BENCHMARK(BM_NrbfDecodeGeneral)->Arg(5)->Arg(300);

}  // namespace
}  // namespace vg
