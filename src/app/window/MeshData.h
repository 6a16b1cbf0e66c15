// A mesh as the window builds it before upload: vertices with a normal and a colour that
// the instance colour multiplies (white takes the instance's colour, dark stays dark), and
// triangles. Small helpers add the shapes the window's models are made of.
#pragma once

#include <cstdint>
#include <vector>

#include "app/window/Color.h"
#include "platform/engine/Vector3.h"

namespace vg {

struct MeshVertex {
  float position[3];
  float normal[3];
  Color color;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  std::uint32_t Add(Vector3 p, Vector3 n, Color c);
  // A flat quad a, b, c, d (counter-clockwise seen from the side the normal faces).
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color);
  // An axis-aligned box.
  void Box(Vector3 center, Vector3 size, Color color);
  // A box whose top face is narrower (`topInset` from each side on x, `topFront`/`topBack`
  // pulled in on z): a cabin with sloped windows.
  void Tapered(Vector3 center, Vector3 size, float topInset, float topFront, float topBack, Color color);
  // A cylinder around the x axis, `width` long, closed at both ends.
  void Cylinder(Vector3 center, float radius, float width, int segments, Color side, Color ends);
  // A flat disc facing up whose alpha falls from `centerAlpha` to 0 at the rim.
  void SoftDisc(float radius, int segments, Color color, std::uint8_t centerAlpha);
};

}  // namespace vg
