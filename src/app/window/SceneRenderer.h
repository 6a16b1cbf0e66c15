// Draws the 3D scene through its active camera: every active collider as a lit box of its
// size, and every renderer without a collider as a box of its object's scale, coloured by
// material. One instanced draw for all boxes. Simulated bodies are drawn where they were
// between the last two physics steps, at the frame's interpolation factor, and a camera
// that follows a car moves with the car's drawn pose.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

#include "app/window/BodyPoseHistory.h"
#include "app/window/Color.h"
#include "app/window/GlProgram.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

class Engine;
class Camera;
class GameObject;

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  std::string Init();
  // Gathers what the scene shows; false when it has no active camera (nothing to draw).
  bool Prepare(const Engine& engine, const std::vector<GameObject*>& roots, const BodyPoseHistory* history);
  // The sky's colours, top and horizon, from the scene's sky material.
  void SkyColors(Color& top, Color& horizon) const;
  // Draws what Prepare gathered over the sky.
  void Draw(int pixelWidth, int pixelHeight);
  std::size_t lastBoxCount() const { return instances_.size(); }

 private:
  struct Instance {
    float model[12];  // rows 0-2 of the model matrix (column vectors scaled), row-major
    Color color;
  };
  using Offset = BodyPoseHistory::Offset;
  void Collect(const GameObject& o, const Offset* offset);
  void AddBox(const GameObject& o, Vector3 center, Vector3 size, Color color, const Offset* offset);
  void PointInstances(std::size_t first);  // instance attributes from box `first` on
  const Offset* OffsetFor(const GameObject& o, Offset& storage) const;

  GlProgram program_;
  GLuint vao_ = 0, cubeVbo_ = 0, instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::vector<Instance> instances_;   // opaque ones first, then the see-through ones
  std::vector<Instance> seeThrough_;  // gathered apart while collecting
  std::size_t opaqueCount_ = 0;
  const Camera* camera_ = nullptr;
  const BodyPoseHistory* history_ = nullptr;
  float alpha_ = 1;
  std::string sky_;
};

}  // namespace vg
