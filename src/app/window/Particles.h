// Simple particles for the window's effects: smoke from sliding wheels, the nitro flame, an
// explosion's burst, the sparkle of coins and falling snow. A fixed pool, stepped in game time (a paused
// game freezes them) and drawn as camera-facing soft discs in one instanced draw. Their
// scatter comes from a hash of a running count, never from the game's random generator, so
// drawing leaves a run's course untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/window/Color.h"
#include "app/window/GpuMesh.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

class Particles {
 public:
  static constexpr std::size_t kCapacity = 2048;

  Particles();

  enum class Kind { Smoke, Flame, Burst, Sparkle, Snow };
  // Adds `count` particles of a kind at `at`, drifting with `velocity` plus the kind's scatter.
  void Emit(Kind kind, Vector3 at, Vector3 velocity, int count, Color color);
  void Step(float seconds);
  void Clear() { live_ = 0; }
  // Camera-facing instances of the live particles (appended to `out`).
  void Instances(Quaternion facing, std::vector<MeshInstance>& out) const;
  std::size_t live() const { return live_; }

 private:
  struct Particle {
    Vector3 position, velocity;
    float age = 0, life = 0, size = 0, grow = 0, lift = 0;
    Color color;
  };
  float Scatter();  // -1 to 1

  std::vector<Particle> pool_;  // the first live_ are alive
  std::size_t live_ = 0;
  std::uint32_t counter_ = 0;
};

}  // namespace vg
