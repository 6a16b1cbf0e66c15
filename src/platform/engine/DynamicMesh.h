// A triangle mesh that game code rewrites at run time (track decks, car bodies, skid marks),
// in its object's local space. Whoever draws it re-reads the arrays only when `version()`
// changes. Rewriting at a size the mesh has held before allocates nothing. A mesh derived
// from other state can be built when it is read instead of whenever that state changes:
// the headless host reads no meshes, the window reads each at most once a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace vg {

class DynamicMesh : public Component {
 public:
  // Looks the colour and surface up in the content's materials.
  std::string material;

  // Writable views of the arrays, valid until the next Rewrite or Clear.
  struct Arrays {
    std::span<Vector3> positions;
    std::span<Vector3> normals;
    std::span<float> alpha;  // per-vertex opacity, 0 to 1
    std::span<std::uint32_t> indices;  // three per triangle
  };

  // Sizes the mesh to `vertexCount` vertices and `indexCount` indices and marks it changed.
  // Every entry is reset (origin, normal up, alpha 1, index 0) so that a caller filling only
  // some arrays leaves no stale data behind.
  Arrays Rewrite(std::size_t vertexCount, std::size_t indexCount);
  // Sizes the mesh like Rewrite but keeps the entries it already holds (only new ones are
  // reset), for a caller that writes every vertex itself and keeps indices that depend
  // only on their place (a list of quads); marks the mesh changed.
  Arrays Resize(std::size_t vertexCount, std::size_t indexCount);
  void Clear() { Rewrite(0, 0); }
  // Makes room for a mesh of this size without changing it, so that growing to it later
  // allocates nothing (a ring of skid marks filling up while the cars drive).
  void Reserve(std::size_t vertexCount, std::size_t indexCount);
  // The arrays as they are, to change in place (a car body following its template, a deck
  // whose alpha fades); marks the mesh changed.
  Arrays Edit();

  // `build` fills the mesh (through Rewrite, Resize or Edit) from its owner's state. After
  // Invalidate, the next read of the mesh below calls it once first.
  void BuildOnRead(std::function<void(DynamicMesh&)> build) { build_ = std::move(build); }
  void Invalidate() { stale_ = true; }

  std::span<const Vector3> positions() const { return Settled().positions_; }
  std::span<const Vector3> normals() const { return Settled().normals_; }
  std::span<const float> alpha() const { return Settled().alpha_; }
  std::span<const std::uint32_t> indices() const { return Settled().indices_; }
  std::size_t vertexCount() const { return Settled().positions_.size(); }

  // Changes with every Rewrite and Edit. Stamps come from one process-wide counter,
  // so two meshes never share a version, even one created where another was destroyed.
  std::uint64_t version() const { return Settled().version_; }

  // Whole triangles whose indices all name a vertex; a drawer skips any other mesh.
  bool WellFormed() const;

 private:
  // The mesh once any pending build has run. Reading builds: the arrays are a cache of the
  // owner's state, so building them changes nothing a caller can observe.
  const DynamicMesh& Settled() const {
    if (stale_) const_cast<DynamicMesh&>(*this).Build();
    return *this;
  }
  void Build();

  std::function<void(DynamicMesh&)> build_;
  bool stale_ = false;
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<float> alpha_;
  std::vector<std::uint32_t> indices_;
  std::uint64_t version_ = NextVersion();

  static std::uint64_t NextVersion();
};

}  // namespace vg
