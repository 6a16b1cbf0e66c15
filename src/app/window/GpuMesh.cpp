// Vertex layout: position (0), normal (1), vertex colour (2); per instance the model rows
// (3-5) and the colour (6).
#include "app/window/GpuMesh.h"

#include <utility>

namespace vg {

// Owns a vertex array with its vertex and index buffers, creates them on the first Upload and
// draws them instanced. Upload fixes the layout of the mesh's own attributes, while Draw points
// the instance attributes into the caller's buffer each time. A vertex array of 0 means nothing
// was uploaded, and Draw then does nothing.
GpuMesh::~GpuMesh() { Release(); }

GpuMesh::GpuMesh(GpuMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)),
      vbo_(std::exchange(o.vbo_, 0)),
      ebo_(std::exchange(o.ebo_, 0)),
      vertexCapacity_(std::exchange(o.vertexCapacity_, 0)),
      indexCapacity_(std::exchange(o.indexCapacity_, 0)),
      indexCount_(std::exchange(o.indexCount_, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
  if (this != &o) {
    // The current GL objects go first, since their names are about to be overwritten.
    Release();
    vao_ = std::exchange(o.vao_, 0);
    vbo_ = std::exchange(o.vbo_, 0);
    ebo_ = std::exchange(o.ebo_, 0);
    vertexCapacity_ = std::exchange(o.vertexCapacity_, 0);
    indexCapacity_ = std::exchange(o.indexCapacity_, 0);
    indexCount_ = std::exchange(o.indexCount_, 0);
  }
  return *this;
}

void GpuMesh::Release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  // Zeroed names make a second Release harmless. The capacities stay, so a caller that keeps the
  // object must set them too, as move assignment does.
  vao_ = vbo_ = ebo_ = 0;
}

void GpuMesh::Upload(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this binding, so later uploads only rebind the array buffer, which
    // it does not record.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    // Each pointer call captures the buffer now bound to GL_ARRAY_BUFFER, so vbo_ must be bound
    // before it.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    for (GLuint i = 3; i <= 6; ++i) {
      glEnableVertexAttribArray(i);
      // Divisor 1 advances attributes 3 to 6 once per instance instead of once per vertex.
      glVertexAttribDivisor(i, 1);
    }
  } else {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  const auto vertexBytes = static_cast<GLsizeiptr>(vertices.size_bytes());
  const auto indexBytes = static_cast<GLsizeiptr>(indices.size_bytes());
  // Capacities count elements, not bytes. Uploads of 100, 60 and 120 vertices allocate, rewrite in
  // place and allocate again.
  if (vertices.size() > vertexCapacity_) {
    vertexCapacity_ = vertices.size();
    glBufferData(GL_ARRAY_BUFFER, vertexBytes, vertices.data(), GL_DYNAMIC_DRAW);
  } else if (vertexBytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, vertices.data());
  }
  if (indices.size() > indexCapacity_) {
    indexCapacity_ = indices.size();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, indices.data(), GL_DYNAMIC_DRAW);
  } else if (indexBytes > 0) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, indices.data());
  }
  // Can be below the capacity after a smaller upload; drawing by this count leaves out the stale
  // tail.
  indexCount_ = indices.size();
  glBindVertexArray(0);
}

void GpuMesh::Draw(GLuint instances, std::size_t first, std::size_t count) {
  if (!vao_ || count == 0 || indexCount_ == 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  // Base instances need GL 4.2: the instance attributes start at `first` instead.
  const std::size_t base = first * sizeof(MeshInstance);
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + i * 4 * sizeof(float)));
  glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshInstance),
                        reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  glBindVertexArray(0);
}

}  // namespace vg
