// The skid-mark manager: one per scene. Wheels append sections to its ring during the
// physics steps; after the frame's updates it rebuilds the marks' mesh, in world space, only
// when something was added.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "world/skidmarks/SkidmarkRing.h"

namespace vg {

class VelkSkidmarks : public Component {
 public:
  // Settings, read when the manager is created.
  int maxMarks = 1024;         // ring size, at least 1
  float markWidth = 0.275f;    // strip width, metres
  float groundOffset = 0.02f;  // lift along the ground normal, metres

  void Awake() override;
  void Start() override;
  // Rebuilds the mesh when a mark was added since the last rebuild.
  void LateUpdate() override;
  void RebuildMesh();

  // See SkidmarkRing::AddSkidMark.
  int AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    return ring_.AddSkidMark(pos, normal, intensity, lastIndex);
  }

  int numMarks() const { return ring_.numMarks(); }
  bool updated() const { return ring_.updated(); }
  const SkidmarkRing& ring() const { return ring_; }
  SkidmarkRing& ring() { return ring_; }
  // What the last rebuild produced.
  const std::vector<Vector3>& positions() const { return positions_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<float>& alpha() const { return alpha_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

 private:
  SkidmarkRing ring_;
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<float> alpha_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace vg
