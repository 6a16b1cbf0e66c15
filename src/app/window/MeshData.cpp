// Shape helpers for the window's procedural models.
#include "app/window/MeshData.h"

#include <cmath>

namespace vg {

// Builds shapes by appending vertices and triangle indices to one mesh, so several shapes can
// share the same buffers. Flat-sided shapes go through Quad, with Box being a Tapered without
// insets, while cylinders and discs write their own triangles. Add returns the new vertex's index,
// and the triangles are numbered from it, so shapes already in the mesh stay valid.
std::uint32_t MeshData::Add(Vector3 p, Vector3 n, Color c) {
  vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, c});
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

void MeshData::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
  // The normal comes from a, b and c alone, so d must lie in their plane for the shading to be
  // right.
  const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  const std::uint32_t i = Add(a, n, color);
  Add(b, n, color);
  Add(c, n, color);
  Add(d, n, color);
  // Two triangles share the a-c diagonal; with 8 vertices already present they are 8, 9, 10 and 8,
  // 10, 11.
  indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void MeshData::Box(Vector3 center, Vector3 size, Color color) { Tapered(center, size, 0, 0, 0, color); }

// Insets are distances, not ratios: a width of 1 with an inset of 0.1 leaves a top 0.8 wide. An
// inset of half the width or more closes or crosses the top edges.
void MeshData::Tapered(Vector3 c, Vector3 s, float inset, float front, float back, Color color) {
  const float x0 = c.x - s.x / 2, x1 = c.x + s.x / 2, y0 = c.y - s.y / 2, y1 = c.y + s.y / 2;
  const float z0 = c.z - s.z / 2, z1 = c.z + s.z / 2;
  // Bottom corners, then the top ones pulled in.
  const Vector3 b00{x0, y0, z0}, b10{x1, y0, z0}, b11{x1, y0, z1}, b01{x0, y0, z1};
  const Vector3 t00{x0 + inset, y1, z0 + back}, t10{x1 - inset, y1, z0 + back}, t11{x1 - inset, y1, z1 - front},
      t01{x0 + inset, y1, z1 - front};
  Quad(t00, t01, t11, t10, color);  // top
  Quad(b00, b10, b11, b01, color);  // bottom
  Quad(b01, b11, t11, t01, color);  // front (+z)
  Quad(b10, b00, t00, t10, color);  // back
  Quad(b11, b10, t10, t11, color);  // right
  Quad(b00, b01, t01, t00, color);  // left
}

void MeshData::Cylinder(Vector3 c, float radius, float width, int segments, Color side, Color ends) {
  constexpr float kTau = 6.2831853f;
  const float h = width / 2;
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
    // Neighbouring segments compute the same normal at their shared edge, which hides the facets.
    const Vector3 n0{0, std::cos(a0), std::sin(a0)}, n1{0, std::cos(a1), std::sin(a1)};
    const Vector3 p0 = c + n0 * radius, p1 = c + n1 * radius;
    const Vector3 l{-h, 0, 0}, r{h, 0, 0};
    // The side, with smooth normals.
    const std::uint32_t s = Add(p0 + l, n0, side);
    Add(p0 + r, n0, side);
    Add(p1 + r, n1, side);
    Add(p1 + l, n1, side);
    indices.insert(indices.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
    // Both ends as fans.
    for (float sign : {-1.0f, 1.0f}) {
      const Vector3 n{sign, 0, 0}, off{sign * h, 0, 0};
      // The ends need vertices of their own, as their normal runs along x and their colour differs
      // from the side's.
      const std::uint32_t e = Add(c + off, n, ends);
      Add(p0 + off, n, ends);
      Add(p1 + off, n, ends);
      indices.insert(indices.end(), {e, e + 1, e + 2});
    }
  }
}

void MeshData::SoftDisc(float radius, int segments, Color color, std::uint8_t centerAlpha) {
  constexpr float kTau = 6.2831853f;
  const std::uint32_t centre = Add({0, 0, 0}, Vector3::up(), color.WithAlpha(centerAlpha));
  for (int i = 0; i < segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    Add({radius * std::cos(a), 0, radius * std::sin(a)}, Vector3::up(), color.WithAlpha(0));
  }
  for (int i = 0; i < segments; ++i) {
    // The modulo closes the ring: with 24 segments the last triangle joins rim vertices 23 and 0.
    const auto a = static_cast<std::uint32_t>(i), b = static_cast<std::uint32_t>((i + 1) % segments);
    indices.insert(indices.end(), {centre, centre + 1 + a, centre + 1 + b});
  }
}

}  // namespace vg
