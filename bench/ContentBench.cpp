// Loading content from outside at the size limit: 4 MiB texts of three shapes, each parsed
// or refused whole. The baseline is nlohmann's plain parse of the same text (no checks, no
// content read), timed in the same run: the loader's price over it is the structure pass and
// the reading. The goal is every 4 MiB text under 0.5 s; the depth guard that this replaced
// took 511 s on the small objects.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"

namespace vg {
namespace {

constexpr std::size_t kSize = kMaxContentBytes - 64;

std::string Repeated(const std::string& open, const std::string& item, const std::string& close) {
  std::string s = open;
  while (s.size() + item.size() + close.size() < kSize) s += item;
  if (s.back() == ',') s.pop_back();
  return s + close;
}

// Small objects: refused at the bound on containers, one pass in.
const std::string& SmallObjects() {
  static const std::string s = Repeated("[", "{},", "]");
  return s;
}
// Two million numbers: parsed, then refused as not content.
const std::string& Numbers() {
  static const std::string s = Repeated("[", "0,", "]");
  return s;
}
// The built-in content with a section of its future (numbers) that fills it to the limit:
// parsed, read and accepted.
const std::string& FullContent() {
  static const std::string s = [] {
    const std::string base = nlohmann::json::parse(DefaultContentJson()).dump();
    std::string filler = "[";
    while (base.size() + filler.size() + 40 < kSize) filler += "0,";
    filler.back() = ']';
    return base.substr(0, base.size() - 1) + ",\"futureSection\":" + filler + "}";
  }();
  return s;
}

void Load(benchmark::State& state, const std::string& text, bool accepted) {
  for (auto _ : state) {
    const ContentResult r = LoadContent(text);
    if (r.content.has_value() != accepted) state.SkipWithError(r.Message().substr(0, 200).c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Plain(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_PlainParseNumbers(benchmark::State& s) { Plain(s, Numbers()); }
void BM_LoadNumbers(benchmark::State& s) { Load(s, Numbers(), false); }
void BM_PlainParseSmallObjects(benchmark::State& s) { Plain(s, SmallObjects()); }
void BM_LoadSmallObjects(benchmark::State& s) { Load(s, SmallObjects(), false); }
void BM_PlainParseFullContent(benchmark::State& s) { Plain(s, FullContent()); }
void BM_LoadFullContent(benchmark::State& s) { Load(s, FullContent(), true); }
BENCHMARK(BM_PlainParseNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParseSmallObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSmallObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParseFullContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFullContent)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vg
