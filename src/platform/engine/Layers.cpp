// Layer names and the collision matrix.
#include "platform/engine/Layers.h"

namespace vg {

// Keeps the layer names and a collision matrix with one 32-bit row per layer. The constructor lets
// every pair collide and names five layers; GetMask turns names into bits through NameToLayer.
// SetCollides writes both halves of the matrix, so Collides and CollisionMask need only one row.
Layers::Layers() {
  collides_.fill(~std::uint32_t{0});
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int Layers::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  static const std::string kNone;
  return Valid(layer) ? names_[static_cast<std::size_t>(layer)] : kNone;
}

void Layers::Define(int layer, std::string name) {
  if (Valid(layer)) names_[static_cast<std::size_t>(layer)] = std::move(name);
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  for (std::string_view n : names)
    if (const int l = NameToLayer(n); l >= 0) mask |= std::uint32_t{1} << l;
  return mask;
}

bool Layers::Collides(int a, int b) const {
  return Valid(a) && Valid(b) && (collides_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

void Layers::SetCollides(int a, int b, bool collide) {
  if (!Valid(a) || !Valid(b)) return;
  // Clearing layers 4 and 5 drops bit 5 of row 4 and bit 4 of row 5.
  auto set = [&](int row, int bit) {
    auto& r = collides_[static_cast<std::size_t>(row)];
    r = collide ? (r | std::uint32_t{1} << bit) : (r & ~(std::uint32_t{1} << bit));
  };
  set(a, b);
  set(b, a);
}

std::uint32_t Layers::CollisionMask(int layer) const {
  return Valid(layer) ? collides_[static_cast<std::size_t>(layer)] : 0;
}

}  // namespace vg
