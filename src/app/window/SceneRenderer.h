// Draws the 3D scene through its active camera: every active collider as a lit box of its
// size, and every renderer without a collider as a box of its object's scale, coloured by
// material. One instanced draw for all boxes; a sky gradient behind them.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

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
  // Draws the scene when it has an active camera; returns whether it drew anything.
  bool Draw(const Engine& engine, int pixelWidth, int pixelHeight);
  std::size_t lastBoxCount() const { return instances_.size(); }

 private:
  struct Instance {
    float model[12];  // rows 0-2 of the model matrix (column vectors scaled), row-major
    Color color;
  };
  void Collect(const GameObject& o);
  void AddBox(const GameObject& o, Vector3 center, Vector3 size, Color color);

  GlProgram program_;
  GLuint vao_ = 0, cubeVbo_ = 0, instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::vector<Instance> instances_;
  const Camera* camera_ = nullptr;
};

}  // namespace vg
