// Rebuilding the skid marks' mesh from a full ring of 1,024 marks (four wheels' strips
// interleaved, as a sliding car lays them) against a memcpy of the same vertex bytes
// (positions, normals, alpha), all in one run; the rebuild must allocate nothing once the
// mesh has held a full ring.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/DynamicMesh.h"
#include "world/skidmarks/VelkSkidmarks.h"

namespace vg {
namespace {

void FillRing(VelkSkidmarks& marks) {
  int last[4] = {-1, -1, -1, -1};
  for (int step = 0; step < 300; ++step)
    for (int w = 0; w < 4; ++w) {
      const Vector3 at{static_cast<float>(w % 2) * 1.6f, 0, static_cast<float>(step) * 0.4f + (w < 2 ? 2.5f : 0)};
      last[w] = marks.AddSkidMark(at, Vector3::up(), 0.5f, step % 50 == 49 ? -1 : last[w]);
    }
}

std::size_t VertexBytes(const DynamicMesh& m) {
  return m.positions().size_bytes() + m.normals().size_bytes() + m.alpha().size_bytes();
}

struct FullRing {
  FullRing() : marks(engine.CreateObject("Skidmarks").AddComponent<VelkSkidmarks>()) {
    engine.RunFrame(0.02);
    FillRing(marks);
    marks.RebuildMesh();  // the arrays reach their size once
  }
  Engine engine;
  VelkSkidmarks& marks;
};

void BM_SkidmarkRebuildFullRing(benchmark::State& state) {
  FullRing ring;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    ring.marks.RebuildMesh();
    benchmark::DoNotOptimize(ring.marks.mesh()->positions().data());
    benchmark::ClobberMemory();
  }
  const std::uint64_t allocations = bench::AllocationCount() - before;
  state.counters["quads"] = static_cast<double>(ring.marks.mesh()->indices().size() / 6);
  state.counters["allocs"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("a rebuild allocated");
}
BENCHMARK(BM_SkidmarkRebuildFullRing);

// The same rebuild when the quad count changed since the last one (by one quad, as when a
// strip starts or the oldest segment leaves): the new quad's triangles are written too.
void BM_SkidmarkRebuildFullRingCountChanged(benchmark::State& state) {
  FullRing ring;
  DynamicMesh& mesh = *ring.marks.gameObject().GetComponent<DynamicMesh>();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    mesh.Resize(mesh.vertexCount() - 4, mesh.indices().size() - 6);
    ring.marks.RebuildMesh();
    benchmark::DoNotOptimize(mesh.positions().data());
    benchmark::ClobberMemory();
  }
  const std::uint64_t allocations = bench::AllocationCount() - before;
  state.counters["allocs"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("a rebuild allocated");
}
BENCHMARK(BM_SkidmarkRebuildFullRingCountChanged);

// Baseline: copying the vertex bytes the rebuild writes, and nothing else.
void BM_SkidmarkVertexMemcpy(benchmark::State& state) {
  FullRing ring;
  const std::size_t bytes = VertexBytes(*ring.marks.mesh());
  std::vector<unsigned char> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SkidmarkVertexMemcpy);

}  // namespace
}  // namespace vg
