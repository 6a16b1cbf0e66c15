// Mesh arrays kept at their largest size so a rewrite of the same size reuses them.
#include "platform/engine/DynamicMesh.h"

#include <algorithm>

namespace vg {

std::uint64_t DynamicMesh::NextVersion() {
  // Main thread only, like every engine call.
  static std::uint64_t counter = 0;
  return ++counter;
}

DynamicMesh::Arrays DynamicMesh::Rewrite(std::size_t vertexCount, std::size_t indexCount) {
  positions_.assign(vertexCount, Vector3::zero());
  normals_.assign(vertexCount, Vector3::up());
  alpha_.assign(vertexCount, 1.0f);
  indices_.assign(indexCount, 0);
  version_ = NextVersion();
  return {positions_, normals_, alpha_, indices_};
}

DynamicMesh::Arrays DynamicMesh::Resize(std::size_t vertexCount, std::size_t indexCount) {
  positions_.resize(vertexCount, Vector3::zero());
  normals_.resize(vertexCount, Vector3::up());
  alpha_.resize(vertexCount, 1.0f);
  indices_.resize(indexCount, 0);
  version_ = NextVersion();
  return {positions_, normals_, alpha_, indices_};
}

void DynamicMesh::Reserve(std::size_t vertexCount, std::size_t indexCount) {
  positions_.reserve(vertexCount);
  normals_.reserve(vertexCount);
  alpha_.reserve(vertexCount);
  indices_.reserve(indexCount);
}

DynamicMesh::Arrays DynamicMesh::Edit() {
  version_ = NextVersion();
  return {positions_, normals_, alpha_, indices_};
}

void DynamicMesh::Build() {
  stale_ = false;  // first: the build reads the mesh as it goes
  if (build_) build_(*this);
}

bool DynamicMesh::WellFormed() const {
  Settled();
  const std::size_t n = positions_.size();
  return indices_.size() % 3 == 0 &&
         std::all_of(indices_.begin(), indices_.end(), [n](std::uint32_t i) { return i < n; });
}

}  // namespace vg
