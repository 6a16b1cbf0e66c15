// A mesh on the GPU (vertex and index buffers with their vertex array), drawn as instances
// whose model matrix and colour come from a shared instance buffer. Released with its owner
// while the GL context is current.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/window/Color.h"
#include "app/window/MeshData.h"
#include "platform/engine/Vector3.h"

namespace vg {

// One drawn copy of a mesh: rows 0-2 of its model matrix, row-major, and a colour.
struct MeshInstance {
  float model[12];
  Color color;
};

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(GpuMesh&& o) noexcept;
  GpuMesh& operator=(GpuMesh&& o) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the contents; the buffers grow when needed and are otherwise rewritten in place.
  void Upload(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices);
  // Draws `count` instances starting at instance `first` of `instances` (bound as the array
  // buffer by the caller).
  void Draw(GLuint instances, std::size_t first, std::size_t count);
  std::size_t indexCount() const { return indexCount_; }

 private:
  void Release();
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::size_t vertexCapacity_ = 0, indexCapacity_ = 0, indexCount_ = 0;
};

}  // namespace vg
