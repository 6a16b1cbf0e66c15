// Up to 32 named layers, masks over them and the symmetric matrix of which layers collide.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vg {

class Layers {
 public:
  static constexpr int kCount = 32;

  Layers();

  int NameToLayer(std::string_view name) const;     // -1 when unknown
  const std::string& LayerToName(int layer) const;  // "" when unnamed or out of range
  // Names a layer; out-of-range layers are ignored.
  void Define(int layer, std::string name);
  // Bits of the named layers; unknown names add nothing.
  std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;
  bool Collides(int a, int b) const;  // all true by default; false for out-of-range layers
  void SetCollides(int a, int b, bool collide);
  // The layers that collide with `layer`, one bit each.
  std::uint32_t CollisionMask(int layer) const;

 private:
  static bool Valid(int layer) { return layer >= 0 && layer < kCount; }
  std::array<std::string, kCount> names_;
  std::array<std::uint32_t, kCount> collides_;  // row a, bit b
};

}  // namespace vg
