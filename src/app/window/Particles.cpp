// Particle kinds: how long each lives, how it grows, rises and fades.
#include "app/window/Particles.h"

#include <algorithm>
#include <cmath>

namespace vg {

Particles::Particles() { pool_.resize(kCapacity); }

float Particles::Scatter() {
  // A 32-bit integer hash of the running count.
  std::uint32_t x = ++counter_ * 0x9E3779B9u;
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return static_cast<float>(x) / 2147483648.0f - 1.0f;
}

void Particles::Emit(Kind kind, Vector3 at, Vector3 velocity, int count, Color color) {
  for (int i = 0; i < count; ++i) {
    if (live_ == pool_.size()) return;  // a full pool takes no more until some fade
    Particle& p = pool_[live_++];
    const Vector3 jitter{Scatter(), Scatter(), Scatter()};
    p.position = at + jitter * 0.15f;
    p.color = color;
    p.age = 0;
    switch (kind) {
      case Kind::Smoke:
        p.velocity = velocity * 0.3f + Vector3{jitter.x * 0.6f, 0.8f + 0.3f * jitter.y, jitter.z * 0.6f};
        p.life = 1.1f + 0.3f * jitter.x;
        p.size = 0.45f;
        p.grow = 1.0f;
        p.lift = 0.4f;
        break;
      case Kind::Flame:
        p.velocity = velocity + Vector3{jitter.x, jitter.y, jitter.z} * 0.4f;
        p.life = 0.18f + 0.06f * jitter.x;
        p.size = 0.35f;
        p.grow = -1.2f;
        p.lift = 0;
        break;
      case Kind::Burst:
        p.velocity = velocity + jitter.normalized() * (6 + 4 * std::fabs(jitter.y)) + Vector3{0, 3, 0};
        p.life = 0.9f + 0.4f * jitter.z;
        p.size = 0.9f;
        p.grow = 1.2f;
        p.lift = -6;
        break;
      case Kind::Sparkle:
        p.velocity = Vector3{jitter.x * 0.3f, 0.6f + 0.4f * std::fabs(jitter.y), jitter.z * 0.3f};
        p.life = 0.6f + 0.2f * jitter.x;
        p.size = 0.22f;
        p.grow = -0.3f;
        p.lift = 0;
        break;
      case Kind::Snow:
        // Flakes anywhere in a wide column under the emitter, so the air is full from the start.
        p.position = at + Vector3{jitter.x * 30, -12 + jitter.y * 12, jitter.z * 30};
        p.velocity = velocity + Vector3{jitter.z * 0.8f, -3.5f, jitter.x * 0.8f};
        p.life = 5;
        p.size = 0.2f;
        p.grow = 0;
        p.lift = 0;
        break;
    }
  }
}

void Particles::Step(float seconds) {
  if (seconds <= 0) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < live_; ++i) {
    Particle p = pool_[i];
    p.age += seconds;
    if (p.age >= p.life) continue;
    p.velocity.y += p.lift * seconds;
    p.velocity = p.velocity * std::max(0.0f, 1 - 0.8f * seconds);
    p.position += p.velocity * seconds;
    p.size = std::max(0.02f, p.size + p.grow * seconds);
    pool_[kept++] = p;
  }
  live_ = kept;
}

void Particles::Instances(Quaternion facing, std::vector<MeshInstance>& out) const {
  const Vector3 ax = facing * Vector3::right(), ay = facing * Vector3::forward(), az = facing * Vector3::up();
  for (std::size_t i = 0; i < live_; ++i) {
    const Particle& p = pool_[i];
    const float fade = 1 - p.age / p.life;
    Color c = p.color;
    c.a = static_cast<std::uint8_t>(std::clamp(static_cast<float>(p.color.a) * fade, 0.0f, 254.0f));
    const float s = p.size;
    // The disc lies in its xz plane: its x along the view's right, its z along the view's up,
    // its normal towards the eye.
    const Vector3 x = ax * s, y = -ay * s, z = az * s;
    out.push_back({{x.x, y.x, z.x, p.position.x, x.y, y.y, z.y, p.position.y, x.z, y.z, z.z, p.position.z}, c});
  }
}

}  // namespace vg
